#pragma once

#include <memory>

#include "platform/base/internal/UniqueFd.h"

class QSocketNotifier;

namespace mawarin {

// The signals that end a session from outside: SIGTERM (logout, shutdown, systemd), SIGHUP (the
// terminal the program was started from went away) and SIGINT (Ctrl+C there). While an object of
// this class lives, they no longer end the program at once: the first one quits the application
// from the event loop as the Quit item does, with its save, and later ones are ignored, so that
// they never cut that save short. The signal handler only writes a byte into a pipe that the
// event loop watches, and sets a deadline (SIGALRM): a program that has not ended ten seconds
// after the first signal, its main thread held up somewhere, ends then with a line on stderr.
// Used inside the platform only; needs the runtime.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void Arrived();
  static void CancelDeadline();

  UniqueFd read_end_;
  UniqueFd write_end_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool quitting_ = false;
};

}  // namespace mawarin
