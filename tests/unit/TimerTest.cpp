#include <gtest/gtest.h>

#include <optional>

#include "platform/clock/ClockSeams.h"
#include "platform/clock/Timer.h"
#include "tests/support/ManualTime.h"

namespace mawarin {
namespace {

constexpr double kStart = 1'000'000.0;

// A timer that repeats every 10 ms, switched on at kStart: its grid points are kStart + k × 10 ms.
class RepeatingTimerTest : public testing::Test {
 protected:
  RepeatingTimerTest() {
    timer_->SetPeriod(10);
    timer_->SetMode(Timer::kModeMultiple);
  }
  ~RepeatingTimerTest() override { timer_->Close(); }

  // The timeout comes at that many microseconds after kStart.
  void DeliverAt(double offset_us) {
    time_.Set(kStart + offset_us);
    seams::FireTimer(*timer_);
  }

  test::ManualTime time_{kStart};
  Ref<Timer> timer_ = New<Timer>();
};

// A wait that ends before its grid point makes the timer fire early, and a poll of a schedule kept
// on that grid then finds its point not yet come.
TEST_F(RepeatingTimerTest, EachWaitReachesTheNextGridPointRoundedUpToWholeMilliseconds) {
  EXPECT_EQ(seams::RequestedWait(*timer_), 10);
  struct Case {
    double delivered_us;  // after kStart
    int wait_ms;
  };
  const Case cases[] = {
      {10'000.0, 10},  // on time: a whole period
      {20'300.0, 10},  // 9.7 ms to go
      {30'999.0, 10},  // 9.001 ms to go
      {41'000.0, 9},   // exactly 9 ms to go
      {59'999.5, 1},   // half a microsecond before a point: the point just ahead, not the one after
      {75'000.0, 5},   // a late delivery keeps the grid: 5 ms to the point at 80 ms
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delivered_us);
    DeliverAt(c.delivered_us);
    EXPECT_EQ(seams::RequestedWait(*timer_), c.wait_ms);
  }
}

// AlignGrid moves the grid of the wait already running too, not only of the ones after it: the
// next timeout comes at the first point of the new grid.
TEST_F(RepeatingTimerTest, AligningTheGridRestartsTheRunningWaitTowardsTheNewGrid) {
  struct Case {
    const char* what;
    double now_us;     // after kStart, when the grid moves
    double anchor_us;  // after kStart, the point the new grid passes through
    double next_us;    // after kStart, the new grid's next point
    int wait_ms;
  };
  const Case cases[] = {
      {"to a point ahead", 2'000.0, 5'000.0, 5'000.0, 3},
      {"to a point behind", 2'000.0, -1'500.0, 8'500.0, 7},
      {"to now", 4'000.0, 4'000.0, 14'000.0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    timer_->SetMode(Timer::kModeMultiple);
    time_.Set(kStart + c.now_us);
    timer_->AlignGrid(kStart + c.anchor_us);
    EXPECT_EQ(seams::RequestedWait(*timer_), c.wait_ms);
    EXPECT_EQ(seams::NextTimerPoint(*timer_), kStart + c.next_us);
  }
}

TEST(TimerTest, AligningTheGridOfATimerThatFiresOnceChangesNothing) {
  test::ManualTime time{kStart};
  Ref<Timer> timer = New<Timer>();
  timer->SetPeriod(10);
  timer->SetMode(Timer::kModeSingle);
  time.Set(kStart + 2'000.0);
  timer->AlignGrid(kStart + 5'000.0);
  EXPECT_EQ(seams::RequestedWait(*timer), 10);
  EXPECT_EQ(seams::NextTimerPoint(*timer), std::nullopt);
  timer->Close();
}

}  // namespace
}  // namespace mawarin
