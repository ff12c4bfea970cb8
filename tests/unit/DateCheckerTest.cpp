/*
 * Drives DateChecker through a subclass whose Initialize runs a lambda kept in a static slot, so
 * each case picks which of the base's protected day tests to call. AppliesOn fakes the date,
 * stores the lambda and makes a checker, and the tests read IsApplicableDay. They show that each
 * fixed test matches only its own days, that one match among several tests is enough, and that the
 * answer is fixed when the checker is made. The fixture restores the real clock after every test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/DateChecker.h"
#include "platform/clock/ClockSeams.h"

namespace mawarin {
namespace {

// A checker whose days are chosen by the test.
class ChosenDays : public DateChecker {
 public:
  // Static so that Initialize can reach it without constructor arguments; it must be set before
  // each Make<ChosenDays>, since making the checker runs Initialize as the tests below rely on.
  static inline std::function<void(ChosenDays&)> choose;

  using DateChecker::ItsDateValue;
  using DateChecker::TestAnyday;
  using DateChecker::TestAprilFool;
  using DateChecker::TestDate;
  using DateChecker::TestHalloween;
  using DateChecker::TestLuckyDay;
  using DateChecker::TestMacsDay;
  using DateChecker::TestNewYear;

 protected:
  void Initialize() override { choose(*this); }
};

class DateCheckerTest : public testing::Test {
 protected:
  void TearDown() override { seams::UseRealToday(); }

  // The order matters: date first, then the lambda, then Make, because the checker uses both while
  // it is being made.
  static bool AppliesOn(std::int32_t month, std::int32_t day, std::function<void(ChosenDays&)> tests) {
    seams::SetFakeToday(month, day);
    ChosenDays::choose = std::move(tests);
    return DateChecker::Make<ChosenDays>()->IsApplicableDay();
  }
};

TEST_F(DateCheckerTest, APlainCheckerNeverApplies) {
  // Make() without a type gives a checker that calls no test, so no date can make it apply.
  for (auto [month, day] : {std::pair{1, 1}, {4, 1}, {10, 31}, {12, 31}}) {
    seams::SetFakeToday(month, day);
    EXPECT_FALSE(DateChecker::Make()->IsApplicableDay()) << month << "/" << day;
  }
}

TEST_F(DateCheckerTest, TheDateValueIsMonthTimesHundredPlusDayAndIsSetBeforeInitialize) {
  std::int32_t seen = 0;
  // The lambda only records ItsDateValue and calls no test, so the checker cannot apply; 10/31
  // gives 10 × 100 + 31 = 1031.
  EXPECT_FALSE(AppliesOn(10, 31, [&](ChosenDays& c) { seen = c.ItsDateValue; }));
  EXPECT_EQ(seen, 1031);
}

TEST_F(DateCheckerTest, EachFixedTestAppliesOnItsDaysOnly) {
  using FixedTest = void (ChosenDays::*)();
  struct Case {
    const char* name;
    FixedTest test;
    std::vector<std::int32_t> days;
  };
  const Case cases[] = {
      {"NewYear", &ChosenDays::TestNewYear, {101, 102, 103}},
      {"AprilFool", &ChosenDays::TestAprilFool, {401}},
      {"Halloween", &ChosenDays::TestHalloween, {1031}},
      {"MacsDay", &ChosenDays::TestMacsDay, {214}},
      {"LuckyDay", &ChosenDays::TestLuckyDay, {101, 303, 505, 707, 909, 1111}},
  };
  // Every day of a leap year, 29 February included.
  const std::int32_t month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (const Case& c : cases) {
    std::vector<std::int32_t> applied;
    for (std::int32_t month = 1; month <= 12; ++month) {
      for (std::int32_t day = 1; day <= month_days[month - 1]; ++day) {
        // Matching days are recorded as month × 100 + day, the same form as ItsDateValue, so 3
        // March shows as 303.
        if (AppliesOn(month, day, [&c](ChosenDays& d) { (d.*c.test)(); })) applied.push_back(month * 100 + day);
      }
    }
    // applied fills in calendar order, so each expected list must be sorted the same way.
    EXPECT_EQ(applied, c.days) << c.name;
  }
}

TEST_F(DateCheckerTest, AprilFoolAppliesOnTheFirstOfAprilAndNotTheDaysAround) {
  auto april = [](ChosenDays& c) { c.TestAprilFool(); };
  EXPECT_TRUE(AppliesOn(4, 1, april));
  EXPECT_FALSE(AppliesOn(3, 31, april));
  EXPECT_FALSE(AppliesOn(4, 2, april));
}

TEST_F(DateCheckerTest, AnydayAppliesWhateverTheDate) {
  for (auto [month, day] : {std::pair{2, 29}, {6, 15}, {12, 31}}) {
    EXPECT_TRUE(AppliesOn(month, day, [](ChosenDays& c) { c.TestAnyday(); })) << month << "/" << day;
  }
}

TEST_F(DateCheckerTest, TestsCombineSoThatOneMatchIsEnoughInAnyOrder) {
  auto all = [](ChosenDays& c) {
    c.TestNewYear();
    c.TestLuckyDay();
    c.TestHalloween();
    c.TestDate(229);
  };
  EXPECT_TRUE(AppliesOn(1, 1, all));   // two tests match
  EXPECT_TRUE(AppliesOn(2, 29, all));  // the last one matches
  EXPECT_FALSE(AppliesOn(2, 28, all));
  EXPECT_TRUE(AppliesOn(1, 2, [](ChosenDays& c) {
    c.TestNewYear();
    c.TestMacsDay();  // no match afterwards takes it back
  }));
}

TEST_F(DateCheckerTest, TheAnswerIsFixedWhenTheCheckerIsMade) {
  seams::SetFakeToday(4, 1);
  ChosenDays::choose = [](ChosenDays& c) { c.TestAprilFool(); };
  Ref<ChosenDays> checker = DateChecker::Make<ChosenDays>();
  // Moving the fake date to 4/2 after Make leaves the answer given for 4/1.
  seams::SetFakeToday(4, 2);
  EXPECT_TRUE(checker->IsApplicableDay());
}

}  // namespace
}  // namespace mawarin
