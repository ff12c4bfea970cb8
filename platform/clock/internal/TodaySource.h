#pragma once

#include "platform/clock/Date.h"

namespace mawarin {

// Where Today() reads the day: the local clock, unless a test installs a source of its own
// (ClockSeams.h). Used inside the platform only.
using TodaySource = Date (*)();

// nullptr puts the local clock back.
void UseTodaySource(TodaySource source);

}  // namespace mawarin
