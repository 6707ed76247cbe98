// clock.h -- the device's monotonic clock and its precise sleep
#pragma once

#include <cstdint>

namespace platform::sdl::clock {

// Sets the clock's zero and the time of day at that zero.
void Start();
// Microseconds since Start(), the time paused left out; safe from any thread once started.
std::uint64_t Now();
// Microseconds since Start(), pauses and all.
std::uint64_t Elapsed();
// Microseconds since local midnight when Now() read 0: a pause moves it on, so the time of
// day runs on as a real clock's does.
std::uint64_t TimeOfDayAtZero();
// Stops Now() where it is until Resume(); every wait and tone resumes where it was.
void Pause();
void Resume();
bool Paused();
// Sleeps until the deadline with little error and little CPU.
void SleepUntil(std::uint64_t deadline);
// Sleeps until about then: a little late, and no CPU spent on being exact.
void SleepRoughlyUntil(std::uint64_t then);

}  // namespace platform::sdl::clock
