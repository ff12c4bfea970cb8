#pragma once

#include <boost/context/fiber.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Object.h"

class QTimer;

namespace mawarin {

class Thread;

// The fiber of one thread, with what AddressSanitizer must be told at each switch.
class ThreadFiber {
 public:
  boost::context::fiber own;     // the thread's context while it is suspended
  boost::context::fiber caller;  // the scheduler's context while the thread runs
  boost::context::stack_context stack{};
  bool ending = false;
  const void* main_bottom = nullptr;
  std::size_t main_size = 0;
};

// Gives the cooperative threads their turns. While any thread is alive, the event loop gives
// them a round at each of its passes, unless rounds are given by hand (ClockSeams.h). Used inside
// the platform only.
class ThreadScheduler {
 public:
  static ThreadScheduler& Get();

  ~ThreadScheduler();

  Thread* Current() const { return current_; }

  void Start(Thread& thread);
  // Every started thread that has not ended gets one turn, higher Priority first.
  void RunRound();
  void YieldCurrent();
  // Ends every thread still alive, unwinding its stack.
  void EndAll();
  // True: the event loop gives no rounds; whoever set it gives them with RunRound.
  void SetManual(bool manual);
  int LiveCount() const { return static_cast<int>(alive_.size()); }

 private:
  ThreadScheduler();

  static boost::context::fiber Body(Thread& thread, boost::context::fiber&& caller);
  void Resume(Thread& thread);
  void DropEnded();
  void UpdatePump();

  std::vector<std::shared_ptr<Object>> alive_;  // started and not ended; they keep themselves
  Thread* current_ = nullptr;
  bool in_round_ = false;
  bool manual_ = false;
  std::uint64_t start_counter_ = 0;
  std::unique_ptr<QTimer> pump_;
};

}  // namespace mawarin
