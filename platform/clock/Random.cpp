#include "platform/clock/Random.h"

#include "platform/clock/internal/RndGenerator.h"

namespace mawarin {

std::mt19937_64& RndGenerator() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

double Rnd() {
  // The top 53 bits as a fraction: exactly uniform over the doubles k / 2^53, never 1.0
  // (a distribution object may round up to 1.0 on rare draws).
  return static_cast<double>(RndGenerator()() >> 11) * 0x1.0p-53;
}

}  // namespace mawarin
