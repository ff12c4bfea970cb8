#include "platform/clock/Timer.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/base/HandlerBoundary.h"
#include "platform/clock/Microseconds.h"
#include "platform/clock/ClockSeams.h"

namespace mawarin {

namespace {
bool g_manual_timers = false;
std::vector<Timer*> g_live_timers;
}  // namespace

// Owns the Qt timer behind a Timer and keeps the list of live timers for the test seams.
// A repeating timer keeps its phase: each timeout is aimed at the next point of the grid
// start + k × Period, so late deliveries (a busy machine, a long handler) never shift the later
// ones. Qt's own repeating timer re-phases after a late delivery, which would move every later
// poll of the game clock away from its schedule points.
class TimerDriver {
 public:
  explicit TimerDriver(Timer& owner) : owner_(owner) { g_live_timers.push_back(&owner_); }
  ~TimerDriver() { std::erase(g_live_timers, &owner_); }

  void Arm(int period, bool single) {
    period_ms_ = std::max(period, 0);
    repeating_ = !single;
    anchor_us_ = Microseconds();
    if (g_manual_timers) {
      if (qt_timer_) qt_timer_->stop();
      return;
    }
    if (!qt_timer_) {
      qt_timer_ = std::make_unique<QTimer>();
      qt_timer_->setTimerType(Qt::PreciseTimer);
      qt_timer_->setSingleShot(true);
      QObject::connect(qt_timer_.get(), &QTimer::timeout, [this] { OnTimeout(); });
    }
    qt_timer_->start(period_ms_);
  }
  void Disarm() {
    if (qt_timer_) qt_timer_->stop();
    repeating_ = false;
  }
  void Align(double anchor_us) {
    if (!repeating_) return;
    anchor_us_ = anchor_us;
    if (qt_timer_ && qt_timer_->isActive()) ScheduleNext();
  }
  // The next point of the grid after now; empty unless the timer repeats.
  std::optional<double> NextPoint() const {
    if (!repeating_ || period_ms_ == 0) return std::nullopt;
    const double period_us = period_ms_ * 1000.0;
    return anchor_us_ + (std::floor((Microseconds() - anchor_us_) / period_us) + 1.0) * period_us;
  }
  static void FireNow(Timer& timer) { timer.Fire(); }
  static std::optional<double> NextPointOf(const Timer& timer) { return timer.driver_->NextPoint(); }
  static void RearmAll() {
    for (Timer* t : g_live_timers) t->Rearm();
  }

 private:
  void OnTimeout() {
    if (repeating_) ScheduleNext();
    owner_.Fire();
  }

  void ScheduleNext() {
    if (period_ms_ == 0) {
      qt_timer_->start(0);
      return;
    }
    const double now = Microseconds();
    const double target = *NextPoint();
    qt_timer_->start(static_cast<int>(std::ceil((target - now) / 1000.0)));
  }

  Timer& owner_;
  std::unique_ptr<QTimer> qt_timer_;
  int period_ms_ = 0;
  bool repeating_ = false;
  double anchor_us_ = 0.0;
};

Timer::Timer() : driver_(std::make_unique<TimerDriver>(*this)) {}

Timer::~Timer() = default;

void Timer::SetPeriod(int milliseconds) {
  period_ = milliseconds;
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
  if (mode_ == kModeSingle) SetMode(kModeOff);
  // Keep the timer alive while its handler runs, even if the handler drops the last reference.
  std::shared_ptr<Object> keep = weak_from_this().lock();
  in_action_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{in_action_};
  RunHandler("Timer.Action", [this] { Event_Action(); });
}

namespace seams {
void SetManualTimers(bool manual) {
  g_manual_timers = manual;
  TimerDriver::RearmAll();
}
void FireTimer(Timer& timer) { TimerDriver::FireNow(timer); }
std::optional<double> NextTimerPoint(const Timer& timer) { return TimerDriver::NextPointOf(timer); }
int FireActiveTimers() {
  // A snapshot: a handler may make or destroy timers.
  std::vector<std::weak_ptr<Object>> active;
  for (Timer* t : g_live_timers) {
    if (t->Mode() != Timer::kModeOff) active.push_back(t->weak_from_this());
  }
  int fired = 0;
  for (auto& weak : active) {
    if (auto strong = weak.lock()) {
      auto* timer = static_cast<Timer*>(strong.get());
      if (timer->Mode() != Timer::kModeOff) {
        FireTimer(*timer);
        ++fired;
      }
    }
  }
  return fired;
}
}  // namespace seams

}  // namespace mawarin
