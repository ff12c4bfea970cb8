#include "kit/PeriodicThread.h"

#include "kit/PeriodicTimer.h"
#include "platform/clock/Microseconds.h"

namespace mawarin {

namespace {
constexpr double kFirstTriggerAfterUs = 15000.0;
constexpr double kTriggerSpacingUs = 1000.0;
}  // namespace

std::string PeriodicThread::VersionInfo() const { return "2026-12-12,1"; }

void PeriodicThread::SetOwner(Ref<PeriodicTimer> owner) { ItsOwner = std::move(owner); }

void PeriodicThread::StopThread() { ItsEndFlag = true; }

void PeriodicThread::Event_Run() {
  if (!ItsOwner) return;
  // An ended worker never triggers again, so it lets go of its clock: the two would otherwise
  // keep each other alive after the window that holds the clock has gone.
  struct ReleaseOwner {
    Ref<PeriodicTimer>& owner;
    ~ReleaseOwner() { owner.Clear(); }
  } release{ItsOwner};

  ItsLastTime = Microseconds();
  ItsNextTime = ItsLastTime + kFirstTriggerAfterUs;
  // The end flag is not cleared here: a stop that comes before the first turn is honoured.
  while (!ItsEndFlag) {
    const double now = Microseconds();
    if (ItsNextTime < now || now < ItsLastTime) {
      ItsOwner->ExternalTrigger();
      ItsLastTime = now;
      ItsNextTime = now + kTriggerSpacingUs;
    }
    YieldToNextThread();
  }
}

}  // namespace mawarin
