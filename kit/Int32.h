#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace mawarin {

// 32-bit arithmetic that wraps around as a 32-bit machine integer does, without the undefined
// behaviour of signed overflow in C++.
inline std::int32_t Int32Mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

inline std::int32_t Int32Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t Int32Sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A Double taken down to a whole number and converted to Int32, saturating at the limits.
inline std::int32_t FloorToInt32(double value) {
  const double floored = std::floor(value);
  if (!(floored > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (floored >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(floored);
}

}  // namespace mawarin
