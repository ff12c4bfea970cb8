#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace mawarin {

// A file or folder by path, existing or not. Names are bytes as the filesystem keeps them
// (UTF-8 in this program). The operations are virtual so that a test can stand in a folder of
// its own making.
class FolderItem : public Object {
 public:
  explicit FolderItem(std::filesystem::path path);

  // The item of that name in this folder, whether or not it exists.
  virtual Ref<FolderItem> Child(const std::string& name) const;
  virtual Ref<FolderItem> Parent() const;
  // The names of the items in this folder, in no particular order; none when it cannot be read.
  virtual std::vector<std::string> ChildNames() const;
  // Where a link at this name leads, links followed to the end (the last one may dangle); an
  // empty reference when the item is no link, or the links go round in a circle.
  virtual Ref<FolderItem> Target() const;

  // True when anything at all has the name, a dangling link included; false only when nothing
  // has it. Throws IOException when the system cannot tell (an I/O error, a stale handle of a
  // network folder): what cannot be seen may well be there.
  virtual bool Exists() const;
  // True for a folder, or a link to one.
  virtual bool Directory() const;
  // True for a plain file, or a link to one; false for anything else and for nothing. Throws
  // IOException when the system cannot tell.
  virtual bool PlainFile() const;
  virtual std::string Name() const;
  virtual std::string NativePath() const;

  // A file, or an empty folder. False when nothing was deleted.
  virtual bool Delete();
  // Deletes a plain file of this user that no process is writing (see WriteLock), with its
  // companion; false when it left the item, also when it cannot tell.
  virtual bool DeleteUnlessInUse();
  // Deletes the AppleDouble companion of this name while nothing has the name itself (one left
  // by a delete cut short); false when it left the companion, also when it cannot tell. The name
  // is held meanwhile, so that a companion that a new file of this name gets is never taken.
  virtual bool DeleteStrayCompanion();
  // Gives the file the target's folder and name in one step, replacing a file of that name;
  // both must lie on one filesystem. False when the file stayed where it was.
  virtual bool MoveFileTo(const Ref<FolderItem>& target);
  // Gives the contents of the file (where a link at this name leads) a second name that nothing
  // had, flushed to the disk: the same file under the target's name where the filesystem allows
  // it, else a copy. False when nothing was made, or what was made could not be flushed and is
  // gone again; then LastErrorCode says why (EEXIST: something has the target's name already).
  virtual bool KeepCopyAs(const Ref<FolderItem>& target);
  // The system's error number for the last Delete, MoveFileTo, KeepCopyAs or Flush of this item
  // that failed; 0 when the last one succeeded.
  virtual int LastErrorCode() const;

  // The four-character type and creator codes; empty when the item has none. Reading them
  // throws IOException when they are there but cannot be read (no permission, an I/O error), and
  // setting one on an item that cannot take it throws too.
  virtual std::string MacType() const;
  virtual std::string MacCreator() const;
  virtual void SetMacType(const std::string& code);
  virtual void SetMacCreator(const std::string& code);

  // The numbers that name the item's volume and the folder that holds it in an exchange record
  // (see FSpExchangeFiles); 0 when that folder cannot be reached.
  virtual std::int16_t MacVRefNum() const;
  virtual std::int32_t MacDirID() const;

  // A folder for temporary files on the item's filesystem, private to the user, made when
  // missing: ".TemporaryItems" beside the item. An empty reference when no such folder can be
  // had there: the name is taken by a link or by something of another owner, or the folder is
  // on another filesystem or mount (a file cannot be renamed from it to the item's folder), or
  // it refuses new files (no write permission, read-only, immutable).
  virtual Ref<FolderItem> TemporaryFolder() const;

  // Writes the item's data and codes (for a folder, its entries) through to the disk. False
  // when the system reports a failure; a failed flush is not tried again, since the data it
  // failed to write may already be gone from memory.
  virtual bool Flush() const;

 private:
  // Note the outcome for LastErrorCode: the current errno, or none.
  bool Failed() const;
  bool Succeeded() const;

  std::filesystem::path path_;
  mutable int last_error_ = 0;
};

}  // namespace mawarin
