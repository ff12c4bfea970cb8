#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/clock/Thread.h"
#include "platform/clock/Timer.h"

namespace mawarin {

class PeriodicThread;

// The game clock: turns frequent polls into exactly one PeriodicAction per interval, on a
// fixed-rate microsecond schedule with catch-up, resynchronisation after an overload, a number
// of first actions to swallow and a load figure. Polls come from the clock's own Timer (timer
// mode) or from a PeriodicThread that calls ExternalTrigger about once a millisecond (thread mode).
class PeriodicTimer : public Timer {
 public:
  static constexpr std::int32_t kStopped = 0;
  static constexpr std::int32_t kRunningOnTimer = 1;
  static constexpr std::int32_t kRunningOnThread = 2;
  static constexpr std::int32_t kStartingOrStopping = 9;

  virtual void TimerStart(std::int32_t skip);
  virtual void TimerStop();
  virtual std::string VersionInfo() const;
  virtual void Setup(std::int32_t period, std::int32_t interval);
  virtual void SetLowLoadMode(bool low_load);
  virtual void TimerSync();
  virtual void ExternalTrigger();
  virtual void SetThreadMode(bool thread_mode);
  virtual std::int32_t RefStatus() const { return ItsStatus; }
  virtual bool RefThreadMode() const { return ItsThreadMode; }

  // Ends the worker and lets go of it when the clock itself goes away with its window.
  void Close() override;

  Event<PeriodicTimer> PeriodicStart;
  Event<PeriodicTimer, std::int32_t> PeriodicAction;
  Event<PeriodicTimer> PeriodicStop;

 protected:
  void Event_Action() override;
  virtual void TimingTest();

  std::int32_t ItsInterval = 0;
  double LastTime = 0.0;
  std::int32_t ActionCounter = 0;
  std::int32_t ItsPeriod = 0;
  bool LowLoadMode = false;
  std::int32_t ItsLoadRate = 0;
  bool ItsLoadStatus = false;
  bool ForceSyncFlag = false;
  Ref<PeriodicThread> ItsPeriodicThread;
  bool ItsThreadMode = false;
  std::int32_t ItsStatus = kStopped;
  std::int32_t ItsSuspendCounter = 0;

 private:
  void Poll();
  void DueInterval();
  void AlignPolls();
  std::int32_t MeasureLoad(double started, double ended) const;
  Ref<PeriodicThread> NewWorker();

  // The thread whose poll is under way, and whether one is: a poll of one thread waits for a
  // poll of the other that is suspended at a yield inside its handler, so ticks never overlap.
  bool poll_active_ = false;
  Thread* poll_thread_ = nullptr;
};

}  // namespace mawarin
