#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/base/Object.h"

namespace mawarin {

class TimerDriver;

// A timer on the main thread. Mode 0 is off, 1 fires once, 2 repeats every Period milliseconds.
// Action is never re-entered: a timeout that comes while an earlier Action still runs (in a
// nested event loop, say) is dropped.
class Timer : public Object {
 public:
  static constexpr int kModeOff = 0;
  static constexpr int kModeSingle = 1;
  static constexpr int kModeMultiple = 2;

  Timer();
  ~Timer() override;

  int Period() const { return period_; }
  void SetPeriod(int milliseconds);
  int Mode() const { return mode_; }
  void SetMode(int mode);

  // A repeating timer's timeouts fall on a grid of Period steps from the moment it was
  // switched on. This moves the grid to pass through the given reading of Microseconds(), so
  // that a schedule kept on that clock, when it starts over from a new point, is polled just
  // after its points again rather than at whatever offset the old grid had.
  void AlignGrid(double microseconds);

  // The timer's end: switched off for good when the object that holds it goes away.
  virtual void Close();

  Event<Timer> Action;

 protected:
  // The timer's handler of its own Action; subclasses override it to act on their own timer.
  virtual void Event_Action();

 private:
  friend class TimerDriver;
  void Fire();
  void Rearm();

  int period_ = 1000;
  int mode_ = kModeOff;
  bool in_action_ = false;
  std::unique_ptr<TimerDriver> driver_;
};

}  // namespace mawarin
