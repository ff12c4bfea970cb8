#include "platform/FolderItem.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "platform/FSSpecRegistry.h"
#include "platform/FinderInfo.h"
#include "platform/UniqueFd.h"

namespace mawarin {

namespace {

constexpr const char* kTemporaryFolderName = ".TemporaryItems";

bool LinkExists(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> SmallFileBytes(const std::filesystem::path& path) {
  UniqueFd fd = Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (!fd.Valid()) return std::nullopt;
  std::string bytes;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || bytes.size() > 65536) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// The system's error number when the flush fails, else 0.
int FlushPath(const std::filesystem::path& path) {
  UniqueFd fd = Open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (!fd.Valid()) return errno;
  return ::fsync(fd.Get()) == 0 ? 0 : errno;
}

// Enough for any chain of links the system itself would follow.
constexpr int kLinkHopLimit = 40;

// Carries the file's AppleDouble companion, if it has one, to its new name ahead of the file,
// so that the file is never found under its new name without its codes.
class SidecarMove {
 public:
  SidecarMove(const std::filesystem::path& from, const std::filesystem::path& to)
      : from_(SidecarOf(from)), to_(SidecarOf(to)), had_(LinkExists(from_)) {}

  bool Before() {
    if (!had_) return true;
    const std::optional<std::string> mine = SmallFileBytes(from_);
    if (mine && mine == SmallFileBytes(to_)) return true;  // the target's already says the same
    moved_ = ::rename(from_.c_str(), to_.c_str()) == 0;
    return moved_;
  }

  void Undo() {
    if (moved_) ::rename(to_.c_str(), from_.c_str());
  }

  void After() {
    if (!had_) {
      ::unlink(to_.c_str());  // it described the file that was replaced
    } else if (!moved_) {
      ::unlink(from_.c_str());  // a copy of the one at the new name
    }
  }

 private:
  std::filesystem::path from_;
  std::filesystem::path to_;
  bool had_;
  bool moved_ = false;
};

FinderInfoBytes InfoOrBlank(const std::filesystem::path& path) {
  return ReadFinderInfo(path).value_or(FinderInfoBytes{});
}

// Writes only what changes, so that setting a file's codes again leaves it as it was.
void SetCode(const std::filesystem::path& path, std::size_t offset, const std::string& code) {
  const std::optional<FinderInfoBytes> current = ReadFinderInfo(path);
  FinderInfoBytes info = current.value_or(FinderInfoBytes{});
  SetCodeAt(info, offset, code);
  if (current && info == *current) return;
  WriteFinderInfo(path, info);
}

}  // namespace

FolderItem::FolderItem(std::filesystem::path path) : path_(std::move(path)) {}

Ref<FolderItem> FolderItem::Child(const std::string& name) const { return New<FolderItem>(path_ / name); }

Ref<FolderItem> FolderItem::Parent() const {
  if (!path_.has_relative_path()) return {};
  return New<FolderItem>(path_.parent_path());
}

std::vector<std::string> FolderItem::ChildNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

Ref<FolderItem> FolderItem::Target() const {
  std::filesystem::path at = path_;
  for (int hop = 0; hop <= kLinkHopLimit; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return hop == 0 ? Ref<FolderItem>() : New<FolderItem>(at);
    }
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec || next.empty()) return {};
    if (next.is_absolute()) {
      at = next;
    } else {
      // From the folder the link really lies in: ".." must leave that folder, as it does for the
      // system, even when the way there went through a link.
      const std::filesystem::path folder = std::filesystem::canonical(at.parent_path(), ec);
      if (ec) return {};
      at = folder / next;
    }
  }
  return {};
}

bool FolderItem::Exists() const { return LinkExists(path_); }

bool FolderItem::Directory() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderItem::Name() const { return path_.filename().string(); }

std::string FolderItem::NativePath() const { return path_.string(); }

bool FolderItem::Failed() const {
  last_error_ = errno;
  return false;
}

