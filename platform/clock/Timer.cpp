/*
 * Timer keeps its Mode and Period and leaves the waiting to its TimerDriver: each change rearms
 * the driver, and the driver calls Fire when a wait runs out.
 */
#include "platform/clock/Timer.h"

#include "platform/base/HandlerBoundary.h"
#include "platform/clock/internal/TimerDriver.h"

namespace mawarin {

Timer::Timer() : driver_(std::make_unique<TimerDriver>(*this)) {}

Timer::~Timer() = default;

void Timer::SetPeriod(int milliseconds) {
  period_ = milliseconds;
  // While the timer is off, only the value is stored; the next SetMode arms with it.
  if (mode_ != kModeOff) Rearm();
}

void Timer::SetMode(int mode) {
  mode_ = mode;
  Rearm();
}

void Timer::AlignGrid(double microseconds) { driver_->Align(microseconds); }

void Timer::Close() { SetMode(kModeOff); }

void Timer::Rearm() {
  if (mode_ == kModeOff) {
    driver_->Disarm();
  } else {
    driver_->Arm(period_, mode_ == kModeSingle);
  }
}

void Timer::Event_Action() { Action.Raise(*this); }

void Timer::Fire() {
  if (in_action_ || mode_ == kModeOff) return;
  // A single-shot timer is switched off before its handler runs, so the handler may switch it on
  // again.
  if (mode_ == kModeSingle) SetMode(kModeOff);
  // Keep the timer alive while its handler runs, even if the handler drops the last reference.
  std::shared_ptr<Object> keep = weak_from_this().lock();
  in_action_ = true;
  // Clears in_action_ on every way out of Fire, an exception from the handler included.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{in_action_};
  RunHandler("Timer.Action", [this] { Event_Action(); });
}

}  // namespace mawarin
