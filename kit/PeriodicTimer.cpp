/*
 * Turns frequent polls into one PeriodicAction per interval of milliseconds, on a microsecond
 * schedule kept in LastTime. Settings change only while stopped. TimerStart clamps them, picks the
 * poll period and chooses the Timer or the worker as the poll source. Both TimerStart and
 * TimerStop raise their events under status 9, which makes nested starts and stops do nothing. An
 * action that ends more than five intervals late restarts the schedule from that moment instead of
 * catching up.
 */
#include "kit/PeriodicTimer.h"

#include "kit/Int32.h"
#include "kit/PeriodicThread.h"
#include "platform/clock/Microseconds.h"

namespace mawarin {

namespace {
constexpr std::int32_t kWorkerPriority = 10;
}

std::string PeriodicTimer::VersionInfo() const { return "2026-12-12,1"; }

void PeriodicTimer::Setup(std::int32_t period, std::int32_t interval) {
  if (ItsStatus != kStopped) return;
  ItsPeriod = period;
  ItsInterval = interval;
}

void PeriodicTimer::SetLowLoadMode(bool low_load) {
  if (ItsStatus != kStopped) return;
  LowLoadMode = low_load;
}

void PeriodicTimer::SetThreadMode(bool thread_mode) {
  if (ItsStatus != kStopped) return;
  ItsThreadMode = thread_mode;
  // Turning thread mode on makes a new worker each time; turning it off drops the worker.
  ItsPeriodicThread = thread_mode ? NewWorker() : Ref<PeriodicThread>();
}

Ref<PeriodicThread> PeriodicTimer::NewWorker() {
  Ref<PeriodicThread> worker = New<PeriodicThread>();
  worker->SetPriority(kWorkerPriority);
  worker->SetOwner(SelfRef(this));
  return worker;
}

void PeriodicTimer::TimerStart(std::int32_t skip) {
  if (ItsStatus != kStopped) return;
  ItsStatus = kStartingOrStopping;
  // Raised before the counters are reset. A TimerStart or TimerStop called from the handler
  // returns at once under status 9.
  PeriodicStart.Raise(*this);

  ItsSuspendCounter = skip;
  LastTime = Microseconds();
  ForceSyncFlag = false;
  ActionCounter = 0;

  // Setup(5, 3) ends as interval 3 and period 3; Setup(0, 0) ends as 1 and 1. The period never
  // exceeds the interval.
  if (ItsInterval < 1) ItsInterval = 1;
  if (ItsPeriod < 1) {
    ItsPeriod = 1;
  } else if (ItsInterval < ItsPeriod) {
    ItsPeriod = ItsInterval;
  }
  // Low-load mode polls only once per interval instead of once per period.
  SetPeriod(LowLoadMode ? ItsInterval : ItsPeriod);

  if (ItsThreadMode) {
    // A worker runs once; one that was already run and told to end is replaced by a fresh one.
    if (ItsPeriodicThread && ItsPeriodicThread->HasStarted()) ItsPeriodicThread = NewWorker();
    ItsPeriodicThread->Run();
    ItsStatus = kRunningOnThread;
  } else {
    SetMode(kModeMultiple);
    ItsStatus = kRunningOnTimer;
  }
}

void PeriodicTimer::TimerStop() {
  if (ItsStatus != kRunningOnTimer && ItsStatus != kRunningOnThread) return;
  ItsStatus = kStartingOrStopping;
  if (ItsThreadMode) {
    ItsPeriodicThread->StopThread();
  } else {
    SetMode(kModeOff);
  }
  // Reset so that the next run does not start from this run's load.
  ItsLoadRate = 0;
  ItsLoadStatus = false;
  PeriodicStop.Raise(*this);
  ItsStatus = kStopped;
}

void PeriodicTimer::TimerSync() {
  if (ItsStatus != kStopped) ForceSyncFlag = true;
}

void PeriodicTimer::ExternalTrigger() {
  if (ItsStatus == kRunningOnThread) TimingTest();
}

void PeriodicTimer::Event_Action() { TimingTest(); }

void PeriodicTimer::Close() {
  Timer::Close();
  if (ItsPeriodicThread) {
    ItsPeriodicThread->StopThread();
    ItsPeriodicThread.Clear();
  }
}

void PeriodicTimer::TimingTest() {
  Thread* const self = Thread::Current();
  // A nested poll on the same thread goes on. A poll from another thread returns at once and
  // counts nothing, and a later trigger tries again.
  if (poll_active_ && poll_thread_ != self) return;  // held off until the other poll is done

  struct Restore {
    PeriodicTimer& timer;
    bool active;
    Thread* thread;
    ~Restore() {
      timer.poll_active_ = active;
      timer.poll_thread_ = thread;
    }
  } restore{*this, poll_active_, poll_thread_};
  poll_active_ = true;
  poll_thread_ = self;
  Poll();
}

void PeriodicTimer::Poll() {
  ForceSyncFlag = false;
  ActionCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(ActionCounter) + 1U);
  const double now = Microseconds();

  if (LastTime < now) {
    // With interval 16, the action is due once now passes LastTime + 16000 µs.
    const double next = LastTime + Int32Mul(ItsInterval, 1000);
    if (!(next < now)) return;
    DueInterval();
    const double after = Microseconds();
    ItsLoadRate = MeasureLoad(now, after);
    // Overload: the action ended more than five intervals after it was due, 80000 µs for interval
    // 16.
    if (next + Int32Mul(ItsInterval, 5000) < after) {
      ItsLoadStatus = true;
      ForceSyncFlag = true;
    } else {
      ItsLoadStatus = false;
    }
    // Normally the schedule steps by exactly one interval, so a late poll catches up over the
    // following polls. After an overload it jumps to the end of the action.
    LastTime = ForceSyncFlag ? after : next;
    if (ForceSyncFlag) AlignPolls();
    ActionCounter = 0;
  } else {
    // The clock stood still or stepped back: count polls instead.
    if (!(ItsInterval < Int32Mul(Period(), ActionCounter))) return;
    // With the clock standing still, the interval counts as passed once polls times period exceed
    // it. Period 4 and interval 16 fire on the fifth poll.
    DueInterval();
    const double after = Microseconds();
    ItsLoadRate = MeasureLoad(now, after);
    // ForceSyncFlag is cleared at the start of each poll, so here only a TimerSync made during the
    // action sets it.
    LastTime = ForceSyncFlag ? Microseconds() : now;
    if (ForceSyncFlag) AlignPolls();
    ActionCounter = 0;
  }
}

void PeriodicTimer::AlignPolls() {
  // The schedule starts over from LastTime; the Timer's polls would otherwise keep their old
  // phase and come anywhere up to a whole period after each new schedule point.
  AlignGrid(LastTime);
}

void PeriodicTimer::DueInterval() {
  if (ItsSuspendCounter > 0) {
    --ItsSuspendCounter;
    return;
  }
  // A swallowed action still advances the schedule. A negative load marks an overloaded interval.
  PeriodicAction.Raise(*this, ItsLoadStatus ? -ItsLoadRate : ItsLoadRate);
}

std::int32_t PeriodicTimer::MeasureLoad(double started, double ended) const {
  // The action's share of the interval in percent: 4000 µs against interval 16 gives 4000/10/16 =
  // 25.
  const double percent = (ended - started) / 10.0 / ItsInterval;
  if (!(percent > 0.0)) return 0;
  return FloorToInt32(percent);
}

}  // namespace mawarin
