/*
 * TimerDriver turns a Timer's Mode and Period into one-shot waits made by the current TimerWaits.
 * A repeating timer aims each wait at the next point of anchor plus k times the period, so late
 * timeouts do not shift the grid. TimedOut schedules the next wait before it calls the timer's
 * Fire.
 */
#include "platform/clock/internal/TimerDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/clock/Microseconds.h"
#include "platform/clock/Timer.h"

namespace mawarin {

TimerDriver::TimerDriver(Timer& owner) : owner_(owner) {}

TimerDriver::~TimerDriver() = default;

TimerDriver& TimerDriver::Of(const Timer& timer) { return *timer.driver_; }

void TimerDriver::Arm(int period, bool single) {
  // A negative period is treated as 0.
  period_ms_ = std::max(period, 0);
  repeating_ = !single;
  anchor_us_ = Microseconds();
  Wait(period_ms_);
}

void TimerDriver::Disarm() {
  if (wait_) wait_->Stop();
  waiting_ = false;
  repeating_ = false;
}

void TimerDriver::Align(double anchor_us) {
  if (!repeating_) return;
  anchor_us_ = anchor_us;
  if (waiting_) ScheduleNext();
}

std::optional<double> TimerDriver::NextPoint() const {
  if (!repeating_ || period_ms_ == 0) return std::nullopt;
  const double period_us = period_ms_ * 1000.0;
  // Example: anchor 0, period 100 ms (100000 µs), now 250000 gives floor(2.5) + 1 = 3, so the
  // point is 300000; now at exactly 200000 also gives 300000, always strictly after now.
  return anchor_us_ + (std::floor((Microseconds() - anchor_us_) / period_us) + 1.0) * period_us;
}

void TimerDriver::TimedOut() {
  if (repeating_) {
    ScheduleNext();
  } else {
    waiting_ = false;
  }
  owner_.Fire();
}

void TimerDriver::Rearm() { owner_.Rearm(); }

void TimerDriver::ScheduleNext() {
  if (period_ms_ == 0) {
    Wait(0);
    return;
  }
  const double now = Microseconds();
  const double target = *NextPoint();
  // Rounding up keeps the wait from ending before the point: 49.2 ms becomes 50.
  Wait(static_cast<int>(std::ceil((target - now) / 1000.0)));
}

void TimerDriver::Wait(int milliseconds) {
  TimerWaits& waits = TimerWaits::Current();
  // A new wait is made only when a different TimerWaits is in use.
  if (wait_maker_ != &waits) {
    if (wait_) wait_->Stop();
    wait_ = waits.Make(*this);
    wait_maker_ = &waits;
  }
  wait_->Start(milliseconds);
  waiting_ = true;
}

}  // namespace mawarin
