#include "platform/clock/Random.h"

#include <cstdint>
#include <random>

#include "platform/clock/ClockSeams.h"

namespace mawarin {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}
}  // namespace

double Rnd() {
  // The top 53 bits as a fraction: exactly uniform over the doubles k / 2^53, never 1.0
  // (a distribution object may round up to 1.0 on rare draws).
  return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

namespace seams {
void SeedRnd(std::uint64_t seed) { Generator().seed(seed); }
}  // namespace seams

}  // namespace mawarin
