#pragma once

#include <chrono>

namespace mawarin {

// How long a stop signal gives the program to end: one that has not ended by then ends with one
// line on stderr and status 1, as it would have without the handler. A thread of its own ends
// it, through _exit: the kernel honours that also for a thread that waits, killably, on a
// filesystem that stopped answering (a FUSE or network home), where no signal handler of the
// program would ever run. Used inside the platform only.
class QuitDeadline {
 public:
  static constexpr std::chrono::milliseconds kLength{10'000};

  // Makes the deadline's timer and its watcher for this process; does nothing when they are
  // there. A forked child gets its own.
  static void Prepare();
  // Starts the countdown unless it runs already. Safe inside a signal handler.
  static void StartFromSignal();
  static void Cancel();
  static bool Running();
  // For tests: the length of the next countdown.
  static void SetLength(std::chrono::milliseconds length);
};

}  // namespace mawarin
