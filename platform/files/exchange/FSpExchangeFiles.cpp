/*
 * Exchanges the contents of two files that exchange records name. Resolve turns each record into a
 * folder descriptor, checked against the registry's device and inode, and a validated name.
 * FSpExchangeFiles resolves both records and refuses different devices. It then has
 * SidecarExchange swap or move the AppleDouble companions before one RENAME_EXCHANGE of the files,
 * and calls Undo on the companions if that exchange fails. SidecarExchange keeps references to
 * both resolved files, so they must outlive it.
 */
#include "platform/files/exchange/FSpExchangeFiles.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/files/exchange/internal/FSSpecRegistry.h"
#include "platform/files/internal/FinderInfo.h"
#include "platform/files/internal/NameLookup.h"
#include "platform/files/TextEncoding.h"
#include "platform/base/internal/UniqueFd.h"

namespace mawarin {

namespace {

// The folder is held open, so later calls act on the folder that was checked even if its path
// changes since.
struct ResolvedFile {
  UniqueFd folder;
  std::string name;
  dev_t device = 0;
};

struct Resolution {
  std::optional<ResolvedFile> file;
  OSErr error = noErr;
};

// EINVAL, ENOSYS and ENOTSUP can come from renameat2 where the kernel or filesystem lacks
// RENAME_EXCHANGE; any unlisted errno becomes ioErr.
OSErr FromErrno(int error) {
  switch (error) {
    case EINVAL:
    case ENOSYS:
    case ENOTSUP:
      return unimpErr;
    case EXDEV:
      return diffVolErr;
    case ENOENT:
      return fnfErr;
    case EACCES:
    case EPERM:
    case EROFS:
      return permErr;
    default:
      return ioErr;
  }
}

Resolution Fail(OSErr error) { return {std::nullopt, error}; }

Resolution Resolve(const MemoryBlock& record) {
  if (record.Size() < kFSSpecSize) return Fail(paramErr);
  const std::string mac_name = record.PString(kFSSpecName);
  // A name that fills every byte may have been cut from a longer one and name another file.
  if (mac_name.empty() || mac_name.size() >= kFSSpecNameLimit) return Fail(bdNamErr);
  const std::string name = DecodeMacJapanese(mac_name);
  // The name must stay one entry of the folder: ".", ".." or a slash would reach the folder
  // itself, its parent or another folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return Fail(bdNamErr);
  }

  const std::optional<RegisteredFolder> registered =
      FindRegisteredFolder(record.Short(kFSSpecVRefNum), record.Long(kFSSpecParID));
  if (!registered) return Fail(dirNFErr);
  // Reopening the registered path and comparing device and inode makes a folder replaced by
  // another at the same path give dirNFErr.
  UniqueFd folder = Open(registered->path.c_str(), O_RDONLY | O_DIRECTORY);
  struct stat folder_st {};
  if (!folder.Valid() || ::fstat(folder.Get(), &folder_st) != 0 ||
      folder_st.st_dev != registered->device || folder_st.st_ino != registered->inode) {
    return Fail(dirNFErr);
  }

  struct stat st {};
  // A link at the name is looked at, not followed, so the regular-file test below rejects it.
  if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Fail(FromErrno(errno));
  if (!S_ISREG(st.st_mode)) return Fail(notAFileErr);
  return {ResolvedFile{std::move(folder), name, st.st_dev}, noErr};
}

NameLookup Sidecar(const ResolvedFile& f) { return NameLookup::At(f.folder.Get(), ("._" + f.name).c_str()); }

// Exchanges (or moves, when only one exists) the AppleDouble companions of the two files, so
// that codes kept in them follow the contents like codes kept in attributes do.
class SidecarExchange {
 public:
  SidecarExchange(const ResolvedFile& a, const ResolvedFile& b)
      : a_(a), b_(b), a_name_("._" + a.name), b_name_("._" + b.name) {}

  // Fails when it cannot be told whether a file has a companion: taken for none, the file's
  // codes would be left behind.
  OSErr Before() {
    const NameLookup a = Sidecar(a_);
    const NameLookup b = Sidecar(b_);
    if (!a.Known()) return FromErrno(a.error);
    if (!b.Known()) return FromErrno(b.error);
    const bool in_a = a.found;
    const bool in_b = b.found;
    // With one companion, a plain rename moves it to the other file's companion name, which the
    // lookup just found free; reversed_ records a move from b to a.
    if (in_a && in_b) {
      how_ = RENAME_EXCHANGE;
      if (Rename(a_, a_name_, b_, b_name_) != 0) return FromErrno(errno);
    } else if (in_a) {
      how_ = 0;
      if (Rename(a_, a_name_, b_, b_name_) != 0) return FromErrno(errno);
    } else if (in_b) {
      how_ = 0;
      if (Rename(b_, b_name_, a_, a_name_) != 0) return FromErrno(errno);
      reversed_ = true;
    }
    moved_ = in_a || in_b;
    return noErr;
  }

  // Rename reuses how_, so an exchange is exchanged again and a move is sent back the way it came.
  void Undo() {
    if (!moved_) return;
    if (reversed_) {
      Rename(a_, a_name_, b_, b_name_);
    } else {
      Rename(b_, b_name_, a_, a_name_);
    }
  }

 private:
  int Rename(const ResolvedFile& from, const std::string& from_name, const ResolvedFile& to,
             const std::string& to_name) const {
    return ::renameat2(from.folder.Get(), from_name.c_str(), to.folder.Get(), to_name.c_str(), how_);
  }

  const ResolvedFile& a_;
  const ResolvedFile& b_;
  std::string a_name_;
  std::string b_name_;
  unsigned int how_ = 0;
  bool moved_ = false;
  bool reversed_ = false;
};

}  // namespace

OSErr FSpExchangeFiles(const MemoryBlock& record1, const MemoryBlock& record2) {
  const Resolution a = Resolve(record1);
  if (!a.file) return a.error;
  const Resolution b = Resolve(record2);
  if (!b.file) return b.error;
  // Checked before anything moves, because renameat2 cannot cross devices and the companions would
  // already have moved.
  if (a.file->device != b.file->device) return diffVolErr;

  SidecarExchange sidecars(*a.file, *b.file);
  // The companions go first: if they fail, nothing has changed yet.
  if (const OSErr err = sidecars.Before(); err != noErr) return err;
  if (::renameat2(a.file->folder.Get(), a.file->name.c_str(), b.file->folder.Get(), b.file->name.c_str(),
                  RENAME_EXCHANGE) != 0) {
    const OSErr err = FromErrno(errno);
    sidecars.Undo();
    return err;
  }
  return noErr;
}

}  // namespace mawarin
