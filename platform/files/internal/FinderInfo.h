#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mawarin {

// The 32 bytes of Finder information of a file: its type code at bytes 0-3 and its creator
// code at bytes 4-7, the rest kept as found. They live in the extended attribute
// user.com.apple.FinderInfo, the layout other programs use on Linux too. On a filesystem that
// keeps no user attributes they live in an AppleDouble file "._<name>" beside the file, which
// moves, flushes and goes away together with it; a file without the attribute is looked up
// there too. Used inside the platform only.
using FinderInfoBytes = std::array<std::uint8_t, 32>;

inline constexpr const char* kFinderInfoAttribute = "user.com.apple.FinderInfo";
inline constexpr std::size_t kTypeOffset = 0;
inline constexpr std::size_t kCreatorOffset = 4;

// The file's Finder information, or nothing when it has none. Throws IOException when the
// attribute or the companion is there but cannot be read (no permission, an I/O error): such a
// file may well be this program's own.
std::optional<FinderInfoBytes> ReadFinderInfo(const std::filesystem::path& file);

// Stores the file's Finder information; throws IOException when that fails.
void WriteFinderInfo(const std::filesystem::path& file, const FinderInfoBytes& info);

// A four-byte code as text: empty when all four bytes are zero.
std::string CodeAt(const FinderInfoBytes& info, std::size_t offset);
// Stores a code: its first four bytes, padded with spaces; an empty code clears the field.
void SetCodeAt(FinderInfoBytes& info, std::size_t offset, const std::string& code);

std::filesystem::path SidecarOf(const std::filesystem::path& file);
std::optional<FinderInfoBytes> ParseAppleDouble(std::string_view bytes);
std::string MakeAppleDouble(const FinderInfoBytes& info);

}  // namespace mawarin
