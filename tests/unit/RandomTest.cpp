/*
 * Checks that Rnd, once seeded through the seam, gives 10000 values in [0, 1) and the same
 * sequence again for the same seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock/Random.h"
#include "platform/clock/ClockSeams.h"

namespace mawarin {
namespace {

TEST(Rnd, StaysInTheHalfOpenUnitIntervalAndRepeatsForASeed) {
  seams::SeedRnd(42);
  std::vector<double> first;
  for (int i = 0; i < 10000; ++i) {
    const double r = Rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    first.push_back(r);
  }
  seams::SeedRnd(42);
  for (double r : first) ASSERT_EQ(Rnd(), r);
}

}  // namespace
}  // namespace mawarin
