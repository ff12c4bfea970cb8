/*
 * Drives Timer objects from Qt timers or, in manual mode, from tests alone. Each Timer owns a
 * TimerDriver, which lists it while it lives and makes a precise QTimer on first need whose
 * timeout calls Timer::Fire. SetPeriod and SetMode go through Rearm. Fire switches a single-shot
 * timer off before its Action handler runs, and it ignores calls made while that handler is still
 * running. Switching manual mode re-arms every live timer, and in manual mode that stops each Qt
 * timer.
 */
#include "platform/Timer.h"

#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/HandlerBoundary.h"
#include "platform/TestSeams.h"

namespace mawarin {

namespace {
// When true, Arm only stops any Qt timer, so timers fire only through FireTimer or
// FireActiveTimers.
bool g_manual_timers = false;
// Every Timer whose driver exists, in order of creation; raw pointers, each removed by its
// driver's destructor.
std::vector<Timer*> g_live_timers;
}  // namespace

// Owns the Qt timer behind a Timer and keeps the list of live timers for the test seams.
class TimerDriver {
 public:
  explicit TimerDriver(Timer& owner) : owner_(owner) { g_live_timers.push_back(&owner_); }
  ~TimerDriver() { std::erase(g_live_timers, &owner_); }

  void Arm(int period, bool single) {
    if (g_manual_timers) {
      Disarm();
      return;
    }
    if (!qt_timer_) {
      qt_timer_ = std::make_unique<QTimer>();
      qt_timer_->setTimerType(Qt::PreciseTimer);
      // Capturing this is bounded by ownership: the QTimer belongs to the driver and is destroyed
      // with it.
      QObject::connect(qt_timer_.get(), &QTimer::timeout, [this] { owner_.Fire(); });
    }
    qt_timer_->setSingleShot(single);
    // A negative period is started as zero, so the timer fires as soon as the event loop is free.
    qt_timer_->start(std::max(period, 0));
  }
  void Disarm() {
    if (qt_timer_) qt_timer_->stop();
  }
  static void FireNow(Timer& timer) { timer.Fire(); }
  static void RearmAll() {
    for (Timer* t : g_live_timers) t->Rearm();
  }

 private:
  Timer& owner_;
  std::unique_ptr<QTimer> qt_timer_;
};

Timer::Timer() : driver_(std::make_unique<TimerDriver>(*this)) {}

Timer::~Timer() = default;

void Timer::SetPeriod(int milliseconds) {
  period_ = milliseconds;
  // While off, only the period is stored; the next SetMode that switches it on arms with it.
  if (mode_ != kModeOff) Rearm();
}

void Timer::SetMode(int mode) {
  mode_ = mode;
  Rearm();
}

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
  // A call that arrives while the handler is still running, as from a nested event loop, is
  // dropped rather than run again.
  if (in_action_ || mode_ == kModeOff) return;
  // Switched off before the handler runs, so a handler that sets the mode again arms the timer
  // afresh.
  if (mode_ == kModeSingle) SetMode(kModeOff);
  // Keep the timer alive while its handler runs, even if the handler drops the last reference.
  std::shared_ptr<Object> keep = weak_from_this().lock();
  in_action_ = true;
  // Clears in_action_ on every exit from Fire, including an exception leaving RunHandler.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{in_action_};
  RunHandler("Timer.Action", [this] { Event_Action(); });
}

namespace testing {
void SetManualTimers(bool manual) {
  g_manual_timers = manual;
  TimerDriver::RearmAll();
}
void FireTimer(Timer& timer) { TimerDriver::FireNow(timer); }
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
      // Checked again: a handler fired earlier in this pass may have switched this timer off.
      if (timer->Mode() != Timer::kModeOff) {
        FireTimer(*timer);
        ++fired;
      }
    }
  }
  return fired;
}
}  // namespace testing

}  // namespace mawarin
