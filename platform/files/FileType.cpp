/*
 * Keeps the registered file types in a function-local static list that lasts until
 * ReleaseFileTypes clears it.
 */
#include "platform/files/FileType.h"

namespace mawarin {

namespace {
std::vector<Ref<FileType>>& Types() {
  static std::vector<Ref<FileType>> types;
  return types;
}
}  // namespace

void RegisterFileType(const Ref<FileType>& type) { Types().push_back(type); }
const std::vector<Ref<FileType>>& RegisteredFileTypes() { return Types(); }
void ReleaseFileTypes() { Types().clear(); }

}  // namespace mawarin
