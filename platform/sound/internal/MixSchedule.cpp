#include "platform/sound/internal/MixSchedule.h"

#include <algorithm>
#include <cmath>

namespace mawarin {

void MixSchedule::Restart() { mixed_ = 0; }

void MixSchedule::Mixed(double now_us) {
  origins_[static_cast<std::size_t>(mixed_) % kWindow] = now_us - static_cast<double>(mixed_) * buffer_us_;
  ++mixed_;
}

namespace {
// The calls of one game tick follow each other within microseconds, unless the machine stalls.
constexpr double kTogetherUs = 5000.0;
}

int MixSchedule::LeadFrames(double now_us) {
  if (now_us - together_us_ > kTogetherUs || now_us < together_us_) together_us_ = now_us;
  now_us = together_us_;
  if (mixed_ == 0) return 0;
  const auto known = std::min<std::size_t>(static_cast<std::size_t>(mixed_), kWindow);
  const double origin = *std::min_element(origins_.begin(), origins_.begin() + static_cast<std::ptrdiff_t>(known));
  // Between buffers k and k + 1 on the grid this is k's share of a buffer, so the sound begins
  // a buffer's time after the call in whichever buffer is mixed next; behind the grid (the
  // mixer was late) it begins at once.
  const double buffers = (now_us - origin) / buffer_us_ + 1.0 - static_cast<double>(mixed_);
  const double frames = std::floor(buffers * buffer_frames_);
  return static_cast<int>(std::clamp(frames, 0.0, static_cast<double>(kMostLeadBuffers * buffer_frames_ - 1)));
}

}  // namespace mawarin
