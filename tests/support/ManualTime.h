#pragma once

#include "platform/TestSeams.h"

namespace mawarin::testing {

// For the length of a test: a fake microsecond clock, and timers and threads that move only
// when the test moves them.
class ManualTime {
 public:
  explicit ManualTime(double start_us = 1'000'000.0) {
    SetFakeMicroseconds(start_us);
    SetManualTimers(true);
    SetManualThreads(true);
  }
  ~ManualTime() {
    SetManualThreads(false);
    SetManualTimers(false);
    UseRealMicroseconds();
  }
  ManualTime(const ManualTime&) = delete;
  ManualTime& operator=(const ManualTime&) = delete;

  void Set(double now_us) { SetFakeMicroseconds(now_us); }
  void Advance(double delta_us) { AdvanceFakeMicroseconds(delta_us); }
  void AdvanceMs(double delta_ms) { AdvanceFakeMicroseconds(delta_ms * 1000.0); }
};

}  // namespace mawarin::testing
