// Saves new data through the real preferences store, as the game does when it quits. The crash
// tests run it as a child process and kill it, or make its system calls fail, at each step.
//
//   mawarin_prefs_child <preferences folder> <new data> [options]
//     --name-seed N   draws the unguessable shadow names from a sequence seeded with N
//     --hold          between reading and saving, writes "holding" on standard output and
//                     reads standard input to its end, so that a test can let many children
//                     save at the same moment
//
// Exits 0 when Save returned, 3 when it raised (the exception on standard error).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/GameSettings.h"
#include "kit/ApplPreferences.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FilesSeams.h"

int main(int argc, char** argv) {
  bool hold = false;
  int bad = argc < 3;
  for (int i = 3; i < argc && !bad; ++i) {
    if (std::strcmp(argv[i], "--hold") == 0) {
      hold = true;
    } else if (std::strcmp(argv[i], "--name-seed") == 0 && i + 1 < argc) {
      mawarin::seams::SeedUnguessableNames(std::strtoull(argv[++i], nullptr, 10));
    } else {
      bad = 1;
    }
  }
  if (bad) {
    std::fprintf(stderr, "usage: %s <preferences folder> <new data> [--name-seed N] [--hold]\n", argv[0]);
    return 64;
  }
  ::setenv("XDG_CONFIG_HOME", argv[1], 1);
  try {
    auto prefs = mawarin::New<mawarin::ApplPreferences>(mawarin::game_settings::kFileName,
                                                         mawarin::game_settings::kCreator);
    prefs->Restore();
    if (hold) {
      std::puts("holding");
      std::fflush(stdout);
      while (std::fgetc(stdin) != EOF) {
      }
    }
    prefs->SetData(argv[2]);
    prefs->Save();
  } catch (const mawarin::PlatformException& e) {
    std::fprintf(stderr, "%s: %s\n", e.Kind(), e.what());
    return 3;
  }
  return 0;
}
