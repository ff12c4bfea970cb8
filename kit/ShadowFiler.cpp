#include "kit/ShadowFiler.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/files/exchange/FSpExchangeFiles.h"
#include "platform/files/TextEncoding.h"
#include "platform/clock/Thread.h"
#include "platform/files/UnguessableName.h"

namespace mawarin {

namespace {

constexpr std::size_t kStemLimit = 25;  // bytes; with six digits a shadow name fits in 31
constexpr int kLastNumber = 900000;
constexpr std::size_t kDigits = 6;
constexpr std::size_t kHiddenLength = 12;  // sixty bits
constexpr const char* kCompanionPrefix = "._";
// Names taken one after another by other writers, before CreateShadow gives up.
constexpr int kCreateAttempts = 1000;

// Drops the last whole UTF-8 character, however many bytes it takes.
void DropLastCharacter(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

std::string CandidateName(const std::string& stem, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d", number);
  return stem + digits;
}

std::string HiddenName(const std::string& stem) { return "." + stem + "." + UnguessableName(kHiddenLength); }

int ErrorOf(const Ref<FolderItem>& item) { return item->LastErrorCode() != 0 ? item->LastErrorCode() : EIO; }

void FillRecord(MemoryBlock& record, const Ref<FolderItem>& file) {
  record.SetShort(kFSSpecVRefNum, file->MacVRefNum());
  record.SetLong(kFSSpecParID, file->MacDirID());
  std::string name = EncodeMacJapanese(file->Name());
  if (name.size() > kFSSpecNameLimit) name.resize(kFSSpecNameLimit);
  record.SetPString(kFSSpecName, name);
}

}  // namespace

ShadowFiler::ShadowFiler(const Ref<FolderItem>& base) {
  if (base->Directory()) {
    ItsStatus = kFolderBase;
  } else {
    // A link is replaced where it leads, so that it stays a link (a dotfiles set-up).
    const Ref<FolderItem> target = base->Target();
    ItsBaseFile = target ? target : base;
    stem_ = ItsBaseFile->Name();
    while (stem_.size() > kStemLimit) {
      DropLastCharacter(stem_);
      YieldToNextThread();
    }
    const Ref<FolderItem> temporary = ItsBaseFile->TemporaryFolder();
    RemoveLeftovers(temporary);
    if (temporary) {
      ChooseShadow(temporary);
    } else {
      ItsStatus = kNoTemporaryFolder;
    }
    if (!IsShadowAvail) ChooseHiddenShadow();
  }
  if (IsShadowAvail) MakeExchangeBuffers();
}

bool ShadowFiler::IsNumberedShadow(const std::string& name) const {
  return name.size() == stem_.size() + kDigits && name.starts_with(stem_) &&
         std::all_of(name.end() - kDigits, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ShadowFiler::IsHiddenShadow(const std::string& name) const {
  const std::string prefix = "." + stem_ + ".";
  return name.size() == prefix.size() + kHiddenLength && name.starts_with(prefix) &&
         name.find_first_not_of(kUnguessableSigns, prefix.size()) == std::string::npos;
}

// Shadows of writers that were killed or lost their power stay behind; they would pile up.
void ShadowFiler::RemoveLeftovers(const Ref<FolderItem>& temporary) const {
  if (temporary) RemoveLeftoversIn(temporary, &ShadowFiler::IsNumberedShadow);
  if (const Ref<FolderItem> beside = ItsBaseFile->Parent()) RemoveLeftoversIn(beside, &ShadowFiler::IsHiddenShadow);
}

void ShadowFiler::RemoveLeftoversIn(const Ref<FolderItem>& folder,
                                    bool (ShadowFiler::*ours)(const std::string&) const) const {
  for (const std::string& name : folder->ChildNames()) {
    if ((this->*ours)(name)) {
      folder->Child(name)->DeleteUnlessInUse();
    } else if (name.starts_with(kCompanionPrefix)) {
      // The companion of a shadow that is gone already, left by a delete cut short.
      const std::string described = name.substr(std::string(kCompanionPrefix).size());
      if ((this->*ours)(described)) folder->Child(described)->DeleteStrayCompanion();
    }
  }
}

void ShadowFiler::ChooseShadow(const Ref<FolderItem>& temporary) {
  shadow_folder_ = temporary;
  bool taken = true;
  for (number_ = 1;; ++number_) {
    ItsShadowFile = temporary->Child(CandidateName(stem_, number_));
    YieldToNextThread();
    taken = ItsShadowFile->Exists();
    if (!taken || number_ > kLastNumber) break;
  }
  if (taken) {
    ItsShadowFile.Clear();
    ItsStatus = kNoFreeName;
  } else {
    IsShadowAvail = true;
    ItsStatus = kReady;
  }
}

void ShadowFiler::ChooseHiddenShadow() {
  shadow_folder_ = ItsBaseFile->Parent();
  number_ = 0;
  ItsShadowFile = shadow_folder_->Child(HiddenName(stem_));
  IsShadowAvail = true;
}

// Another writer made a file at the chosen name between the choice and the making.
void ShadowFiler::TakeNextName() {
  if (number_ > 0 && number_ <= kLastNumber) {
    ItsShadowFile = shadow_folder_->Child(CandidateName(stem_, ++number_));
  } else if (number_ > 0) {
    ChooseHiddenShadow();
  } else {
    ItsShadowFile = shadow_folder_->Child(HiddenName(stem_));
  }
}

void ShadowFiler::MakeExchangeBuffers() {
  TheFSSP1 = MemoryBlock::Create(kFSSpecSize);
  TheFSSP2 = MemoryBlock::Create(kFSSpecSize);
  IsFsspAvail = TheFSSP1 && TheFSSP2;
  if (!IsFsspAvail) ItsStatus = kReadyWithoutExchange;
}

std::string ShadowFiler::VersionInfo() const { return "2026-12-13,2"; }

Ref<FolderItem> ShadowFiler::RefShadowFile() const { return IsShadowAvail ? ItsShadowFile : Ref<FolderItem>(); }

bool ShadowFiler::RefShadowAvail() const { return IsShadowAvail; }

std::int32_t ShadowFiler::RefStatus() const { return ItsStatus; }

std::int32_t ShadowFiler::RefErrorCode() const { return error_code_; }

std::int32_t ShadowFiler::RefShadowFolderErrorCode() const { return shadow_folder_error_code_; }

Ref<TextOutputStream> ShadowFiler::CreateShadow() {
  for (int attempt = 1;; ++attempt) {
    Ref<TextOutputStream> out = TextOutputStream::CreateReplacement(RefShadowFile(), ItsBaseFile);
    if (out) {
      // Locked before anything is written, so that no other save takes it for a leftover.
      lock_ = WriteLock::Take(*out);
      if (lock_) return out;
    }
    if (attempt == kCreateAttempts) throw IOException("cannot create " + ItsShadowFile->NativePath(), EEXIST);
    TakeNextName();
    YieldToNextThread();
  }
}

void ShadowFiler::CleanUp() {
  ItsStatus = kCommitted;
  error_code_ = 0;
  shadow_folder_error_code_ = 0;
  // Only a shadow that this object made: a file at its name otherwise is another writer's.
  if (!lock_) {
    Forget();
    return;
  }
  if (PutShadowInPlace()) {
    FlushFolders();
  } else {
    ItsShadowFile->Delete();
    ItsStatus = kAborted;
  }
  Forget();
}

bool ShadowFiler::Fail(const Ref<FolderItem>& item) {
  error_code_ = ErrorOf(item);
  return false;
}

// The shadow must be on the disk, codes and all, before it takes the base's place: otherwise a
// power cut just after the exchange can leave the base empty. A failed flush is not retried.
bool ShadowFiler::PutShadowInPlace() {
  if (!ItsShadowFile->Flush()) return Fail(ItsShadowFile);
  // A missing base fails the exchange too, and the shadow then takes its name by a rename.
  if (IsFsspAvail && TbExchangeFiles(ItsBaseFile, ItsShadowFile)) {
    RemoveOldContents();
  } else if (!ItsShadowFile->MoveFileTo(ItsBaseFile)) {
    // One rename over the base, never "delete, then move": there is no moment without a file.
    return Fail(ItsShadowFile);
  } else {
    lock_.Clear();
  }
  return true;
}

// After the exchange the shadow's name holds the old contents. In place, the new file needs no
// mark any more: another save may exchange it out again and must then be able to remove it.
void ShadowFiler::RemoveOldContents() {
  const bool locked = lock_->Holds();
  lock_.Clear();
  if (locked) {
    // Unless another save removed the old contents as a leftover and made its own shadow there
    // since: that one is left alone.
    ItsShadowFile->DeleteUnlessInUse();
  } else {
    // Where the filesystem keeps no locks, no other save removes anything as a leftover, so the
    // name still holds what the exchange put there.
    ItsShadowFile->Delete();
  }
}

// Until its folder is on the disk too, a power cut may undo the replacement: a failed flush of
// the base's folder is kept for RefErrorCode, though the new contents are in place.
void ShadowFiler::FlushFolders() {
  const Ref<FolderItem> folder = ItsBaseFile->Parent();
  if (!folder->Flush()) error_code_ = ErrorOf(folder);
  const Ref<FolderItem> shadow_folder = ItsShadowFile->Parent();
  // A shadow beside the base lay in the folder just flushed, whose failure is never tried again.
  if (shadow_folder->NativePath() == folder->NativePath()) return;
  if (!shadow_folder->Flush()) shadow_folder_error_code_ = ErrorOf(shadow_folder);
}

void ShadowFiler::Abort() {
  if (lock_) ItsShadowFile->Delete();
  ItsStatus = kAborted;
  Forget();
}

void ShadowFiler::Forget() {
  ItsBaseFile.Clear();
  ItsShadowFile.Clear();
  IsShadowAvail = false;
  lock_.Clear();
}

bool ShadowFiler::TbExchangeFiles(const Ref<FolderItem>& a, const Ref<FolderItem>& b) {
  FillRecord(*TheFSSP1, a);
  FillRecord(*TheFSSP2, b);
  return FSpExchangeFiles(*TheFSSP1, *TheFSSP2) == noErr;
}

}  // namespace mawarin
