#pragma once

#include <memory>
#include <optional>

#include "platform/clock/internal/TimerWaits.h"

namespace mawarin {

class Timer;

// Drives a Timer through its waits. A repeating timer keeps its phase: each wait is aimed at the
// next point of the grid start + k × Period, so late deliveries (a busy machine, a long handler)
// never shift the later ones. Qt's own repeating timer re-phases after a late delivery, which
// would move every later poll of the game clock away from its schedule points. Used inside the
// platform only.
class TimerDriver {
 public:
  explicit TimerDriver(Timer& owner);
  ~TimerDriver();
  TimerDriver(const TimerDriver&) = delete;
  TimerDriver& operator=(const TimerDriver&) = delete;

  static TimerDriver& Of(const Timer& timer);

  Timer& Owner() const { return owner_; }

  void Arm(int period, bool single);
  void Disarm();
  void Align(double anchor_us);
  // The next point of the grid after now; empty unless the timer repeats.
  std::optional<double> NextPoint() const;
  // The wait has run out: a repeating timer waits for its next grid point, then the timer fires.
  void TimedOut();
  // Starts the timer over from its Mode and Period, as setting its Mode again does.
  void Rearm();

 private:
  void ScheduleNext();
  void Wait(int milliseconds);

  Timer& owner_;
  std::unique_ptr<TimerWaits::Wait> wait_;
  TimerWaits* wait_maker_ = nullptr;
  bool waiting_ = false;
  int period_ms_ = 0;
  bool repeating_ = false;
  double anchor_us_ = 0.0;
};

}  // namespace mawarin
