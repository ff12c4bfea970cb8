#include "kit/ApplPreferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "kit/ShadowFiler.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/files/SpecialFolder.h"
#include "platform/files/TextInputStream.h"
#include "platform/files/TextOutputStream.h"
#include "platform/clock/Thread.h"

namespace mawarin {

namespace {

constexpr const char* kFormatMark = "00";

// True when the bytes pos .. pos + len - 1 all lie inside a data string of size bytes.
bool PartInside(std::int32_t pos, std::size_t len, std::size_t size) {
  return pos >= 1 && static_cast<std::size_t>(pos) - 1 + len <= size;
}

std::int32_t LeadingInteger(const std::string& field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  std::int64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) break;  // saturates below
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The hexadecimal number that the two bytes begin with; 0 when they begin with none.
std::uint8_t HexByte(char high, char low) {
  const int h = HexDigit(high);
  if (h < 0) return 0;
  const int l = HexDigit(low);
  if (l < 0) return static_cast<std::uint8_t>(h);
  return static_cast<std::uint8_t>(h * 16 + l);
}

// Far beyond any settings: a bigger file is not read, and counts as unreadable.
constexpr std::size_t kReadLimit = 1 << 20;

// Removes the shadow of a replacement that did not get as far as CleanUp.
class AbortUnlessCommitted {
 public:
  explicit AbortUnlessCommitted(Ref<ShadowFiler> filer) : filer_(std::move(filer)) {}
  AbortUnlessCommitted(const AbortUnlessCommitted&) = delete;
  AbortUnlessCommitted& operator=(const AbortUnlessCommitted&) = delete;
  ~AbortUnlessCommitted() {
    if (filer_) filer_->Abort();
  }
  void Commit() { std::exchange(filer_, Ref<ShadowFiler>())->CleanUp(); }

