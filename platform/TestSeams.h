#pragma once

#include <cstdint>

// Hooks that let tests drive the platform without a wall clock, a real pointer or real time.
// Only tests (and the in-process probes in bench/) call them.

namespace mawarin {
class Timer;
}

namespace mawarin::testing {

// Microseconds: once set, Microseconds() returns the set value until changed or switched back.
void SetFakeMicroseconds(double now);
void AdvanceFakeMicroseconds(double delta);
void UseRealMicroseconds();
bool FakeMicrosecondsActive();

// Timers: in manual mode no Qt timer runs; tests fire timers themselves.
void SetManualTimers(bool manual);
void FireTimer(Timer& timer);
int FireActiveTimers();  // fires every timer whose Mode is not off; returns how many

// Cooperative threads: in manual mode the event loop gives no turns; tests run rounds.
void SetManualThreads(bool manual);
void RunThreadRound();
int LiveThreadCount();

// Random numbers: a fixed seed gives a repeatable sequence.
void SeedRnd(std::uint64_t seed);

// The Option (Alt) key as AsyncAltKey reports it.
void SetAltKey(bool down);
void UseRealAltKey();

// How many exceptions the handler boundary has reported so far.
int ReportedExceptionCount();

}  // namespace mawarin::testing
