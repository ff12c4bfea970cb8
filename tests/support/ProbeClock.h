#pragma once

#include "kit/PeriodicTimer.h"
#include "platform/clock/ClockSeams.h"

namespace mawarin::test {

// The game clock with its bookkeeping in view, polled by its own timer on demand.
class ProbeClock : public PeriodicTimer {
 public:
  using PeriodicTimer::ActionCounter;
  using PeriodicTimer::ForceSyncFlag;
  using PeriodicTimer::ItsInterval;
  using PeriodicTimer::ItsLoadRate;
  using PeriodicTimer::ItsLoadStatus;
  using PeriodicTimer::ItsPeriod;
  using PeriodicTimer::ItsPeriodicThread;
  using PeriodicTimer::ItsSuspendCounter;
  using PeriodicTimer::LastTime;

  // One delivery of the clock's own Timer Action, as the event loop makes it.
  void PollFromTimer() { seams::FireTimer(*this); }
};

}  // namespace mawarin::test
