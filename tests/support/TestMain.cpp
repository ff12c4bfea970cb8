#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/windows/Runtime.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/support/RuntimeFolder.h"

namespace {

// The stop signals stay caught, and the deadline that one of them starts keeps running, to the
// end of the process: in a run of many tests, that of one test must not end a later one.
class StopSignalsStandDown : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { mawarin::seams::StandDownStopSignals(); }
};

}  // namespace

// Every test binary runs inside one offscreen application, so that timers, pictures and
// widgets work without a display.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static, so that it goes also when a test ends the process with exit().
  static const mawarin::test::RuntimeFolder runtime;
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new StopSignalsStandDown);
  mawarin::StartRuntime(argc, argv);
  const int result = RUN_ALL_TESTS();
  mawarin::StopRuntime();
  return result;
}
