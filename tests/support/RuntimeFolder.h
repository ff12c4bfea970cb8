#pragma once

#include <cstdlib>
#include <optional>

#include "harness/TempFolder.h"

namespace mawarin::test {

// A private runtime folder (XDG_RUNTIME_DIR) for this process and the programs it starts, where
// the environment names none, as a desktop session always does: without one, Qt and the audio
// client each make a folder of their own in the temporary folder and leave it there. The folder
// and the variable go at the end.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr) return;
    folder_.emplace("mawarin-runtime");  // private to the user, as a session's is
    ::setenv("XDG_RUNTIME_DIR", folder_->Path().c_str(), 1);
  }
  ~RuntimeFolder() {
    if (folder_) ::unsetenv("XDG_RUNTIME_DIR");
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

 private:
  std::optional<harness::TempFolder> folder_;
};

}  // namespace mawarin::test
