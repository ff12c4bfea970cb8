#include "kit/ShadowFiler.h"

#include <cstdio>

#include "platform/FSpExchangeFiles.h"
#include "platform/TextEncoding.h"
#include "platform/Thread.h"

namespace mawarin {

namespace {

constexpr std::size_t kStemLimit = 25;  // bytes; with six digits a shadow name fits in 31
constexpr int kLastNumber = 900000;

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
    ItsBaseFile = base;
    Ref<FolderItem> temporary = base->TemporaryFolder();
    if (temporary) {
      ChooseShadow(temporary);
    } else {
      ItsStatus = kNoTemporaryFolder;
    }
  }
  if (IsShadowAvail) MakeExchangeBuffers();
}

void ShadowFiler::ChooseShadow(const Ref<FolderItem>& temporary) {
  std::string stem = ItsBaseFile->Name();
  while (stem.size() > kStemLimit) {
    DropLastCharacter(stem);
    YieldToNextThread();
  }
  bool taken = true;
  for (int n = 1; taken; ++n) {
    ItsShadowFile = temporary->Child(CandidateName(stem, n));
    YieldToNextThread();
    taken = ItsShadowFile->Exists();
    if (taken && n > kLastNumber) break;
  }
  if (taken) {
    ItsShadowFile.Clear();
    ItsStatus = kNoFreeName;
  } else {
    IsShadowAvail = true;
    ItsStatus = kReady;
  }
}

void ShadowFiler::MakeExchangeBuffers() {
  TheFSSP1 = MemoryBlock::Create(kFSSpecSize);
  TheFSSP2 = MemoryBlock::Create(kFSSpecSize);
  IsFsspAvail = TheFSSP1 && TheFSSP2;
  if (!IsFsspAvail) ItsStatus = kReadyWithoutExchange;
}

std::string ShadowFiler::VersionInfo() const { return "2026-12-12,1"; }

Ref<FolderItem> ShadowFiler::RefShadowFile() const { return IsShadowAvail ? ItsShadowFile : ItsBaseFile; }

bool ShadowFiler::RefShadowAvail() const { return IsShadowAvail; }

std::int32_t ShadowFiler::RefStatus() const { return ItsStatus; }

void ShadowFiler::CleanUp() {
  ItsStatus = kCommitted;
  if (IsShadowAvail && ItsShadowFile->Exists() && !PutShadowInPlace()) {
    ItsShadowFile->Delete();
    ItsStatus = kAborted;
  }
  Forget();
}

// The shadow must be on the disk, codes and all, before it takes the base's place: otherwise a
// power cut just after the exchange can leave the base empty. A failed flush is not retried.
bool ShadowFiler::PutShadowInPlace() {
  if (!ItsShadowFile->Flush()) return false;
  if (!ItsBaseFile->Exists()) {
    if (!ItsShadowFile->MoveFileTo(ItsBaseFile)) return false;
  } else if (IsFsspAvail && TbExchangeFiles(ItsBaseFile, ItsShadowFile)) {
    ItsShadowFile->Delete();  // it holds the old contents now
  } else if (!ItsShadowFile->MoveFileTo(ItsBaseFile)) {
    // One rename over the base, never "delete, then move": there is no moment without a file.
    return false;
  }
  ItsBaseFile->Parent()->Flush();
  ItsShadowFile->Parent()->Flush();
  return true;
}

void ShadowFiler::Abort() {
  if (IsShadowAvail && ItsShadowFile->Exists()) ItsShadowFile->Delete();
  ItsStatus = kAborted;
  Forget();
}

void ShadowFiler::Forget() {
  ItsBaseFile.Clear();
  ItsShadowFile.Clear();
  IsShadowAvail = false;
}

bool ShadowFiler::TbExchangeFiles(const Ref<FolderItem>& a, const Ref<FolderItem>& b) {
  FillRecord(*TheFSSP1, a);
  FillRecord(*TheFSSP2, b);
  return FSpExchangeFiles(*TheFSSP1, *TheFSSP2) == noErr;
}

}  // namespace mawarin
