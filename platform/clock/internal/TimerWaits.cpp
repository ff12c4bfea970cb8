/*
 * Provides the default TimerWaits, where each wait is a single-shot precise QTimer that calls back
 * the driver's TimedOut; a test may install another factory through Use, and nullptr puts the Qt
 * one back.
 */
#include "platform/clock/internal/TimerWaits.h"

#include <QTimer>

#include "platform/clock/internal/TimerDriver.h"

namespace mawarin {

namespace {

class QtWait : public TimerWaits::Wait {
 public:
  explicit QtWait(TimerDriver& driver) {
    // Qt's default coarse timers may be off by a few percent, which would pull the waits off their
    // grid points.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [&driver] { driver.TimedOut(); });
  }

  void Start(int milliseconds) override { timer_.start(milliseconds); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

class QtWaits : public TimerWaits {
 public:
  std::unique_ptr<Wait> Make(TimerDriver& driver) override { return std::make_unique<QtWait>(driver); }
};

QtWaits g_qt_waits;
TimerWaits* g_current = &g_qt_waits;

}  // namespace

void TimerWaits::Use(TimerWaits* waits) { g_current = waits != nullptr ? waits : &g_qt_waits; }

TimerWaits& TimerWaits::Current() { return *g_current; }

}  // namespace mawarin
