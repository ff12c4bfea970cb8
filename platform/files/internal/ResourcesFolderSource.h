#pragma once

#include <string>

namespace mawarin {

// Where ResourcesFolder() finds the folder: beside the running executable, unless a test points
// it elsewhere (FilesSeams.h). Used inside the platform only.
using ResourcesFolderSource = std::string (*)();

// nullptr puts the executable's folder back.
void UseResourcesFolderSource(ResourcesFolderSource source);

}  // namespace mawarin
