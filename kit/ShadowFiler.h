#pragma once

#include <cstdint>
#include <string>

#include "platform/FolderItem.h"
#include "platform/MemoryBlock.h"
#include "platform/Object.h"

namespace mawarin {

// Replaces the contents of a file (the base) without ever leaving it half written: the writer
// writes a shadow file in the temporary folder of the base's filesystem, and CleanUp puts the
// finished shadow in the base's place in one step. One object per replacement: construct,
// write RefShadowFile and set its codes, then CleanUp (or Abort to give up).
class ShadowFiler : public Object {
 public:
  static constexpr std::int32_t kReady = 1;
  static constexpr std::int32_t kReadyWithoutExchange = -1;
  static constexpr std::int32_t kFolderBase = 0;
  static constexpr std::int32_t kNoTemporaryFolder = -2;
  static constexpr std::int32_t kNoFreeName = -3;
  static constexpr std::int32_t kCommitted = 2;
  static constexpr std::int32_t kAborted = 3;

  // Chooses the shadow's name; creates no file. An empty base throws NilObjectException.
  explicit ShadowFiler(const Ref<FolderItem>& base);

  virtual std::string VersionInfo() const;
  // The file to write: the shadow while one is in use, else the base (empty for a folder base
  // and after CleanUp or Abort).
  virtual Ref<FolderItem> RefShadowFile() const;
  virtual bool RefShadowAvail() const;
  // Puts the written shadow in the base's place: committed (2). When that cannot be done, the
  // base stays as it was, the shadow is removed and the status is abandoned (3).
  virtual void CleanUp();
  // Removes the shadow and leaves the base untouched: abandoned (3).
  virtual void Abort();
  virtual std::int32_t RefStatus() const;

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
  void ChooseShadow(const Ref<FolderItem>& temporary);
  void MakeExchangeBuffers();
  bool PutShadowInPlace();
  void Forget();
};

}  // namespace mawarin
