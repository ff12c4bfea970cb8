/*
 * Tests the cooperative Thread scheduler while time is held by ManualTime. Run only marks a thread
 * started; its body runs in rounds driven by seams::RunThreadRound, and each YieldToNextThread
 * ends that thread's turn for the round. The tests cover start and end, priority order within a
 * round, yields from the main thread, Current, exceptions leaving a body, EndAllThreads unwinding
 * suspended bodies, and repeated Run. TearDown calls EndAllThreads so that threads left suspended,
 * such as endless workers, do not outlive their test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/BaseSeams.h"
#include "platform/clock/ClockSeams.h"
#include "platform/clock/Thread.h"
#include "tests/support/ManualTime.h"

namespace mawarin {
namespace {

// A thread whose body is given by the test.
class ScriptedThread : public Thread {
 public:
  explicit ScriptedThread(std::function<void()> body) : body_(std::move(body)) {}

 protected:
  void Event_Run() override { body_(); }

 private:
  std::function<void()> body_;
};

class ThreadTest : public testing::Test {
 protected:
  test::ManualTime time_;
  void TearDown() override { EndAllThreads(); }
};

TEST_F(ThreadTest, BodyStartsAtTheFirstTurnAndEndsWhenItReturns) {
  std::vector<std::string> log;
  auto thread = New<ScriptedThread>([&] {
    log.push_back("a");
    YieldToNextThread();
    log.push_back("b");
  });
  thread->Run();
  // Run alone executes nothing of the body, yet the thread already counts as started.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(thread->HasStarted());

  seams::RunThreadRound();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  // After the first round the body waits at its yield, so the thread has not ended.
  EXPECT_FALSE(thread->HasEnded());

  seams::RunThreadRound();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(thread->HasEnded());
  EXPECT_EQ(seams::LiveThreadCount(), 0);
}

TEST_F(ThreadTest, HigherPriorityTakesItsTurnFirstInEveryRound) {
  std::string order;
  auto looping = [&order](char name) {
    return [&order, name] {
      for (int i = 0; i < 2; ++i) {
        order += name;
        YieldToNextThread();
      }
    };
  };
  auto low = New<ScriptedThread>(looping('l'));
  auto high = New<ScriptedThread>(looping('h'));
  auto same_as_low = New<ScriptedThread>(looping('s'));
  // Only the high thread's priority is changed; the other two keep the priority they were made
  // with.
  high->SetPriority(10);
  low->Run();
  high->Run();
  same_as_low->Run();
  seams::RunThreadRound();
  seams::RunThreadRound();
  // In each round h goes first, then l and s in the order Run was called. Two rounds of one step
  // each give "hls" twice.
  EXPECT_EQ(order, "hlshls");
}

TEST_F(ThreadTest, YieldOnTheMainThreadGivesTheOthersOneRound) {
  int turns = 0;
  auto worker = New<ScriptedThread>([&] {
    for (;;) {
      ++turns;
      YieldToNextThread();
    }
  });
  worker->Run();
  // Each yield from the main thread runs one round, so the worker counts two turns. Back on the
  // main thread, Current is null.
  YieldToNextThread();
  YieldToNextThread();
  EXPECT_EQ(turns, 2);
  EXPECT_EQ(Thread::Current(), nullptr);
}

TEST_F(ThreadTest, CurrentNamesTheRunningThread) {
  Thread* seen = nullptr;
  auto thread = New<ScriptedThread>([&] { seen = Thread::Current(); });
  thread->Run();
  seams::RunThreadRound();
  EXPECT_EQ(seen, thread.Get());
}

TEST_F(ThreadTest, ExceptionLeavingTheBodyEndsTheThreadAndIsReported) {
  const int reported = seams::ReportedExceptionCount();
  auto thread = New<ScriptedThread>([] {
    Ref<ScriptedThread> empty;
    // Calling through the empty reference throws inside the body. This ends the thread and is
    // reported exactly once.
    empty->Run();
  });
  thread->Run();
  seams::RunThreadRound();
  EXPECT_TRUE(thread->HasEnded());
  EXPECT_EQ(seams::ReportedExceptionCount(), reported + 1);
}

TEST_F(ThreadTest, EndAllThreadsUnwindsSuspendedThreads) {
  struct Flag {
    bool& set;
    // The destructor sets the flag, so unwound turns true only if the suspended body's stack is
    // unwound.
    ~Flag() { set = true; }
  };
  bool unwound = false;
  bool never_started_ran = false;
  auto suspended = New<ScriptedThread>([&] {
    Flag flag{unwound};
    for (;;) YieldToNextThread();
  });
  auto never_started = New<ScriptedThread>([&] { never_started_ran = true; });
  suspended->Run();
  seams::RunThreadRound();
  // This thread is made runnable only after the round, so its body never gets a turn before
  // EndAllThreads.
  never_started->Run();

  EndAllThreads();
  EXPECT_TRUE(unwound);
  EXPECT_FALSE(never_started_ran);
  EXPECT_TRUE(suspended->HasEnded());
  // A thread whose body never ran still counts as ended.
  EXPECT_TRUE(never_started->HasEnded());
  EXPECT_EQ(seams::LiveThreadCount(), 0);
}

TEST_F(ThreadTest, RunningTwiceStartsOnce) {
  int runs = 0;
  auto thread = New<ScriptedThread>([&] { ++runs; });
  thread->Run();
  // A second Run before the round, and another after the thread has ended, start nothing, so runs
  // stays at 1.
  thread->Run();
  seams::RunThreadRound();
  thread->Run();
  seams::RunThreadRound();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace mawarin
