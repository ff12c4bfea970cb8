#include <gtest/gtest.h>

#include <vector>

#include "kit/PeriodicTimer.h"
#include "platform/base/Object.h"
#include "platform/windows/Runtime.h"
#include "platform/clock/Thread.h"

namespace mawarin {
namespace {

// The clock on a real Qt timer and a real fiber worker, driven by the event loop: the order
// and number of actions are checked, never their timing.
TEST(ClockInEventLoop, RunsOnTheTimerThenOnTheWorkerAfterASwitch) {
  auto clock = New<PeriodicTimer>();
  std::vector<bool> on_worker;
  std::vector<std::int32_t> status_seen;
  clock->PeriodicAction.Bind([&](PeriodicTimer& c, std::int32_t) {
    on_worker.push_back(Thread::Current() != nullptr);
    status_seen.push_back(c.RefStatus());
    if (on_worker.size() == 5) {
      c.TimerStop();
      c.SetThreadMode(true);
      c.TimerStart(0);
    } else if (on_worker.size() == 10) {
      c.TimerStop();
      QuitEventLoop();
    }
  });
  clock->Setup(1, 2);
  clock->TimerStart(2);
  RunEventLoop();

  ASSERT_EQ(on_worker.size(), 10U);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(on_worker[i], i >= 5) << i;
    EXPECT_EQ(status_seen[i], i >= 5 ? 2 : 1) << i;
  }
  EXPECT_EQ(clock->RefStatus(), PeriodicTimer::kStopped);
  clock->SetThreadMode(false);
  EndAllThreads();
}

}  // namespace
}  // namespace mawarin
