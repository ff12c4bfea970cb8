/*
 * Microseconds() reads the time through a swappable function pointer that starts as the steady
 * clock; a test installs its own source, and nullptr puts the steady clock back.
 */
#include "platform/clock/Microseconds.h"

#include <chrono>

#include "platform/clock/internal/MicrosecondsSource.h"

namespace mawarin {

namespace {

double Monotonic() {
  const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
  // A double duration keeps fractions of a microsecond instead of cutting them off at whole clock
  // ticks.
  return std::chrono::duration<double, std::micro>(since_epoch).count();
}

MicrosecondsSource g_source = Monotonic;

}  // namespace

double Microseconds() { return g_source(); }

void UseMicrosecondsSource(MicrosecondsSource source) { g_source = source != nullptr ? source : Monotonic; }

MicrosecondsSource CurrentMicrosecondsSource() { return g_source; }

}  // namespace mawarin
