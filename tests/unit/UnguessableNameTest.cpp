#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/files/UnguessableName.h"

namespace mawarin {
namespace {

TEST(UnguessableName, HasTheLengthAskedFor) {
  for (const std::size_t length : {0U, 1U, 12U, 13U, 25U}) EXPECT_EQ(UnguessableName(length).size(), length);
}

// Each sign carries five bits only while all thirty-two turn up about equally often.
TEST(UnguessableName, DrawsEachOfItsThirtyTwoSignsAboutEquallyOften) {
  constexpr int kNames = 1000;
  constexpr std::size_t kLength = 32;  // 32 000 signs: about 1000 of each
  std::map<char, int> counts;
  for (int i = 0; i < kNames; ++i) {
    for (const char sign : UnguessableName(kLength)) ++counts[sign];
  }
  EXPECT_EQ(counts.size(), std::strlen(kUnguessableSigns));
  for (const auto& [sign, count] : counts) {
    EXPECT_NE(std::strchr(kUnguessableSigns, sign), nullptr) << sign;
    EXPECT_GT(count, 700) << sign;
    EXPECT_LT(count, 1300) << sign;
  }
}

}  // namespace
}  // namespace mawarin
