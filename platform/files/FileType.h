#pragma once

#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace mawarin {

// A kind of document the application declares: its name, file-name extensions and Mac codes.
class FileType : public Object {
 public:
  std::string Name;
  std::string Extensions;
  std::string MacType;
  std::string MacCreator;
};

// The application's declared file types.
// Never read back: it stays as the program's declaration of the one kind of file it writes.
void RegisterFileType(const Ref<FileType>& type);
const std::vector<Ref<FileType>>& RegisteredFileTypes();
void ReleaseFileTypes();

}  // namespace mawarin
