#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"
#include "platform/files/FilesSeams.h"
#include "platform/files/TextOutputStream.h"
#include "platform/files/WriteLock.h"

namespace mawarin::test {

// Small file helpers for tests that look at what the program left on disk.

inline std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file with the given bytes and codes, as a program that sets them would leave it.
inline void WriteFileWithCodes(const std::filesystem::path& path, const std::string& bytes,
                               const std::string& type, const std::string& creator) {
  WriteBytes(path, bytes);
  Ref<FolderItem> item = New<FolderItem>(path);
  if (!type.empty()) item->SetMacType(type);
  if (!creator.empty()) item->SetMacCreator(creator);
}

// The raw value of the Finder information attribute, or nothing when the file has none.
inline std::optional<std::string> RawFinderInfo(const std::filesystem::path& path) {
  char buffer[256];
  const ssize_t n = ::getxattr(path.c_str(), "user.com.apple.FinderInfo", buffer, sizeof buffer);
  if (n < 0) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(n));
}

inline void SetRawFinderInfo(const std::filesystem::path& path, const std::string& value) {
  ::setxattr(path.c_str(), "user.com.apple.FinderInfo", value.data(), value.size(), 0);
}

inline std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline ino_t Inode(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_ino;
}

// A file that another save is writing at this moment: made and marked as such a save does.
struct LiveWriter {
  explicit LiveWriter(const std::filesystem::path& path, const std::string& bytes = "00half")
      : out(TextOutputStream::CreateNew(New<FolderItem>(path))) {
    out->Write(bytes);
    lock = WriteLock::Take(*out);
  }
  Ref<TextOutputStream> out;
  Ref<WriteLock> lock;
};

// For its lifetime, files behave as on a filesystem that keeps no user extended attributes.
class NoExtendedAttributes {
 public:
  NoExtendedAttributes() { seams::SetExtendedAttributesUnsupported(true); }
  ~NoExtendedAttributes() { seams::SetExtendedAttributesUnsupported(false); }
  NoExtendedAttributes(const NoExtendedAttributes&) = delete;
  NoExtendedAttributes& operator=(const NoExtendedAttributes&) = delete;
};

}  // namespace mawarin::test