 private:
  Ref<ShadowFiler> filer_;
};

}  // namespace

ApplPreferences::ApplPreferences(std::string fileName, std::string creator)
    : FileName(std::move(fileName)), FileCreator(std::move(creator)) {}

std::string ApplPreferences::VersionInfo() const { return "2026-12-12,1"; }

void ApplPreferences::Restore() {
  ItsData.clear();
  MacRestore();
  SavedData = ItsData;
}

void ApplPreferences::Save() {
  if (ItsData != SavedData || SaveMode > 0) MacSave();
}

void ApplPreferences::MacRestore() {
  unreadable_.Clear();
  Ref<FolderItem> file = MacFileMake(false);
  if (!file) return;
  const std::optional<std::string> data = ReadData(file);
  if (!data) {
    // Contents of another format (a newer version's, say) are kept until the next save sets them
    // aside, and the run goes on with an empty data string.
    unreadable_ = file;
    return;
  }
  // The format mark alone holds no data, as a missing file.
  if (data->empty()) return;
  ItsData = *data;
}

std::optional<std::string> ApplPreferences::ReadData(const Ref<FolderItem>& file) {
  Ref<TextInputStream> in = TextInputStream::Open(file);
  const std::string bytes = in->Read(kReadLimit + 1);
  in->Close();
  if (bytes.size() > kReadLimit || !bytes.starts_with(kFormatMark)) return std::nullopt;
  return bytes.substr(2);
}

void ApplPreferences::MacSave() {
  // One line that says that the settings were not saved, where they would have gone (once that
  // is known), and why.
  std::string not_saved = "the settings were not saved";
  Ref<FolderItem> file;
  std::int32_t unflushed = 0;
  try {
    file = MacFileMake(true);
    not_saved += " to " + file->NativePath();
    if (unreadable_ && unreadable_->NativePath() == file->NativePath()) KeepAside(file);
    unflushed = WriteThroughShadow(file);
  } catch (const IOException& e) {
    throw IOException(not_saved + ": " + e.what());
  } catch (const NilObjectException& e) {
    throw NilObjectException(not_saved + ": " + e.what());
  }
  if (unflushed != 0) {
    throw IOException("the settings were written to " + file->NativePath() +
                          ", but a power cut may still undo that: cannot flush its folder",
                      unflushed);
  }
}

// Never written over: the contents go to the first free name of "<name>.unreadable",
// "<name>.unreadable_1" ... beside the file.
void ApplPreferences::KeepAside(const Ref<FolderItem>& file) {
  const Ref<FolderItem> folder = file->Parent();
  const std::string stem = file->Name() + ".unreadable";
  for (std::int64_t i = 0;; ++i) {
    const Ref<FolderItem> kept = folder->Child(i == 0 ? stem : stem + "_" + std::to_string(i));
    if (file->KeepCopyAs(kept)) {
      unreadable_.Clear();
      // What is kept is read again: another copy of the game may have saved its own, readable,
      // settings there since this one started.
      if (ReadData(kept)) {
        kept->Delete();
        return;
      }
      ReportNotice("the settings in " + file->NativePath() + " could not be read; they are kept as " +
                   kept->NativePath() + ", and this run's settings take their place");
      return;
    }
    if (file->LastErrorCode() == ENOENT) return;  // gone since: nothing is written over
    if (file->LastErrorCode() != EEXIST) {
      throw IOException("cannot keep its unreadable contents as " + kept->NativePath(), file->LastErrorCode());
    }
    YieldToNextThread();
  }
}

std::int32_t ApplPreferences::WriteThroughShadow(const Ref<FolderItem>& file) {
  Ref<ShadowFiler> filer = New<ShadowFiler>(file);
  AbortUnlessCommitted replacement(filer);
  Ref<TextOutputStream> out = filer->CreateShadow();
  out->Write(kFormatMark);
  out->Write(ItsData);
  out->Close();
  Ref<FolderItem> shadow = filer->RefShadowFile();
  shadow->SetMacCreator(FileCreator);
  shadow->SetMacType(ApplPreferences::kFileType);
  replacement.Commit();
  if (filer->RefStatus() != ShadowFiler::kCommitted) {
    throw IOException("cannot put the new file in place", filer->RefErrorCode());
  }
  // Told only where the settings themselves are safe: otherwise their own line says more.
  if (filer->RefErrorCode() == 0 && filer->RefShadowFolderErrorCode() != 0) {
    ReportNotice("the settings were saved to " + file->NativePath() + ", but a power cut may bring back " +
                 "their old copy in " + shadow->Parent()->NativePath() +
                 " (the next save removes it): cannot flush that folder: " +
                 std::strerror(filer->RefShadowFolderErrorCode()));
  }
  return filer->RefErrorCode();
}

Ref<FolderItem> ApplPreferences::MacFileMake(bool create) {
  Ref<FolderItem> folder = SpecialFolder::Preferences();
  if (!folder) throw NilObjectException("no Preferences folder: " + SpecialFolder::PreferencesProblem());
  PassedOver passed_over;
  for (std::int64_t i = 0;; ++i) {
    Ref<FolderItem> candidate = folder->Child(i == 0 ? FileName : FileName + "_" + std::to_string(i));
    // A name that cannot be looked up, or a file whose codes or contents cannot be read, throws:
    // the file may well be ours, and must not be passed over.
    const bool free = !candidate->Exists();
    // A link that leads nowhere is no file of ours to read, and none to write through: where it
    // would lead is not this store's to make.
    const Ref<FolderItem> target = free ? Ref<FolderItem>() : candidate->Target();
    if (target && !target->Exists()) {
      passed_over.dangling_links.push_back(candidate->NativePath() + " is a link to " + target->NativePath() +
                                           ", which leads nowhere");
      YieldToNextThread();
      continue;
    }
    const std::string foreign = free ? std::string() : NotOurs(candidate);
    if (foreign.empty()) {
      TellPassedOver(passed_over, candidate);
      return free && !create ? Ref<FolderItem>() : candidate;
    }
    passed_over.foreign.push_back(candidate->NativePath() + " (" + foreign + ")");
    YieldToNextThread();
  }
}

std::string ApplPreferences::NotOurs(const Ref<FolderItem>& file) {
  const std::string creator = file->MacCreator();
  const std::string type = file->MacType();
  if (creator == FileCreator && type == ApplPreferences::kFileType) return {};
  if (file->Directory()) return "a folder";
  if (creator.empty() && type.empty()) {
    // Copies restored by tools that drop extended attributes (cp, tar, rsync, git) come without
    // codes: such a file in this store's format is ours, and gets its codes back when saved.
    if (file->PlainFile() && ReadData(file)) return {};
    return "no codes, contents of another format";
  }
  return "type \"" + type + "\", creator \"" + creator + "\"";
}

// Says once in a run which files of the name were left alone, and which one holds the settings.
void ApplPreferences::TellPassedOver(const PassedOver& passed_over, const Ref<FolderItem>& used) {
  const std::vector<std::string>& foreign = passed_over.foreign;
  std::string text;
  for (const std::string& file : foreign) text += (text.empty() ? "" : ", ") + file;
  if (!foreign.empty()) {
    text += foreign.size() == 1 ? " is another program's file and is left alone"
                                : " are other programs' files and are left alone";
  }
  for (const std::string& link : passed_over.dangling_links) {
    text += (text.empty() ? "" : "; ") + link + ", and is left alone";
  }
  if (text.empty()) return;
  text += "; the settings are kept in " + used->NativePath();
  if (text == told_) return;
  told_ = text;
  ReportNotice(text);
}

Ref<FolderItem> ApplPreferences::WinFileMake(bool) { return {}; }

void ApplPreferences::WinSave() {}

void ApplPreferences::WinRestore() {}

void ApplPreferences::SetData(const std::string& s) { ItsData = s; }

std::string ApplPreferences::GetData() const { return ItsData; }

std::string ApplPreferences::GetPartData(std::int32_t pos, std::int32_t len) const {
  if (pos < 1 || len <= 0 || static_cast<std::size_t>(pos) > ItsData.size()) return {};
  return ItsData.substr(static_cast<std::size_t>(pos) - 1, static_cast<std::size_t>(len));
}

void ApplPreferences::SetPartData(const std::string& s, std::int32_t pos) {
  if (!PartInside(pos, s.size(), ItsData.size())) return;
  ItsData.replace(static_cast<std::size_t>(pos) - 1, s.size(), s);
}

bool ApplPreferences::DefaultData(const std::string& templ) {
  if (templ.size() <= ItsData.size()) return false;
  ItsData += templ.substr(ItsData.size());
  return true;
}

void ApplPreferences::SetPartInteger(std::int32_t value, std::int32_t pos, std::int32_t width) {
  const std::int64_t wide = value;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%s%010lld", wide < 0 ? "-" : "",
                static_cast<long long>(wide < 0 ? -wide : wide));
  const std::string text = digits;
  if (width <= 0) return;
  const std::size_t keep = std::min(text.size(), static_cast<std::size_t>(width));
  SetPartData(text.substr(text.size() - keep), pos);
}

