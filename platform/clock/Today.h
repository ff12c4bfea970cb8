#pragma once

#include "platform/clock/Date.h"

namespace mawarin {

// Today by the local clock. Tests may replace it (TestSeams.h).
Date Today();

}  // namespace mawarin
