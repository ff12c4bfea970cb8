/*
 * Reads and writes a file's 32 bytes of Finder information, kept in an extended attribute or else
 * in an AppleDouble companion. A read falls back to the companion when the attribute is absent or
 * unsupported, and throws when either exists but cannot be read. A write falls back only when the
 * filesystem rejects the attribute. Every attribute call goes through g_calls, which
 * UseAttributeCalls swaps.
 */
#include "platform/files/internal/FinderInfo.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/internal/UniqueFd.h"
#include "platform/files/internal/AttributeCalls.h"

namespace mawarin {

namespace {

constexpr AttributeCalls kSystemCalls{::getxattr, ::setxattr};
const AttributeCalls* g_calls = &kSystemCalls;

constexpr std::uint32_t kAppleDoubleMagic = 0x00051607;
constexpr std::uint32_t kAppleDoubleVersion = 0x00020000;
constexpr std::uint32_t kFinderInfoEntry = 9;
// Header: magic, version, 16 filler bytes and a two-byte entry count, 4+4+16+2 = 26; each entry is
// an id, an offset and a length of 4 bytes each.
constexpr std::size_t kHeaderSize = 26;
constexpr std::size_t kEntrySize = 12;
// Far larger than any AppleDouble file with Finder information alone; a bigger file is not one.
constexpr std::size_t kSidecarReadLimit = 64 * 1024;

bool Unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

std::uint32_t BigEndian32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  // Most significant byte first: bytes 01 02 03 04 give 0x01020304.
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

void PutBigEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Ten bytes fill bytes 0-9 and leave 10-31 zero; forty bytes lose their last eight.
FinderInfoBytes Padded(const std::uint8_t* bytes, std::size_t size) {
  FinderInfoBytes info{};
  std::copy_n(bytes, std::min(size, info.size()), info.begin());
  return info;
}

enum class AttributeState { kFound, kAbsent, kUnreadable };

struct AttributeRead {
  AttributeState state = AttributeState::kUnreadable;
  FinderInfoBytes info{};
  int error = 0;
};

// Nothing at the name to have codes: a link that leads nowhere, or a path through a file.
bool NothingThere(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

// On ERANGE it asks the size, grows the buffer and retries, looping because the attribute can
// change between calls. ENODATA, an unsupported filesystem or nothing at the name count as absent,
// so the caller tries the companion.
AttributeRead ReadAttribute(const std::filesystem::path& file) {
  std::vector<std::uint8_t> buffer(64);
  for (;;) {
    const ssize_t n = g_calls->get(file.c_str(), kFinderInfoAttribute, buffer.data(), buffer.size());
    if (n >= 0) return {AttributeState::kFound, Padded(buffer.data(), static_cast<std::size_t>(n))};
    if (errno == ERANGE) {
      const ssize_t size = g_calls->get(file.c_str(), kFinderInfoAttribute, nullptr, 0);
      // Far too large to be Finder information: whatever wrote it, it was not this program.
      if (size > 65536) return {AttributeState::kAbsent};
      if (size < 0) return {AttributeState::kUnreadable, {}, errno};
      buffer.resize(static_cast<std::size_t>(size) + 1);
      continue;
    }
    if (errno == ENODATA || Unsupported(errno) || NothingThere(errno)) return {AttributeState::kAbsent};
    return {AttributeState::kUnreadable, {}, errno};
  }
}

struct SidecarRead {
  std::optional<std::string> bytes;
  int error = 0;  // set when the companion exists but cannot be read
};

// O_NONBLOCK keeps the open from waiting on a FIFO, and the fstat after opening turns anything not
// regular into no companion.
SidecarRead ReadSmallRegularFile(const std::filesystem::path& file) {
  UniqueFd fd = Open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (!fd.Valid()) {
    // A link or a FIFO in the companion's place is no companion.
    if (NothingThere(errno) || errno == ENXIO) return {};
    return {std::nullopt, errno};
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return {std::nullopt, errno};
  if (!S_ISREG(st.st_mode)) return {};
  std::string bytes;
  char buffer[4096];
  // A file of exactly 65536 bytes still reads to its end; one of 65537 gives nothing, as if there
  // were no companion.
  while (bytes.size() <= kSidecarReadLimit) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, errno};
    if (n == 0) return {bytes};
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return {};
}

// Truncates only after fstat shows a regular file, so a FIFO or device at the name is neither
// waited on nor emptied; O_NOFOLLOW refuses a link.
void WriteSidecar(const std::filesystem::path& file, const FinderInfoBytes& info) {
  const std::filesystem::path sidecar = SidecarOf(file);
  const std::string bytes = MakeAppleDouble(info);
  UniqueFd fd = Open(sidecar.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (!fd.Valid()) throw IOException("cannot create " + sidecar.string(), errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw IOException("cannot look at " + sidecar.string(), errno);
  if (!S_ISREG(st.st_mode)) throw IOException(sidecar.string() + " is not a plain file", EINVAL);
  if (::ftruncate(fd.Get(), 0) != 0) throw IOException("cannot truncate " + sidecar.string(), errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw IOException("cannot write " + sidecar.string(), n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  // Released from UniqueFd first so it is not closed twice; EINTR from close counts as done.
  if (::close(fd.Release()) != 0 && errno != EINTR) {
    throw IOException("cannot close " + sidecar.string(), errno);
  }
}

}  // namespace

std::filesystem::path SidecarOf(const std::filesystem::path& file) {
  return file.parent_path() / ("._" + file.filename().string());
}

std::optional<FinderInfoBytes> ReadFinderInfo(const std::filesystem::path& file) {
  const AttributeRead read = ReadAttribute(file);
  if (read.state == AttributeState::kFound) return read.info;
  if (read.state == AttributeState::kUnreadable) {
    throw IOException("cannot read the codes of " + file.string(), read.error);
  }
  // Also where attributes work: a file brought over from a filesystem without them keeps its
  // codes in its companion.
  const std::filesystem::path companion = SidecarOf(file);
  const SidecarRead sidecar = ReadSmallRegularFile(companion);
  if (sidecar.error != 0) {
    throw IOException("cannot read the codes of " + file.string() + " in " + companion.string(), sidecar.error);
  }
  // A missing companion or one that does not parse both give no information.
  if (!sidecar.bytes) return std::nullopt;
  return ParseAppleDouble(*sidecar.bytes);
}

void WriteFinderInfo(const std::filesystem::path& file, const FinderInfoBytes& info) {
  // Flags 0 create or replace the attribute; only ENOTSUP or EOPNOTSUPP fall back to the
  // companion.
  if (g_calls->set(file.c_str(), kFinderInfoAttribute, info.data(), info.size(), 0) == 0) return;
  if (!Unsupported(errno)) throw IOException("cannot set the codes of " + file.string(), errno);
  // The sidecar must describe an existing file only.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) throw IOException("cannot set the codes of " + file.string(), errno);
  WriteSidecar(file, info);
}

std::string CodeAt(const FinderInfoBytes& info, std::size_t offset) {
  const auto first = info.begin() + static_cast<std::ptrdiff_t>(offset);
  if (std::all_of(first, first + 4, [](std::uint8_t b) { return b == 0; })) return {};
  return std::string(first, first + 4);
}

void SetCodeAt(FinderInfoBytes& info, std::size_t offset, const std::string& code) {
  for (std::size_t i = 0; i < 4; ++i) {
    std::uint8_t byte = 0;
    // "ab" stores a, b, space, space; "TEXTS" stores TEXT; "" stores zeros, which CodeAt reads
    // back as empty.
    if (!code.empty()) byte = i < code.size() ? static_cast<std::uint8_t>(code[i]) : ' ';
    info[offset + i] = byte;
  }
}

// The first entry with the Finder information id wins, padded or cut to 32 bytes.
std::optional<FinderInfoBytes> ParseAppleDouble(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  if (BigEndian32(bytes, 0) != kAppleDoubleMagic || BigEndian32(bytes, 4) != kAppleDoubleVersion) {
    return std::nullopt;
  }
  const std::size_t count = (static_cast<std::uint8_t>(bytes[24]) << 8) | static_cast<std::uint8_t>(bytes[25]);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kHeaderSize + i * kEntrySize;
    if (at + kEntrySize > bytes.size()) return std::nullopt;
    if (BigEndian32(bytes, at) != kFinderInfoEntry) continue;
    const std::size_t offset = BigEndian32(bytes, at + 4);
    const std::size_t length = BigEndian32(bytes, at + 8);
    // Written as a subtraction so a huge offset plus length cannot wrap past the check.
    if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
    return Padded(reinterpret_cast<const std::uint8_t*>(bytes.data() + offset), length);
  }
  return std::nullopt;
}

// 70 bytes: the 26-byte header with count 1, one entry whose data starts at 26 + 12 = 38 and runs
// 32 bytes, then those bytes.
std::string MakeAppleDouble(const FinderInfoBytes& info) {
  std::string out;
  PutBigEndian32(out, kAppleDoubleMagic);
  PutBigEndian32(out, kAppleDoubleVersion);
  out.append(16, '\0');
  out.push_back('\0');
  out.push_back('\1');
  PutBigEndian32(out, kFinderInfoEntry);
  PutBigEndian32(out, static_cast<std::uint32_t>(kHeaderSize + kEntrySize));
  PutBigEndian32(out, static_cast<std::uint32_t>(info.size()));
  out.append(reinterpret_cast<const char*>(info.data()), info.size());
  return out;
}

void UseAttributeCalls(const AttributeCalls* calls) { g_calls = calls != nullptr ? calls : &kSystemCalls; }

}  // namespace mawarin
