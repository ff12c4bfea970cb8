#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/windows/Runtime.h"
#include "tests/support/RuntimeFolder.h"

// Every test binary runs inside one offscreen application, so that timers, pictures and
// widgets work without a display.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static, so that it goes also when a test ends the process with exit().
  static const mawarin::test::RuntimeFolder runtime;
  ::testing::InitGoogleTest(&argc, argv);
  mawarin::StartRuntime(argc, argv);
  const int result = RUN_ALL_TESTS();
  mawarin::StopRuntime();
  return result;
}
