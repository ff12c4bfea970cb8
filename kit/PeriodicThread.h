#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/clock/Thread.h"

namespace mawarin {

class PeriodicTimer;

// The worker of the clock's thread mode: polls the microsecond clock on every turn and calls
// its owner's ExternalTrigger whenever more than a millisecond has passed since the last call
// (more than 15 ms before the first call).
class PeriodicThread : public Thread {
 public:
  virtual std::string VersionInfo() const;
  virtual void SetOwner(Ref<PeriodicTimer> owner);
  virtual void StopThread();

 protected:
  void Event_Run() override;

  Ref<PeriodicTimer> ItsOwner;
  double ItsLastTime = 0.0;
  double ItsNextTime = 0.0;
  bool ItsEndFlag = false;
};

}  // namespace mawarin
