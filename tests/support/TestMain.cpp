#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/windows/Runtime.h"

// Every test binary runs inside one offscreen application, so that timers, pictures and
// widgets work without a display.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (getenv("XDG_RUNTIME_DIR") == nullptr) {
    static char runtime_dir[] = "/tmp/mawarin-test-runtime-XXXXXX";
    if (mkdtemp(runtime_dir) != nullptr) setenv("XDG_RUNTIME_DIR", runtime_dir, 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  mawarin::StartRuntime(argc, argv);
  const int result = RUN_ALL_TESTS();
  mawarin::StopRuntime();
  return result;
}
