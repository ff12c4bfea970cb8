#pragma once

// Inside the platform only: the running of Qt's event loop, below the runtime that starts it.

namespace mawarin {

class EventLoop {
 public:
  // Runs the loop until Quit; returns its exit code.
  static int Run();
  // Does nothing while the loop is not running.
  static void Quit(int exit_code);
};

}  // namespace mawarin
