#include "platform/clock/Microseconds.h"

#include <chrono>

#include "platform/clock/ClockSeams.h"

namespace mawarin {

namespace {
bool g_fake_active = false;
double g_fake_now = 0.0;
}  // namespace

double Microseconds() {
  if (g_fake_active) return g_fake_now;
  const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::micro>(since_epoch).count();
}

namespace seams {
void SetFakeMicroseconds(double now) {
  g_fake_active = true;
  g_fake_now = now;
}
void AdvanceFakeMicroseconds(double delta) {
  g_fake_active = true;
  g_fake_now += delta;
}
void UseRealMicroseconds() { g_fake_active = false; }
bool FakeMicrosecondsActive() { return g_fake_active; }
}  // namespace seams

}  // namespace mawarin
