#pragma once

#include "platform/clock/Date.h"

namespace mawarin {

// Today by the local clock. Tests may replace it (ClockSeams.h).
Date Today();

}  // namespace mawarin
