/*
 * Decides once, when the checker is made, whether today is one of the days a subclass names.
 * Constructor encodes today's month and day, clears the status and runs Initialize. Each Test call
 * there can only turn the status on.
 */
#include "kit/DateChecker.h"

#include <initializer_list>

#include "platform/clock/Today.h"

namespace mawarin {

namespace {
// October 31 gives 1031; a day stays below 100, so no two dates share a value.
constexpr std::int32_t DateValue(std::int32_t month, std::int32_t day) { return month * 100 + day; }
}  // namespace

void DateChecker::Constructor() {
  ItsDate = Today();
  ItsDateValue = DateValue(ItsDate.Month(), ItsDate.Day());
  ItsStatus = false;
  Initialize();
}

std::string DateChecker::VersionInfo() const { return "2026-12-12,1"; }

void DateChecker::TestDate(std::int32_t date_value) {
  if (date_value == ItsDateValue) ItsStatus = true;
}

void DateChecker::TestNewYear() {
  // In this encoding 101 to 103 are January 1 to 3.
  for (std::int32_t day : {101, 102, 103}) TestDate(day);
}

void DateChecker::TestAprilFool() { TestDate(DateValue(4, 1)); }

void DateChecker::TestHalloween() { TestDate(DateValue(10, 31)); }

void DateChecker::TestMacsDay() { TestDate(DateValue(2, 14)); }

void DateChecker::TestAnyday() { ItsStatus = true; }

void DateChecker::TestLuckyDay() {
  for (std::int32_t day : {101, 303, 505, 707, 909, 1111}) TestDate(day);
}

}  // namespace mawarin
