#pragma once

#include <memory>

namespace mawarin {

class TimerDriver;

// Where timers wait for their timeouts: on Qt's precise timers, unless a test takes every wait
// into its own hands (ClockSeams.h). Used inside the platform only.
class TimerWaits {
 public:
  // One timer's wait. Each Start begins it anew; when it runs out, the driver's TimedOut runs.
  class Wait {
   public:
    virtual ~Wait() = default;
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
  };

  virtual ~TimerWaits() = default;
  virtual std::unique_ptr<Wait> Make(TimerDriver& driver) = 0;

  // The waits that timers start from now on; nullptr puts Qt's back. A timer keeps the wait it
  // has until it starts one again.
  static void Use(TimerWaits* waits);
  static TimerWaits& Current();
};

}  // namespace mawarin