bool FolderItem::Succeeded() const {
  last_error_ = 0;
  return true;
}

bool FolderItem::Delete() {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) return Failed();
  if (S_ISDIR(st.st_mode)) {
    if (::rmdir(path_.c_str()) != 0) return Failed();
  } else {
    if (::unlink(path_.c_str()) != 0) return Failed();
    ::unlink(SidecarOf(path_).c_str());
  }
  return Succeeded();
}

bool FolderItem::DeleteUnlessInUse() {
  UniqueFd fd = Open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (!fd.Valid() && errno == EACCES) fd = Open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
  struct stat opened {};
  if (!fd.Valid() || ::fstat(fd.Get(), &opened) != 0) return false;
  if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) return false;
  // A writer holds its lock from just after making the file until it is done with it; a lock
  // that cannot be had means a writer, or a filesystem where nobody can tell.
  if (!TryLockExclusive(fd.Get())) return false;
  // Still the file that was opened: never a newer one that took the name meanwhile.
  if (!StillNamed(path_.c_str(), opened)) return false;
  if (::unlink(path_.c_str()) != 0) return false;
  ::unlink(SidecarOf(path_).c_str());
  return true;
}

bool FolderItem::MoveFileTo(const Ref<FolderItem>& target) {
  const std::filesystem::path to = target->path_;
  SidecarMove sidecar(path_, to);
  if (!sidecar.Before()) return Failed();
  if (::rename(path_.c_str(), to.c_str()) != 0) {
    const int error = errno;
    sidecar.Undo();
    errno = error;
    return Failed();
  }
  sidecar.After();
  return Succeeded();
}

int FolderItem::LastErrorCode() const { return last_error_; }

std::string FolderItem::MacType() const { return CodeAt(InfoOrBlank(path_), kTypeOffset); }

std::string FolderItem::MacCreator() const { return CodeAt(InfoOrBlank(path_), kCreatorOffset); }

void FolderItem::SetMacType(const std::string& code) { SetCode(path_, kTypeOffset, code); }

void FolderItem::SetMacCreator(const std::string& code) { SetCode(path_, kCreatorOffset, code); }

std::int16_t FolderItem::MacVRefNum() const {
  struct stat st {};
  if (::stat(path_.parent_path().c_str(), &st) != 0) return 0;
  return VolumeRefNumOf(st.st_dev);
}

std::int32_t FolderItem::MacDirID() const {
  const std::filesystem::path folder = path_.parent_path();
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  VolumeRefNumOf(st.st_dev);  // so that the record's volume number resolves too
  return DirectoryIdOf(folder, st.st_dev, st.st_ino);
}

Ref<FolderItem> FolderItem::TemporaryFolder() const {
  const std::filesystem::path parent = path_.parent_path();
  struct stat parent_st {};
  if (::stat(parent.c_str(), &parent_st) != 0 || !S_ISDIR(parent_st.st_mode)) return {};
  const std::filesystem::path folder = parent / kTemporaryFolderName;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};

  // Checked through the opened folder, so that a link at the name is refused, never followed.
  UniqueFd fd = Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (!fd.Valid()) return {};
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return {};
  if (st.st_uid != ::geteuid() || st.st_dev != parent_st.st_dev) return {};
  if ((st.st_mode & 077) != 0) {
    // Ours but opened up since: close it again before anything is written there.
    if (::fchmod(fd.Get(), 0700) != 0 || ::fstat(fd.Get(), &st) != 0 || (st.st_mode & 077) != 0) {
      return {};
    }
  }
  return New<FolderItem>(folder);
}

bool FolderItem::Flush() const {
  last_error_ = FlushPath(path_);
  if (last_error_ == 0) {
    const std::filesystem::path sidecar = SidecarOf(path_);
    if (LinkExists(sidecar)) last_error_ = FlushPath(sidecar);
  }
  return last_error_ == 0;
}

}  // namespace mawarin
