// clock.h -- the device's monotonic clock and its precise sleep
#pragma once

#include <cstdint>

namespace platform::sdl::clock {

// Sets the clock's zero and the time of day at that zero.
void Start();
// Microseconds since Start(); safe from any thread once started.
std::uint64_t Now();
// Microseconds since local midnight at Start().
std::uint64_t TimeOfDayAtZero();
// Sleeps until the deadline with little error and little CPU.
void SleepUntil(std::uint64_t deadline);
// Sleeps until about then: a little late, and no CPU spent on being exact.
void SleepRoughlyUntil(std::uint64_t then);

}  // namespace platform::sdl::clock
