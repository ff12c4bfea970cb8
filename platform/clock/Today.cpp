/*
 * Today() reads the day through a swappable function pointer that starts as the local calendar;
 * nullptr puts it back.
 */
#include "platform/clock/Today.h"

#include <ctime>

#include "platform/clock/internal/TodaySource.h"

namespace mawarin {

namespace {

Date LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0, so January comes out as month 1.
  return Date(local.tm_mon + 1, local.tm_mday);
}

TodaySource g_source = LocalToday;

}  // namespace

Date Today() { return g_source(); }

void UseTodaySource(TodaySource source) { g_source = source != nullptr ? source : LocalToday; }

}  // namespace mawarin
