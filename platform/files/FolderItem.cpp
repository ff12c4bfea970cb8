#include "platform/files/FolderItem.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/files/exchange/internal/FSSpecRegistry.h"
#include "platform/files/internal/FinderInfo.h"
#include "platform/files/internal/NameLookup.h"
#include "platform/base/internal/UniqueFd.h"

namespace mawarin {

namespace {

constexpr const char* kTemporaryFolderName = ".TemporaryItems";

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

// Copies the file's bytes into a new file of a name that nothing has, flushed; the system's error
// number when that fails (and nothing is left at the new name), else 0.
int CopyToNewFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  UniqueFd in = Open(from.c_str(), O_RDONLY | O_NONBLOCK);
  if (!in.Valid()) return errno;
  UniqueFd out = Open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (!out.Valid()) return errno;
  const auto fail = [&to](int error) {
    ::unlink(to.c_str());
    return error;
  };
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.Get(), buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return fail(w < 0 ? errno : EIO);
      done += w;
    }
  }
  if (::fsync(out.Get()) != 0) return fail(errno);
  if (::close(out.Release()) != 0 && errno != EINTR) return fail(errno);
  return 0;
}

// Whether the folder open as fd lies on the same mount as the one at `parent`: a rename between
// two mounts of one filesystem (a bind mount) fails as between two filesystems. Taken as the
// same where the system does not say.
bool SameMount(int fd, const std::filesystem::path& parent) {
  struct statx here {}, there {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &here) != 0 ||
      ::statx(AT_FDCWD, parent.c_str(), 0, STATX_MNT_ID, &there) != 0) {
    return true;
  }
  if ((here.stx_mask & there.stx_mask & STATX_MNT_ID) == 0) return true;
  return here.stx_mnt_id == there.stx_mnt_id;
}

// Enough for any chain of links the system itself would follow.
constexpr int kLinkHopLimit = 40;

// Carries the file's AppleDouble companion, if it has one, to its new name ahead of the file,
// so that the file is never found under its new name without its codes.
class SidecarMove {
 public:
  SidecarMove(const std::filesystem::path& from, const std::filesystem::path& to)
      : from_(SidecarOf(from)), to_(SidecarOf(to)), had_(NameLookup::Of(from_.c_str())) {}

  // False, with errno saying why, when the move must not go on: also when it cannot be told
  // whether the file has a companion, which would otherwise be left behind and the file's codes
  // with it.
  bool Before() {
    if (!had_.Known()) {
      errno = had_.error;
      return false;
    }
    if (!had_.found) return true;
    const std::optional<std::string> mine = SmallFileBytes(from_);
    if (mine && mine == SmallFileBytes(to_)) return true;  // the target's already says the same
    moved_ = ::rename(from_.c_str(), to_.c_str()) == 0;
    return moved_;
  }

  void Undo() {
    if (moved_) ::rename(to_.c_str(), from_.c_str());
  }

  void After() {
    if (!had_.found) {
      ::unlink(to_.c_str());  // it described the file that was replaced
    } else if (!moved_) {
      ::unlink(from_.c_str());  // a copy of the one at the new name
    }
  }

 private:
  std::filesystem::path from_;
  std::filesystem::path to_;
  NameLookup had_;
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

bool FolderItem::Exists() const {
  const NameLookup lookup = NameLookup::Of(path_.c_str());
  if (!lookup.Known()) throw IOException("cannot tell whether " + path_.string() + " exists", lookup.error);
  return lookup.found;
}

bool FolderItem::Directory() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderItem::PlainFile() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  const int error = errno;
  // Nothing there, or a link that leads nowhere.
  if (error == ENOENT) return false;
  throw IOException("cannot tell what " + path_.string() + " is", error);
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
    // The companion first: once the name is free, another writer may make a file of that name
    // and give it a companion, which must not go with this one.
    ::unlink(SidecarOf(path_).c_str());
    if (::unlink(path_.c_str()) != 0) return Failed();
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
  // The companion first, while the lock keeps the name from being taken (see Delete).
  ::unlink(SidecarOf(path_).c_str());
  return ::unlink(path_.c_str()) == 0;
}

bool FolderItem::DeleteStrayCompanion() {
  // Held by a file of our own, made where nothing has the name and locked so that nobody takes
  // it for a leftover: while it stands, no other writer can make a file of this name.
  UniqueFd holder = Open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (!holder.Valid()) return false;
  TryLockExclusive(holder.Get());
  const bool deleted = ::unlink(SidecarOf(path_).c_str()) == 0;
  ::unlink(path_.c_str());
  return deleted;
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

bool FolderItem::KeepCopyAs(const Ref<FolderItem>& target) {
  const std::filesystem::path to = target->path_;
  if (::linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    if (errno == EEXIST || errno == ENOENT) return Failed();
    // No hard links here (another filesystem on the way, or one that has none): a copy.
    if (const int error = CopyToNewFile(path_, to); error != 0) {
      errno = error;
      return Failed();
    }
  }
  last_error_ = FlushPath(to.parent_path());
  if (last_error_ == 0) return true;
  // Not on the disk for sure: taken back, so that the next try keeps these contents under the
  // same name instead of adding one more copy of them.
  ::unlink(to.c_str());
  return false;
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
  if (st.st_uid != ::geteuid() || st.st_dev != parent_st.st_dev || !SameMount(fd.Get(), parent)) return {};
  if ((st.st_mode & 077) != 0) {
    // Ours but opened up since: close it again before anything is written there.
    if (::fchmod(fd.Get(), 0700) != 0 || ::fstat(fd.Get(), &st) != 0 || (st.st_mode & 077) != 0) {
      return {};
    }
  }
  // A folder that takes no new files would fail every save made through it.
  if (::faccessat(fd.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0) return {};
  return New<FolderItem>(folder);
}

bool FolderItem::Flush() const {
  last_error_ = FlushPath(path_);
  if (last_error_ == 0) {
    const std::filesystem::path sidecar = SidecarOf(path_);
    const NameLookup companion = NameLookup::Of(sidecar.c_str());
    if (!companion.Known()) {
      last_error_ = companion.error;
    } else if (companion.found) {
      last_error_ = FlushPath(sidecar);
    }
  }
  return last_error_ == 0;
}

}  // namespace mawarin