std::int32_t ApplPreferences::GetPartInteger(std::int32_t pos, std::int32_t width) const {
  return LeadingInteger(GetPartData(pos, width));
}

void ApplPreferences::SetPartBoolean(bool b, std::int32_t pos) { SetPartData(b ? "1" : "0", pos); }

bool ApplPreferences::GetPartBoolean(std::int32_t pos) const { return GetPartData(pos, 1) != "0"; }

std::string ApplPreferences::GetTailData(std::int32_t pos) const {
  if (pos < 1 || static_cast<std::size_t>(pos) > ItsData.size()) return {};
  return ItsData.substr(static_cast<std::size_t>(pos) - 1);
}

void ApplPreferences::SetTailData(const std::string& s, std::int32_t pos) {
  if (!PartInside(pos, 0, ItsData.size())) return;
  ItsData = ItsData.substr(0, static_cast<std::size_t>(pos) - 1) + s;
}

Color ApplPreferences::GetPartColor(std::int32_t pos) const {
  const std::string t = GetPartData(pos, 6);
  if (t.size() < 6) return RGB(0, 0, 0);
  return RGB(HexByte(t[0], t[1]), HexByte(t[2], t[3]), HexByte(t[4], t[5]));
}

void ApplPreferences::SetPartColor(Color c, std::int32_t pos) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02X%02X%02X", c.Red(), c.Green(), c.Blue());
  SetPartData(digits, pos);
}

void ApplPreferences::SetSaveMode(std::int32_t mode) { SaveMode = mode; }

}  // namespace mawarin
