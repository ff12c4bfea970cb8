#pragma once

namespace mawarin {

// Microseconds on a monotonic clock, as a Double. Tests may replace the source (ClockSeams.h).
double Microseconds();

}  // namespace mawarin
