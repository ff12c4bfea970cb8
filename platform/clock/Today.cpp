#include "platform/clock/Today.h"

#include <ctime>

#include "platform/clock/ClockSeams.h"

namespace mawarin {

namespace {
bool g_fake_active = false;
Date g_fake_today{1, 1};
}  // namespace

Date Today() {
  if (g_fake_active) return g_fake_today;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date(local.tm_mon + 1, local.tm_mday);
}

namespace seams {
void SetFakeToday(std::int32_t month, std::int32_t day) {
  g_fake_active = true;
  g_fake_today = Date(month, day);
}
void UseRealToday() { g_fake_active = false; }
}  // namespace seams

}  // namespace mawarin
