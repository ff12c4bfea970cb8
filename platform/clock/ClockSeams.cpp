#include "platform/clock/ClockSeams.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/clock/Timer.h"
#include "platform/clock/internal/MicrosecondsSource.h"
#include "platform/clock/internal/RndGenerator.h"
#include "platform/clock/internal/ThreadScheduler.h"
#include "platform/clock/internal/TimerDriver.h"
#include "platform/clock/internal/TimerWaits.h"
#include "platform/clock/internal/TodaySource.h"

namespace mawarin::seams {

namespace {

double g_fake_now = 0.0;
double FakeNow() { return g_fake_now; }

Date g_fake_today{1, 1};
Date FakeToday() { return g_fake_today; }

// The waits of manual time: nothing runs out by itself. The timers that wait are kept in the order
// in which they began waiting, which is the order the test fires them in.
class ManualWaits : public TimerWaits {
 public:
  class ManualWait : public Wait {
   public:
    ManualWait(ManualWaits& waits, TimerDriver& driver) : waits_(waits), driver_(driver) {}
    ~ManualWait() override { Stop(); }

    void Start(int milliseconds) override {
      requested_ = milliseconds;
      if (std::find(waits_.waiting_.begin(), waits_.waiting_.end(), this) == waits_.waiting_.end()) {
        waits_.waiting_.push_back(this);
      }
    }
    void Stop() override { std::erase(waits_.waiting_, this); }

    TimerDriver& Driver() const { return driver_; }
    int Requested() const { return requested_; }

   private:
    ManualWaits& waits_;
    TimerDriver& driver_;
    int requested_ = 0;
  };

  std::unique_ptr<Wait> Make(TimerDriver& driver) override { return std::make_unique<ManualWait>(*this, driver); }

  // The timers that wait now, in order; a handler may make or destroy timers meanwhile.
  std::vector<std::weak_ptr<Object>> Waiting() const {
    std::vector<std::weak_ptr<Object>> timers;
    for (const ManualWait* wait : waiting_) timers.push_back(wait->Driver().Owner().weak_from_this());
    return timers;
  }

  std::optional<int> RequestedBy(const TimerDriver& driver) const {
    for (const ManualWait* wait : waiting_) {
      if (&wait->Driver() == &driver) return wait->Requested();
    }
    return std::nullopt;
  }

  // Each waiting timer starts over under the waits now in use, as after a change of its Mode.
  void HandOver() {
    std::vector<TimerDriver*> drivers;
    for (const ManualWait* wait : waiting_) drivers.push_back(&wait->Driver());
    for (TimerDriver* driver : drivers) driver->Rearm();
  }

 private:
  std::vector<ManualWait*> waiting_;
};

// Never destroyed: a timer kept by a static object may go after everything here.
ManualWaits& TheManualWaits() {
  static auto* waits = new ManualWaits;
  return *waits;
}

}  // namespace

void SetFakeMicroseconds(double now) {
  g_fake_now = now;
  UseMicrosecondsSource(FakeNow);
}

void AdvanceFakeMicroseconds(double delta) {
  g_fake_now += delta;
  UseMicrosecondsSource(FakeNow);
}

void UseRealMicroseconds() { UseMicrosecondsSource(nullptr); }

bool FakeMicrosecondsActive() { return CurrentMicrosecondsSource() == FakeNow; }

void SetManualTimers(bool manual) {
  TimerWaits::Use(manual ? &TheManualWaits() : nullptr);
  if (!manual) TheManualWaits().HandOver();
}

void FireTimer(Timer& timer) { TimerDriver::Of(timer).TimedOut(); }

std::optional<double> NextTimerPoint(const Timer& timer) { return TimerDriver::Of(timer).NextPoint(); }

std::optional<int> RequestedWait(const Timer& timer) { return TheManualWaits().RequestedBy(TimerDriver::Of(timer)); }

int FireActiveTimers() {
  int fired = 0;
  for (const std::weak_ptr<Object>& weak : TheManualWaits().Waiting()) {
    if (const std::shared_ptr<Object> strong = weak.lock()) {
      auto& timer = static_cast<Timer&>(*strong);
      if (timer.Mode() != Timer::kModeOff) {
        FireTimer(timer);
        ++fired;
      }
    }
  }
  return fired;
}

void SetManualThreads(bool manual) { ThreadScheduler::Get().SetManual(manual); }

void RunThreadRound() { ThreadScheduler::Get().RunRound(); }

int LiveThreadCount() { return ThreadScheduler::Get().LiveCount(); }

void SeedRnd(std::uint64_t seed) { RndGenerator().seed(seed); }

void SetFakeToday(std::int32_t month, std::int32_t day) {
  g_fake_today = Date(month, day);
  UseTodaySource(FakeToday);
}

void UseRealToday() { UseTodaySource(nullptr); }

}  // namespace mawarin::seams
