#pragma once

// Hooks into the clock room, for tests (and the in-process probes in bench/) only: time that
// moves when the test moves it, timers and threads that run when the test runs them, repeatable
// random numbers and a day of the test's choosing.

#include <cstdint>
#include <optional>

namespace mawarin {
class Timer;
}

namespace mawarin::seams {

// Microseconds: once set, Microseconds() returns the set value until changed or switched back.
void SetFakeMicroseconds(double now);
void AdvanceFakeMicroseconds(double delta);
void UseRealMicroseconds();
bool FakeMicrosecondsActive();

// Timers: in manual mode no Qt timer runs; tests fire timers themselves. Switched on before any
// timer runs; switched off, the timers that still run go on under Qt's timers.
void SetManualTimers(bool manual);
// The timer's wait runs out, as when the event loop delivers its timeout: a repeating timer
// starts its wait for the next point of its grid, then the timer fires.
void FireTimer(Timer& timer);
// When a repeating timer is due next (a reading of Microseconds), also in manual mode, where
// the test delivers it; empty unless it repeats.
std::optional<double> NextTimerPoint(const Timer& timer);
// In manual mode, the milliseconds of the wait that the timer started last, while it runs;
// empty while the timer waits for nothing.
std::optional<int> RequestedWait(const Timer& timer);
// Fires every timer whose Mode is not off, in the order in which they were switched on; returns
// how many.
int FireActiveTimers();

// Cooperative threads: in manual mode the event loop gives no turns; tests run rounds.
void SetManualThreads(bool manual);
void RunThreadRound();
int LiveThreadCount();

// Random numbers: a fixed seed gives a repeatable sequence.
void SeedRnd(std::uint64_t seed);

// Today: once set, Today() answers the set day until UseRealToday.
void SetFakeToday(std::int32_t month, std::int32_t day);
void UseRealToday();

}  // namespace mawarin::seams
