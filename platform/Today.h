#pragma once

#include "platform/Date.h"

namespace mawarin {

// Today by the local clock. Tests may replace it (TestSeams.h).
Date Today();

}  // namespace mawarin
