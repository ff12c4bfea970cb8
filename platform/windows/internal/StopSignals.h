#pragma once

#include <memory>

#include "platform/base/internal/UniqueFd.h"

class QSocketNotifier;

namespace mawarin {

// The signals that end a session from outside: SIGTERM (logout, shutdown, systemd), SIGHUP (the
// terminal the program was started from went away) and SIGINT (Ctrl+C there). Once an object of
// this class has been made, they no longer end the program at once, to the end of the process:
// while the object lives, the first one quits the application from the event loop as the Quit
// item does, with its save; later ones, and any that come after the loop (while the program
// tears down), are ignored, so that they never cut that save short nor change how the program
// ends. The signal handler only writes a byte into a pipe that the event loop watches, and starts
// the QuitDeadline. Used inside the platform only; needs the runtime.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Their former handling back and no deadline running, as before the first object; for tests,
  // which raise them in their own process.
  static void StandDown();

 private:
  void Arrived();

  UniqueFd read_end_;
  UniqueFd write_end_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool quitting_ = false;
};

}  // namespace mawarin
