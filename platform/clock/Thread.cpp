/*
 * Thread's public calls are thin fronts on the single ThreadScheduler, which owns the fibers, the
 * turns and the ending of threads.
 */
#include "platform/clock/Thread.h"

#include "platform/clock/internal/ThreadScheduler.h"

namespace mawarin {

Thread::Thread() = default;

Thread::~Thread() = default;

void Thread::Run() {
  // A second Run does nothing, so a thread never gets two fibers.
  if (started_) return;
  started_ = true;
  ThreadScheduler::Get().Start(*this);
}

Thread* Thread::Current() { return ThreadScheduler::Get().Current(); }

void YieldToNextThread() {
  ThreadScheduler& scheduler = ThreadScheduler::Get();
  // The main thread has no fiber to suspend, so it runs one round instead.
  if (scheduler.Current() == nullptr) {
    scheduler.RunRound();
  } else {
    scheduler.YieldCurrent();
  }
}

void EndAllThreads() { ThreadScheduler::Get().EndAll(); }

}  // namespace mawarin
