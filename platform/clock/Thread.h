#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace mawarin {

class ThreadFiber;

// A cooperative thread: a fiber on the GUI thread. A switch happens only at a yield, so no lock
// is ever needed. Run starts the thread; its body, Event_Run, begins at the thread's first turn
// and the thread ends when the body returns.
//
// Turns: while any thread is alive, the event loop runs rounds; in a round every started thread
// that has not ended gets one turn, higher Priority first (equal priorities in the order in which
// they were started). A turn lasts until the thread yields or ends.
class Thread : public Object {
 public:
  static constexpr int kDefaultPriority = 5;

  Thread();
  ~Thread() override;

  void Run();
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  bool HasStarted() const { return started_; }
  bool HasEnded() const { return ended_; }

  // The thread whose code is running now; nullptr on the main thread.
  static Thread* Current();

 protected:
  virtual void Event_Run() {}

 private:
  friend class ThreadFiber;
  friend class ThreadScheduler;

  int priority_ = kDefaultPriority;
  bool started_ = false;
  bool ended_ = false;
  std::uint64_t start_order_ = 0;
  std::unique_ptr<ThreadFiber> fiber_;
};

// Hands the processor to the other cooperative threads. Inside a thread it returns at the
// thread's next turn; on the main thread it gives the other threads one round and returns.
void YieldToNextThread();

// Ends every thread that is still alive, unwinding its stack; used when the program ends.
void EndAllThreads();

}  // namespace mawarin
