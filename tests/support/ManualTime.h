#pragma once

#include "platform/clock/ClockSeams.h"

namespace mawarin::test {

// For the length of a test: a fake microsecond clock, and timers and threads that move only
// when the test moves them.
class ManualTime {
 public:
  explicit ManualTime(double start_us = 1'000'000.0) {
    seams::SetFakeMicroseconds(start_us);
    seams::SetManualTimers(true);
    seams::SetManualThreads(true);
  }
  ~ManualTime() {
    seams::SetManualThreads(false);
    seams::SetManualTimers(false);
    seams::UseRealMicroseconds();
  }
  ManualTime(const ManualTime&) = delete;
  ManualTime& operator=(const ManualTime&) = delete;

  void Set(double now_us) { seams::SetFakeMicroseconds(now_us); }
  void Advance(double delta_us) { seams::AdvanceFakeMicroseconds(delta_us); }
  void AdvanceMs(double delta_ms) { seams::AdvanceFakeMicroseconds(delta_ms * 1000.0); }
};

}  // namespace mawarin::test
