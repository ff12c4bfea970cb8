#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/files/FolderItem.h"
#include "platform/base/Object.h"

namespace mawarin {

// An application's settings as one string of bytes, each setting at a fixed 1-based byte
// position. Restore reads it once from the preferences file; Save writes it back once, and
// only when it changed, through a ShadowFiler. The file lies in the user's Preferences folder
// under the given name, or, when a file of that name belongs to another program, under the name
// followed by "_1", "_2" ...; it holds "00" and the data string, nothing else.
//
// Part accessors work on the string in memory. A part that does not lie wholly inside the
// string is never written; reads beyond the end give empty parts. Positions below 1 lie
// outside the string.
class ApplPreferences : public Object {
 public:
  // The type code of every preferences file that the store writes.
  static constexpr const char* kFileType = "PREF";

  ApplPreferences(std::string fileName, std::string creator);

  virtual void Save();
  virtual void Restore();
  virtual void SetData(const std::string& s);
  virtual std::string GetData() const;
  virtual std::string VersionInfo() const;
  virtual std::string GetPartData(std::int32_t pos, std::int32_t len) const;
  virtual void SetPartData(const std::string& s, std::int32_t pos);
  // Appends the template's bytes beyond the data's length; true when the data grew.
  virtual bool DefaultData(const std::string& templ);
  // The last width digits of the value written with ten digits and leading zeros.
  virtual void SetPartInteger(std::int32_t value, std::int32_t pos, std::int32_t width);
  // The decimal number the field begins with (after spaces, with an optional sign); 0 when it
  // begins with none.
  virtual std::int32_t GetPartInteger(std::int32_t pos, std::int32_t width) const;
  virtual void SetPartBoolean(bool b, std::int32_t pos);
  // False only for the byte "0".
  virtual bool GetPartBoolean(std::int32_t pos) const;
  virtual std::string GetTailData(std::int32_t pos) const;
  virtual void SetTailData(const std::string& s, std::int32_t pos);
  // Six hexadecimal digits, red, green, blue; black when fewer than six bytes are there.
  virtual Color GetPartColor(std::int32_t pos) const;
  virtual void SetPartColor(Color c, std::int32_t pos);
  virtual void SetSaveMode(std::int32_t mode);

 protected:
  virtual void MacRestore();
  // Saves by a shadow, never by writing the file itself. A file whose contents Restore could not
  // read is first kept aside under a new name, unless it holds readable contents by then
  // (another copy of the program saved). A failure throws IOException, which names the file and
  // says whether the settings were saved; the file then keeps its former contents, except when
  // only the flush of its folder failed, after the new contents were put in place.
  virtual void MacSave();
  // The application's own file, or the first free name when create is true (empty when
  // false). The application's own: its codes are the application's, or it has no codes at all
  // and holds contents of this store's format (a copy restored without its codes); a link that
  // leads nowhere is passed over too. Says once on standard error which files of the name it
  // passed over, and why, and which one it uses. Throws NilObjectException when there is no
  // Preferences folder, and IOException when a file of one of the names cannot be looked up, or
  // its codes or contents cannot be read (it may be the application's own).
  virtual Ref<FolderItem> MacFileMake(bool create);
  virtual Ref<FolderItem> WinFileMake(bool create);
  virtual void WinSave();
  virtual void WinRestore();

  std::string FileName;
  std::string FileCreator;
  std::string ItsData;
  std::string SavedData;
  std::int32_t SaveMode = 0;

 private:
  // The data string of a file of this store's format, or nothing for other contents (also for
  // a file too large to be settings). Throws IOException when the file cannot be read.
  static std::optional<std::string> ReadData(const Ref<FolderItem>& file);
  // The names MacFileMake went past, each with why: files of other programs, and links that
  // lead nowhere.
  struct PassedOver {
    std::vector<std::string> foreign;
    std::vector<std::string> dangling_links;
  };
  // Why a file of the name is not the application's own, in a few words; empty when it is.
  std::string NotOurs(const Ref<FolderItem>& file);
  void TellPassedOver(const PassedOver& passed_over, const Ref<FolderItem>& used);
  void KeepAside(const Ref<FolderItem>& file);
  // The system's error number when the new file is in place but its folder was not flushed.
  std::int32_t WriteThroughShadow(const Ref<FolderItem>& file);

  Ref<FolderItem> unreadable_;  // the own file whose contents Restore could not read
  std::string told_;            // the notice of passed-over files given in this run
};

}  // namespace mawarin
