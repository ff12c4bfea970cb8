/*
 * Walks every day of a leap year through the fake clock and builds a fresh DateCheckerApril for
 * each day. It expects only 4/1 to apply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/DateCheckerApril.h"
#include "platform/clock/ClockSeams.h"

namespace mawarin {
namespace {

TEST(DateCheckerAprilTest, AppliesOnTheFirstOfAprilAndOnNoOtherDayOfTheYear) {
  constexpr std::int32_t kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<std::string> applies;
  for (std::int32_t month = 1; month <= 12; ++month) {
    for (std::int32_t day = 1; day <= kDays[month - 1]; ++day) {
      seams::SetFakeToday(month, day);
      if (DateChecker::Make<DateCheckerApril>()->IsApplicableDay()) {
        applies.push_back(std::to_string(month) + "/" + std::to_string(day));
      }
    }
  }
  // Puts the real clock back so that later tests do not see the last faked date, 12/31.
  seams::UseRealToday();
  EXPECT_EQ(applies, std::vector<std::string>{"4/1"});
}

}  // namespace
}  // namespace mawarin
