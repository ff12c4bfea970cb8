#pragma once

#include <algorithm>
#include <cstdint>

namespace mawarin {

// The points of one stop: Max(0, 10 − 2 × turns − 3 × error). Worked out in 64 bits and never
// more than a whole game's score, so that no figures can overflow what the points are added to.
inline std::int32_t StopPoints(std::int32_t turns, std::int32_t error) {
  constexpr std::int64_t kGameScoreLimit = 100;
  const std::int64_t points = 10 - 2 * std::int64_t{turns} - 3 * std::int64_t{error};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(points, 0, kGameScoreLimit));
}

}  // namespace mawarin
