#include "kit/ApplPreferences.h"

#include <cstdio>
#include <limits>
#include <utility>

#include "kit/ShadowFiler.h"
#include "platform/SpecialFolder.h"
#include "platform/TextInputStream.h"
#include "platform/TextOutputStream.h"
#include "platform/Thread.h"

namespace mawarin {

namespace {

constexpr const char* kFormatMark = "00";
constexpr const char* kFileType = "PREF";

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
  Ref<FolderItem> file = MacFileMake(false);
  if (!file) return;
  Ref<TextInputStream> in = TextInputStream::Open(file);
  std::string bytes = in->ReadAll();
  in->Close();
  if (bytes.size() < 3 || bytes.compare(0, 2, kFormatMark) != 0) return;
  ItsData = bytes.substr(2);
}

void ApplPreferences::MacSave() {
  Ref<FolderItem> file = MacFileMake(true);
  try {
    WriteThroughShadow(file);
  } catch (const IOException& e) {
    // One line that says which file kept its former contents, and why.
    throw IOException("the settings were not saved to " + file->NativePath() + ": " + e.what());
  }
}

void ApplPreferences::WriteThroughShadow(const Ref<FolderItem>& file) {
  Ref<ShadowFiler> filer = New<ShadowFiler>(file);
  AbortUnlessCommitted replacement(filer);
  Ref<TextOutputStream> out = filer->CreateShadow();
  out->Write(kFormatMark);
  out->Write(ItsData);
  out->Close();
  Ref<FolderItem> shadow = filer->RefShadowFile();
  shadow->SetMacCreator(FileCreator);
  shadow->SetMacType(kFileType);
  replacement.Commit();
  if (filer->RefStatus() != ShadowFiler::kCommitted) {
    throw IOException("cannot put the new file in place", filer->RefErrorCode());
  }
}

Ref<FolderItem> ApplPreferences::MacFileMake(bool create) {
  Ref<FolderItem> folder = SpecialFolder::Preferences();
  if (!folder) throw NilObjectException("no Preferences folder: " + SpecialFolder::PreferencesProblem());
  for (std::int64_t i = 0;; ++i) {
    Ref<FolderItem> candidate = folder->Child(i == 0 ? FileName : FileName + "_" + std::to_string(i));
    if (!candidate->Exists()) return create ? candidate : Ref<FolderItem>();
    // Codes that cannot be read throw: the file may well be ours, and must not be passed over.
    if (candidate->MacCreator() == FileCreator && candidate->MacType() == kFileType) return candidate;
    YieldToNextThread();
  }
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
