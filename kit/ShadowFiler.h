#pragma once

#include <cstdint>
#include <string>

#include "platform/files/FolderItem.h"
#include "platform/base/MemoryBlock.h"
#include "platform/base/Object.h"
#include "platform/files/TextOutputStream.h"
#include "platform/files/WriteLock.h"

namespace mawarin {

// Replaces the contents of a file (the base) without ever leaving it half written: the writer
// writes a shadow file, and CleanUp puts the finished shadow in the base's place in one step.
// The base itself is never written. One object per replacement: construct, CreateShadow, write
// and close it, set its codes on RefShadowFile, then CleanUp (or Abort to give up).
//
// The shadow lies in the private temporary folder of the base's filesystem under a numbered
// name; where there is no such folder, or no free number in it, it lies beside the base under a
// hidden name that nobody can guess. A base that is a link is replaced where the link leads, and
// the link stays.
class ShadowFiler : public Object {
 public:
  static constexpr std::int32_t kReady = 1;
  static constexpr std::int32_t kReadyWithoutExchange = -1;
  static constexpr std::int32_t kFolderBase = 0;
  // No usable temporary folder: the shadow lies beside the base.
  static constexpr std::int32_t kNoTemporaryFolder = -2;
  // Every numbered name is taken: the shadow lies beside the base.
  static constexpr std::int32_t kNoFreeName = -3;
  static constexpr std::int32_t kCommitted = 2;
  static constexpr std::int32_t kAborted = 3;

  // Removes shadows that earlier replacements left behind (files of this user that no process is
  // writing) and chooses the shadow's name; creates no file. An empty base throws
  // NilObjectException.
  explicit ShadowFiler(const Ref<FolderItem>& base);

  virtual std::string VersionInfo() const;
  // The shadow while one is in use; else empty (a folder base, and after CleanUp or Abort).
  virtual Ref<FolderItem> RefShadowFile() const;
  virtual bool RefShadowAvail() const;
  // Makes the shadow as a new file, for writing: never through anything found at its name, which
  // passes the shadow on to the next free name. The shadow keeps the base's permission bits, and
  // no other replacement takes it for a leftover while this one lasts. Throws IOException when no
  // shadow can be made (the base stays as it is), NilObjectException when there is none to make.
  virtual Ref<TextOutputStream> CreateShadow();
  // Puts the shadow that CreateShadow made, written, in the base's place: committed (2). When
  // that cannot be done, the base stays as it was, the shadow is removed, the status is abandoned
  // (3), and RefErrorCode says why. Committed with an error code means that the new contents are
  // in place but their folder could not be flushed: a power cut may still undo the replacement.
  // Without a shadow made, nothing changes on disk.
  virtual void CleanUp();
  // Removes the shadow that CreateShadow made and leaves the base untouched: abandoned (3).
  virtual void Abort();
  virtual std::int32_t RefStatus() const;
  // The system's error number of the failure that kept the last CleanUp from committing, or from
  // making its commit durable; 0 when there was none.
  virtual std::int32_t RefErrorCode() const;
  // The system's error number when, after the last CleanUp committed, the folder that held the
  // shadow could not be flushed: the new contents are in place, but a power cut may bring the
  // old ones back there as a leftover (the next replacement removes it); 0 otherwise.
  virtual std::int32_t RefShadowFolderErrorCode() const;

 protected:
  // Exchanges the contents of a and b; true on success. Subclasses may replace the exchange.
  virtual bool TbExchangeFiles(const Ref<FolderItem>& a, const Ref<FolderItem>& b);

  Ref<FolderItem> ItsBaseFile;
  Ref<FolderItem> ItsShadowFile;
  bool IsShadowAvail = false;
  std::int32_t ItsStatus = kFolderBase;
  Ref<MemoryBlock> TheFSSP1;
  Ref<MemoryBlock> TheFSSP2;
  bool IsFsspAvail = false;

 private:
  bool IsNumberedShadow(const std::string& name) const;
  bool IsHiddenShadow(const std::string& name) const;
  void RemoveLeftovers(const Ref<FolderItem>& temporary) const;
  void RemoveLeftoversIn(const Ref<FolderItem>& folder, bool (ShadowFiler::*ours)(const std::string&) const) const;
  void ChooseShadow(const Ref<FolderItem>& temporary);
  void ChooseHiddenShadow();
  void TakeNextName();
  void MakeExchangeBuffers();
  bool PutShadowInPlace();
  void RemoveOldContents();
  void FlushFolders();
  bool Fail(const Ref<FolderItem>& item);
  void Forget();

  std::string stem_;
  Ref<FolderItem> shadow_folder_;
  int number_ = 0;  // of the numbered shadow; 0 for a hidden one
  Ref<WriteLock> lock_;  // held from the making of the shadow until CleanUp or Abort
  std::int32_t error_code_ = 0;
  std::int32_t shadow_folder_error_code_ = 0;
};

}  // namespace mawarin
