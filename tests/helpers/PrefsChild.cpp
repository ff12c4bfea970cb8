// Saves new data through the real preferences store, as the game does when it quits. The crash
// tests run it as a child process and kill it, or make its system calls fail, at each step.
//
//   mawarin_prefs_child <preferences folder> <new data>
//
// Exits 0 when Save returned, 3 when it raised (the exception on standard error).

#include <cstdio>
#include <cstdlib>

#include "kit/ApplPreferences.h"
#include "platform/Exceptions.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <preferences folder> <new data>\n", argv[0]);
    return 64;
  }
  ::setenv("XDG_CONFIG_HOME", argv[1], 1);
  try {
    auto prefs = mawarin::New<mawarin::ApplPreferences>("まわりんの設定", "MWRN");
    prefs->Restore();
    prefs->SetData(argv[2]);
    prefs->Save();
  } catch (const mawarin::PlatformException& e) {
    std::fprintf(stderr, "%s: %s\n", e.Kind(), e.what());
    return 3;
  }
  return 0;
}
