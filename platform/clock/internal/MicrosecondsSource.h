#pragma once

namespace mawarin {

// Where Microseconds() reads the time: the monotonic clock, unless a test installs a source of
// its own (ClockSeams.h). Used inside the platform only.
using MicrosecondsSource = double (*)();

// nullptr puts the monotonic clock back.
void UseMicrosecondsSource(MicrosecondsSource source);
MicrosecondsSource CurrentMicrosecondsSource();

}  // namespace mawarin
