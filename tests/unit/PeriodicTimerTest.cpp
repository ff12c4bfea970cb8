/*
 * Exercises PeriodicTimer through a ProbeClock on a hand-set clock, either polling it directly
 * with PollFromTimer or letting a PeriodicThread worker poll it in thread mode. SetUp binds
 * PeriodicAction to record the load figure, the reading and a log entry, then runs the optional
 * in_action_ hook. That hook lets a test stretch the action's duration, call TimerSync or
 * TimerStop, or throw from inside it. The tests check the parameter clamping in TimerStart, the
 * skipping of the first intervals and catching up one action per poll. They also check the load
 * figure and the resynchronisation after overload, and the handover between timer and worker polls
 * so two ticks never overlap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "kit/PeriodicThread.h"
#include "kit/PeriodicTimer.h"
#include "platform/clock/Microseconds.h"
#include "platform/base/BaseSeams.h"
#include "platform/clock/ClockSeams.h"
#include "platform/clock/Thread.h"
#include "tests/support/ManualTime.h"
#include "tests/support/ProbeClock.h"

namespace mawarin {
namespace {

using test::ProbeClock;

constexpr double kStart = 1'000'000.0;
// One interval of 32 ms, matching StartGameClock's Setup(8, 32).
constexpr double kTick = 32'000.0;

class PeriodicTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The entries are recorded before in_action_ runs, so times_ holds each action's start, before
    // any time the hook adds.
    clock_->PeriodicAction.Bind([this](PeriodicTimer&, std::int32_t load) {
      loads_.push_back(load);
      times_.push_back(Microseconds());
      log_.push_back("action");
      if (in_action_) in_action_();
    });
  }
  void TearDown() override {
    clock_->Close();
    EndAllThreads();
  }

  // Period 8 and interval 32; the skip count goes to TimerStart.
  void StartGameClock(std::int32_t skip) {
    clock_->Setup(8, 32);
    clock_->TimerStart(skip);
  }
  void PollAt(double offset_us) {
    time_.Set(kStart + offset_us);
    clock_->PollFromTimer();
  }

  test::ManualTime time_{kStart};
  Ref<ProbeClock> clock_ = New<ProbeClock>();
  std::vector<std::int32_t> loads_;
  std::vector<double> times_;
  std::vector<std::string> log_;
  std::function<void()> in_action_;
};

TEST_F(PeriodicTimerTest, SkipsTheFirstThreeDueIntervalsThenActsWithLoadZero) {
  StartGameClock(3);
  // Polls at 8, 16 … 128 ms. The polls past 32, 64 and 96 ms are swallowed. The poll at 128 ms
  // only equals the next point (96 + 32), and a poll must lie strictly past the point to act.
  for (int poll = 1; poll <= 16; ++poll) PollAt(poll * 8000.0);
  EXPECT_TRUE(loads_.empty());
  EXPECT_EQ(clock_->LastTime, kStart + 3 * kTick);  // the swallowed intervals kept the schedule

  PollAt(17 * 8000.0);  // the first poll more than 128 ms after the start
  ASSERT_EQ(loads_.size(), 1U);
  EXPECT_EQ(loads_[0], 0);
  EXPECT_EQ(times_[0], kStart + 136'000.0);
}

TEST_F(PeriodicTimerTest, SkipOfZeroOrLessSwallowsNothing) {
  for (std::int32_t skip : {0, -2}) {
    // Stopping first matters, because TimerStart is ignored while the clock is already running.
    clock_->TimerStop();
    time_.Set(kStart);
    loads_.clear();
    StartGameClock(skip);
    PollAt(kTick + 1);
    EXPECT_EQ(loads_.size(), 1U) << "skip " << skip;
  }
}

TEST_F(PeriodicTimerTest, StartCorrectsPeriodAndInterval) {
  struct Row {
    std::int32_t period, interval;
    bool low_load;
    std::int32_t want_period, want_interval, want_timer_period;
  };
  // Period and interval are raised to at least 1, and the period is capped at the interval (50
  // becomes 32). Low-load mode makes the timer's own period equal the interval.
  const Row rows[] = {
      {0, 0, false, 1, 1, 1},     {-3, -7, false, 1, 1, 1}, {50, 32, false, 32, 32, 32},
      {8, 32, false, 8, 32, 8},   {8, 32, true, 8, 32, 32}, {0, 10, true, 1, 10, 10},
  };
  for (const Row& row : rows) {
    auto clock = New<ProbeClock>();
    clock->Setup(row.period, row.interval);
    clock->SetLowLoadMode(row.low_load);
    clock->TimerStart(0);
    EXPECT_EQ(clock->ItsPeriod, row.want_period) << row.period << "," << row.interval;
    EXPECT_EQ(clock->ItsInterval, row.want_interval) << row.period << "," << row.interval;
    EXPECT_EQ(clock->Period(), row.want_timer_period) << row.period << "," << row.interval;
    EXPECT_EQ(clock->Mode(), Timer::kModeMultiple);
    clock->TimerStop();
    EXPECT_EQ(clock->Mode(), Timer::kModeOff);
  }
}

TEST_F(PeriodicTimerTest, CallsOutsideTheirStatusesAreIgnored) {
  int starts = 0, stops = 0;
  clock_->PeriodicStart.Bind([&](PeriodicTimer&) { ++starts; });
  clock_->PeriodicStop.Bind([&](PeriodicTimer&) { ++stops; });

  // Both calls are ignored while stopped: no flag is set and no stop handler runs.
  clock_->TimerStop();  // stopped: no PeriodicStop
  clock_->TimerSync();  // stopped: no effect
  EXPECT_FALSE(clock_->ForceSyncFlag);
  EXPECT_EQ(stops, 0);

  StartGameClock(0);
  EXPECT_EQ(clock_->RefStatus(), PeriodicTimer::kRunningOnTimer);
  // While running, Setup, SetLowLoadMode, SetThreadMode and the second TimerStart change nothing:
  // the values stay 8 and 32, no worker is made and the start handler has run only once.
  clock_->Setup(1, 1);
  clock_->SetLowLoadMode(true);
  clock_->SetThreadMode(true);
  clock_->TimerStart(0);
  EXPECT_EQ(clock_->ItsPeriod, 8);
  EXPECT_EQ(clock_->ItsInterval, 32);
  EXPECT_EQ(clock_->Period(), 8);
  EXPECT_FALSE(clock_->RefThreadMode());
  EXPECT_TRUE(clock_->ItsPeriodicThread.IsNil());
  EXPECT_EQ(starts, 1);

  const std::int32_t polls = clock_->ActionCounter;
  clock_->ExternalTrigger();  // only polls in thread mode
  EXPECT_EQ(clock_->ActionCounter, polls);

  clock_->TimerStop();
  // The second stop finds the clock already stopped, so the handler count stays at one.
  clock_->TimerStop();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(clock_->RefStatus(), PeriodicTimer::kStopped);
}

TEST_F(PeriodicTimerTest, LatePollCatchesUpOneActionPerPoll) {
  StartGameClock(0);
  // Three intervals are due, but each poll runs one action and moves LastTime on by a single 32 ms
  // step.
  PollAt(3 * kTick + 1);
  EXPECT_EQ(loads_.size(), 1U);
  PollAt(3 * kTick + 2);
  PollAt(3 * kTick + 3);
  EXPECT_EQ(loads_.size(), 3U);
  PollAt(3 * kTick + 4);  // caught up: the schedule point is now 96 ms
  EXPECT_EQ(loads_.size(), 3U);
  EXPECT_EQ(clock_->LastTime, kStart + 3 * kTick);
  PollAt(4 * kTick + 1);
  EXPECT_EQ(loads_.size(), 4U);
}

TEST_F(PeriodicTimerTest, ResynchronisesOnlyAfterMoreThanFiveIntervalsWithTheNextFigureNegated) {
  struct Row {
    // Overload means the action ends more than five intervals (160 ms) past its schedule point,
    // measured less 1 µs. 160 ms gives 499 and is not an overload; 161 ms gives 503, which is.
    double handler_ends_after_schedule_us;
    bool resync;
    std::int32_t next_figure;
  };
  const Row rows[] = {
      {160'000.0, false, 499},  // (160000 - 1) / 320 = 499.99
      {161'000.0, true, -503},  // (161000 - 1) / 320 = 503.1
  };
  for (const Row& row : rows) {
    clock_->TimerStop();
    time_.Set(kStart);
    loads_.clear();
    StartGameClock(0);
    // Sets an absolute end time for the action, measured from the schedule point at kStart +
    // kTick.
    in_action_ = [&] { time_.Set(kStart + kTick + row.handler_ends_after_schedule_us); };
    PollAt(kTick + 1);
    in_action_ = nullptr;
    EXPECT_EQ(clock_->ItsLoadStatus, row.resync);
    const double after = kStart + kTick + row.handler_ends_after_schedule_us;
    // On overload the schedule is re-anchored to the action's end; otherwise LastTime stays on the
    // grid point.
    EXPECT_EQ(clock_->LastTime, row.resync ? after : kStart + kTick);

    // Without a resync, a poll just after the action's end is already past the next point, since
    // that end is at least 160 ms late.
    time_.Set(row.resync ? after + kTick + 1 : after + 1);
    clock_->PollFromTimer();
    ASSERT_EQ(loads_.size(), 2U);
    EXPECT_EQ(loads_[1], row.next_figure);
  }
}

TEST_F(PeriodicTimerTest, LoadFigureIsTheHandlerTimeInPercentOfTheInterval) {
  struct Row {
    double handler_us;
    std::int32_t figure;
  };
  for (const Row& row : {Row{8000.0, 25}, Row{7990.0, 24}, Row{0.0, 0}, Row{40000.0, 125}}) {
    clock_->TimerStop();
    time_.Set(kStart);
    loads_.clear();
    StartGameClock(0);
    // The figure is the time from the schedule point to the action's end, less 1 µs, divided by
    // 320 and truncated. For 7990, the poll at +1 gives 7991 - 1 = 7990, and 7990 / 320 = 24.97,
    // which truncates to 24.
    in_action_ = [&] { time_.Advance(row.handler_us); };
    PollAt(kTick + 1);
    EXPECT_EQ(clock_->ItsLoadRate, row.figure) << row.handler_us;
  }
}

TEST_F(PeriodicTimerTest, FrozenClockActsOnTheFifthPoll) {
  StartGameClock(0);  // the clock stands still at the start point
  // With the clock frozen, each poll counts one 8 ms period toward the 32 ms interval.
  for (int poll = 1; poll <= 4; ++poll) clock_->PollFromTimer();
  EXPECT_TRUE(loads_.empty());  // 8 x 4 = 32 does not exceed 32
  clock_->PollFromTimer();      // 8 x 5 = 40 does
  EXPECT_EQ(loads_.size(), 1U);
  // The poll count starts again from zero after the action runs.
  EXPECT_EQ(clock_->ActionCounter, 0);

  // The reading going backwards also counts polls; the fifth poll acts and anchors the schedule at
  // the current reading.
  time_.Advance(-5000.0);  // stepping back counts polls as well
  for (int poll = 1; poll <= 5; ++poll) clock_->PollFromTimer();
  EXPECT_EQ(loads_.size(), 2U);
  EXPECT_EQ(clock_->LastTime, kStart - 5000.0);
}

TEST_F(PeriodicTimerTest, TimerSyncReanchorsOnlyFromInsideTheHandler) {
  StartGameClock(0);
  // This sync is cleared by the next poll, so only the sync made inside the handler re-anchors the
  // schedule to the action's end.
  clock_->TimerSync();  // outside a handler: the next poll clears it
  in_action_ = [&] {
    time_.Advance(5000.0);
    clock_->TimerSync();
  };
  PollAt(kTick + 1);
  EXPECT_EQ(clock_->LastTime, kStart + kTick + 1 + 5000.0);

  in_action_ = nullptr;
  PollAt(2 * kTick + 5001 + 1);
  // Another sync outside a handler: the next action still advances LastTime by exactly one tick,
  // from 2 * kTick + 5001.
  clock_->TimerSync();
  PollAt(3 * kTick + 5001 + 1);
  EXPECT_EQ(loads_.size(), 3U);
  EXPECT_EQ(clock_->LastTime, kStart + 3 * kTick + 5001);
}

TEST_F(PeriodicTimerTest, AfterTheScheduleStartsOverTheTimerPollsJustAfterItsNewPoints) {
  // The Timer delivers each poll a little after its grid point, as the event loop does.
  constexpr double kDelivery = 300.0;
  const auto poll_on_the_grid = [&] {
    // NextTimerPoint gives the timer's next grid point; each poll lands 300 µs after it.
    const std::optional<double> next = seams::NextTimerPoint(*clock_);
    ASSERT_TRUE(next.has_value());
    time_.Set(*next + kDelivery);
    clock_->PollFromTimer();
  };
  struct Row {
    const char* what;
    double handler_us;  // how long the action that makes the schedule start over takes
    bool by_sync;       // TimerSync from the handler rather than an overload
  };
  const Row rows[] = {
      {"a 170 ms stall", 170'000.0, false},
      {"a 173.9 ms stall", 173'900.0, false},
      {"a 201.3 ms stall", 201'300.0, false},
      {"TimerSync after 5.5 ms", 5'500.0, true},
      {"TimerSync after 2.1 ms", 2'100.0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    clock_->TimerStop();
    time_.Set(kStart);
    times_.clear();
    StartGameClock(0);
    for (int poll = 0; poll < 12; ++poll) poll_on_the_grid();  // three actions on the first schedule
    ASSERT_EQ(times_.size(), 3U);

    in_action_ = [&] {
      time_.Advance(row.handler_us);
      if (row.by_sync) clock_->TimerSync();
    };
    while (times_.size() == 3) poll_on_the_grid();
    in_action_ = nullptr;
    const double new_start = clock_->LastTime;
    ASSERT_EQ(new_start, times_.back() + row.handler_us);  // started over where the action ended

    // Collects ten more actions on the restarted schedule.
    for (int poll = 0; poll < 100 && times_.size() < 14; ++poll) poll_on_the_grid();
    ASSERT_EQ(times_.size(), 14U);
    for (std::size_t i = 4; i < times_.size(); ++i) {
      const double point = new_start + static_cast<double>(i - 3) * kTick;
      // Each later action must fall within 300 µs after its point on the new grid. That shows the
      // timer's polling grid restarted at new_start.
      EXPECT_GT(times_[i], point);
      EXPECT_LE(times_[i], point + kDelivery) << "action " << i;
    }
  }
}

TEST_F(PeriodicTimerTest, StopInsideTheHandlerKeepsTheLastFigureForTheNextStart) {
  clock_->PeriodicStop.Bind([this](PeriodicTimer&) { log_.push_back("stop"); });
  StartGameClock(0);
  in_action_ = [&] {
    time_.Advance(8000.0);
    // The stop handler runs before TimerStop returns, as the order of the log entries shows.
    clock_->TimerStop();
    log_.push_back("after stop");
  };
  PollAt(kTick + 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"action", "stop", "after stop"}));
  EXPECT_EQ(clock_->RefStatus(), PeriodicTimer::kStopped);
  // The figure is still computed for the stopping action: (8001 - 1) / 320 = 25.
  EXPECT_EQ(clock_->ItsLoadRate, 25);

  in_action_ = nullptr;
  time_.Set(kStart);
  StartGameClock(0);
  PollAt(kTick + 1);
  ASSERT_EQ(loads_.size(), 2U);
  // The first action after the restart reports the figure kept from before the stop.
  EXPECT_EQ(loads_[1], 25);
}

TEST_F(PeriodicTimerTest, StartAndStopHandlersSeeStatusNineAndCannotRestartOrStop) {
  std::vector<std::int32_t> seen;
  clock_->PeriodicStart.Bind([&](PeriodicTimer& c) {
    seen.push_back(c.RefStatus());
    c.TimerStart(0);
    c.TimerStop();
    // Status 9 marks a handler in progress, and the TimerStart, TimerStop and Setup calls made
    // from it are ignored.
    c.Setup(1, 1);
  });
  clock_->PeriodicStop.Bind([&](PeriodicTimer& c) {
    seen.push_back(c.RefStatus());
    c.TimerStart(0);
    c.TimerStop();
  });
  StartGameClock(0);
  EXPECT_EQ(clock_->RefStatus(), PeriodicTimer::kRunningOnTimer);
  EXPECT_EQ(clock_->ItsInterval, 32);
  clock_->TimerStop();
  EXPECT_EQ(clock_->RefStatus(), PeriodicTimer::kStopped);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{9, 9}));
}

TEST_F(PeriodicTimerTest, HandlerExceptionEndsThePollBeforeItsBookkeeping) {
  const int reported = seams::ReportedExceptionCount();
  StartGameClock(0);
  // The thrown exception is reported and ends the poll before LastTime moves on.
  in_action_ = [] { throw NilObjectException(); };
  PollAt(kTick + 1);
  EXPECT_EQ(seams::ReportedExceptionCount(), reported + 1);
  EXPECT_EQ(clock_->LastTime, kStart);  // the schedule did not move on

  in_action_ = nullptr;
  // The next poll serves the same due point and then advances the schedule.
  PollAt(kTick + 2);
  EXPECT_EQ(loads_.size(), 2U);
  EXPECT_EQ(clock_->LastTime, kStart + kTick);
}

// The schedule's products are 32-bit: an interval of 500 s makes the overload bound
// 500000 x 5000, which wraps negative, so every action counts as an overload.
TEST_F(PeriodicTimerTest, OverloadBoundIsA32BitProduct) {
  clock_->Setup(8, 500'000);
  clock_->TimerStart(0);
  // Polls just past the first due point, 500 s after the start.
  PollAt(500'000'000.0 + 1);
  ASSERT_EQ(loads_.size(), 1U);
  EXPECT_TRUE(clock_->ItsLoadStatus);
}

TEST_F(PeriodicTimerTest, ThreadModeMakesAPriorityTenWorkerThatPollsAboutEveryMillisecond) {
  clock_->Setup(8, 32);
  // The worker is made here with priority 10, before TimerStart; in thread mode the Timer itself
  // stays off.
  clock_->SetThreadMode(true);
  ASSERT_FALSE(clock_->ItsPeriodicThread.IsNil());
  EXPECT_EQ(clock_->ItsPeriodicThread->Priority(), 10);
  clock_->TimerStart(0);
  EXPECT_EQ(clock_->RefStatus(), PeriodicTimer::kRunningOnThread);
  EXPECT_EQ(clock_->Mode(), Timer::kModeOff);
  EXPECT_EQ(clock_->Period(), 8);

  std::vector<bool> on_worker;
  // Records whether each action runs on the worker thread.
  in_action_ = [&] { on_worker.push_back(Thread::Current() == clock_->ItsPeriodicThread.Get()); };
  for (int ms = 0; ms <= 100; ++ms) {
    time_.Set(kStart + ms * 1000.0 + 0.5);
    seams::RunThreadRound();
  }
  // On a grid of whole milliseconds the worker triggers at every second reading (a trigger
  // needs strictly more than 1 ms), from 16.5 ms on: the actions fall at 32.5, 64.5 and 96.5 ms.
  EXPECT_EQ(times_, (std::vector<double>{kStart + 32'000.5, kStart + 64'000.5, kStart + 96'000.5}));
  EXPECT_EQ(on_worker, (std::vector<bool>{true, true, true}));

  Ref<PeriodicThread> worker = clock_->ItsPeriodicThread;
  // TimerStop only asks the worker to stop.
  clock_->TimerStop();
  EXPECT_FALSE(worker->HasEnded());  // it ends at its next turn
  seams::RunThreadRound();
  EXPECT_TRUE(worker->HasEnded());

  // Leaving thread mode drops the ended worker.
  clock_->SetThreadMode(false);
  EXPECT_TRUE(clock_->ItsPeriodicThread.IsNil());
}

TEST_F(PeriodicTimerTest, RestartInThreadModeGetsAFreshWorker) {
  clock_->Setup(8, 32);
  clock_->SetThreadMode(true);
  clock_->TimerStart(0);
  // Keeps the first worker alive so the comparison after the restart is meaningful.
  Ref<PeriodicThread> first = clock_->ItsPeriodicThread;
  clock_->TimerStop();
  clock_->TimerStart(0);
  EXPECT_NE(clock_->ItsPeriodicThread, first);
  EXPECT_TRUE(clock_->ItsPeriodicThread->HasStarted());
}

// After a switch of mode made while a tick on the other thread waits at a yield, the new
// mode's polls are held off until that tick has finished, so two ticks never overlap.
TEST_F(PeriodicTimerTest, PollWaitsForASuspendedPollOfTheWorker) {
  clock_->PeriodicAction.Bind([this](PeriodicTimer&, std::int32_t) {
    // Numbers each action from the log's length, since each action adds two entries.
    const int n = static_cast<int>(log_.size()) / 2 + 1;
    log_.push_back("begin " + std::to_string(n));
    YieldToNextThread();
    log_.push_back("end " + std::to_string(n));
  });
  clock_->Setup(8, 32);
  clock_->SetThreadMode(true);
  clock_->TimerStart(0);
  seams::RunThreadRound();
  time_.Set(kStart + kTick + 1);
  seams::RunThreadRound();  // the worker's tick begins and yields
  ASSERT_EQ(log_, (std::vector<std::string>{"begin 1"}));

  // Switches back to timer mode while the worker's tick is still waiting at its yield.
  clock_->TimerStop();
  clock_->SetThreadMode(false);
  clock_->TimerStart(0);
  time_.Advance(2 * kTick);
  clock_->PollFromTimer();  // held off
  EXPECT_EQ(log_, (std::vector<std::string>{"begin 1"}));

  seams::RunThreadRound();  // the worker's tick finishes, then the worker ends
  clock_->PollFromTimer();  // now the timer's tick runs; its yield gives the others a round
  EXPECT_EQ(log_, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "end 2"}));
}

TEST_F(PeriodicTimerTest, WorkerPollWaitsForASuspendedPollOfTheMainThread) {
  bool switched = false;
  clock_->PeriodicAction.Bind([&](PeriodicTimer& c, std::int32_t) {
    // The main thread has no Thread object, so Current is null there.
    log_.push_back(Thread::Current() == nullptr ? "main" : "worker");
    if (switched) return;
    switched = true;
    c.TimerStop();
    // The first action switches to thread mode from inside its own handler, then yields three
    // times, moving the clock 16 ms each time, so the worker triggers while this poll is still
    // unfinished.
    c.SetThreadMode(true);
    c.TimerStart(0);
    time_.Advance(2 * kTick);
    for (int round = 0; round < 3; ++round) {
      YieldToNextThread();  // the worker starts and triggers, but its poll is held off
      time_.Advance(16'000.0);
    }
  });
  StartGameClock(0);
  PollAt(kTick + 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"main"}));
  time_.Advance(2000.0);
  // Once the main thread's poll has finished, the worker's held-off poll runs its action.
  seams::RunThreadRound();
  EXPECT_EQ(log_, (std::vector<std::string>{"main", "worker"}));
}

TEST_F(PeriodicTimerTest, VersionInfoIsADateAndARevision) {
  // Both VersionInfo strings must be four, two and two digits joined by hyphens, then a comma and
  // more digits.
  EXPECT_TRUE(std::regex_match(clock_->VersionInfo(), std::regex(R"(\d{4}-\d{2}-\d{2},\d+)")));
  EXPECT_TRUE(std::regex_match(New<PeriodicThread>()->VersionInfo(), std::regex(R"(\d{4}-\d{2}-\d{2},\d+)")));
}

}  // namespace
}  // namespace mawarin
