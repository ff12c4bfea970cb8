#pragma once

#include <string>

namespace mawarin {

// The application's resources folder: "Resources" beside the folder of the running executable
// (its real path, links resolved). Empty when there is no such folder. Looked up at each call.
// Tests may point it elsewhere (FilesSeams.h).
std::string ResourcesFolder();

}  // namespace mawarin
