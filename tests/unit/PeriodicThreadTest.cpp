/*
 * Drives a PeriodicThread worker one scheduler round at a time against a hand-set clock, with a
 * TriggerLog as its owner that records the clock reading at each ExternalTrigger call. Each test
 * sets the worker's owner, calls Run, then advances time with RoundAt so every trigger can be
 * checked against exact microsecond readings. The tests pin the trigger timing: the first trigger
 * comes strictly more than 15 ms after the loop's first turn, and later ones strictly more than 1
 * ms after the previous. They also cover how StopThread, a missing owner and the release of the
 * owner behave once the worker ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/PeriodicThread.h"
#include "kit/PeriodicTimer.h"
#include "platform/clock/Microseconds.h"
#include "platform/clock/ClockSeams.h"
#include "tests/support/ManualTime.h"

namespace mawarin {
namespace {

// Base reading of the manual clock in microseconds; RoundAt offsets are relative to it.
constexpr double kStart = 5'000'000.0;

// A clock that only records when its worker triggers it.
class TriggerLog : public PeriodicTimer {
 public:
  void ExternalTrigger() override {
    // Stores the manual clock's reading at the moment the worker calls in.
    at.push_back(Microseconds());
    // Optional hook run inside the trigger, so a test can yield while a trigger is still in
    // progress.
    if (during) during();
  }
  std::vector<double> at;
  std::function<void()> during;
};

class PeriodicThreadTest : public testing::Test {
 protected:
  // The worker needs an owner to trigger; without one it ends at its first turn, as
  // WorkerWithoutOwnerEndsAtOnce shows.
  void SetUp() override { worker_->SetOwner(clock_); }
  void TearDown() override { EndAllThreads(); }

  // Sets the manual clock first, so everything the scheduler round runs sees the same reading.
  void RoundAt(double offset_us) {
    time_.Set(kStart + offset_us);
    seams::RunThreadRound();
  }

  test::ManualTime time_{kStart};
  Ref<TriggerLog> clock_ = New<TriggerLog>();
  Ref<PeriodicThread> worker_ = New<PeriodicThread>();
};

TEST_F(PeriodicThreadTest, FirstTriggerComesStrictlyAfterFifteenMilliseconds) {
  worker_->Run();
  // This first round anchors the worker's schedule at offset 0.
  RoundAt(0.0);  // the loop begins here
  // Exactly 15 ms is not enough, because the wait must be strictly exceeded.
  RoundAt(15'000.0);
  EXPECT_TRUE(clock_->at.empty());
  RoundAt(15'000.25);
  EXPECT_EQ(clock_->at, (std::vector<double>{kStart + 15'000.25}));
}

TEST_F(PeriodicThreadTest, LaterTriggersComeStrictlyAfterOneMillisecond) {
  worker_->Run();
  RoundAt(0.0);
  // The trigger at 20 ms re-anchors the schedule there. At 21 ms exactly 1 ms has passed, which is
  // not more than 1 ms, so nothing fires.
  RoundAt(20'000.0);
  RoundAt(21'000.0);
  EXPECT_EQ(clock_->at.size(), 1U);
  RoundAt(21'000.125);
  EXPECT_EQ(clock_->at.size(), 2U);
}

TEST_F(PeriodicThreadTest, ClockSteppingBackTriggersAtOnceAndReanchors) {
  worker_->Run();
  RoundAt(0.0);
  RoundAt(20'000.0);
  // The reading falls from 20 ms to 10 ms. That fires at once and moves the anchor to 10 ms, so 11
  // ms is again exactly 1 ms and does not fire.
  RoundAt(10'000.0);
  EXPECT_EQ(clock_->at, (std::vector<double>{kStart + 20'000.0, kStart + 10'000.0}));
  RoundAt(11'000.0);
  EXPECT_EQ(clock_->at.size(), 2U);
  RoundAt(11'000.5);
  EXPECT_EQ(clock_->at.size(), 3U);
}

TEST_F(PeriodicThreadTest, StopReturnsAtOnceAndATriggerInProgressCompletes) {
  bool trigger_finished = false;
  clock_->during = [&] {
    YieldToNextThread();
    trigger_finished = true;
  };
  worker_->Run();
  RoundAt(0.0);
  // 16 ms is past the 15 ms wait, so the trigger starts and stops at the yield in its hook.
  RoundAt(16'000.0);  // the trigger starts and waits at its yield
  // StopThread only records the request; the worker is still inside its trigger.
  worker_->StopThread();
  EXPECT_FALSE(worker_->HasEnded());
  EXPECT_FALSE(trigger_finished);

  RoundAt(30'000.0);  // the trigger finishes; the pass ends with its yield
  EXPECT_TRUE(trigger_finished);
  EXPECT_FALSE(worker_->HasEnded());

  // A trigger was long overdue at 40 ms, but the stop request is checked first, so the count stays
  // at one.
  RoundAt(40'000.0);  // the next check sees the request, long after a trigger was due
  EXPECT_TRUE(worker_->HasEnded());
  EXPECT_EQ(clock_->at.size(), 1U);
}

TEST_F(PeriodicThreadTest, WorkerWithoutOwnerEndsAtOnce) {
  // Never given an owner through SetOwner.
  auto orphan = New<PeriodicThread>();
  orphan->Run();
  RoundAt(100'000.0);
  EXPECT_TRUE(orphan->HasEnded());
}

TEST_F(PeriodicThreadTest, StopBeforeTheFirstTurnIsHonoured) {
  worker_->Run();
  // The request comes before the worker's first turn, so no trigger ever fires.
  worker_->StopThread();
  RoundAt(100'000.0);
  EXPECT_TRUE(worker_->HasEnded());
  EXPECT_TRUE(clock_->at.empty());
}

TEST_F(PeriodicThreadTest, EndedWorkerLetsGoOfItsClock) {
  // The weak pointer shows when the last strong reference to the clock goes away.
  std::weak_ptr<Object> watch = clock_.Shared();
  worker_->Run();
  RoundAt(0.0);
  worker_->StopThread();
  // After dropping the fixture's reference, only the worker still holds the clock.
  clock_.Clear();
  EXPECT_FALSE(watch.expired());  // the running worker keeps its clock
  // At this turn the worker sees the stop request and ends, which releases the clock.
  RoundAt(1'000.0);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace mawarin
