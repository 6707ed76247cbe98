// clock.cpp -- the device's monotonic clock and its precise sleep
#include "platform/sdl/clock.h"

#include <SDL.h>
#include <sys/prctl.h>
#include <sys/time.h>

#include <ctime>
#include <mutex>
#include <optional>

namespace platform::sdl::clock {
namespace {

// Even with the slack at its least the kernel wakes a sleeper late, by up to a hundred
// microseconds on a machine whose cores sit idle: the last stretch is spun.
constexpr std::uint64_t kSpinUs = 100;

Uint64 counter_at_zero = 0;
Uint64 counter_frequency = 1;

// The audio thread reads the clock too.
struct Stops {
  std::mutex mutex;
  std::uint64_t time_of_day_at_zero = 0;
  std::uint64_t paused_total = 0;          // microseconds of pauses that have ended
  std::optional<std::uint64_t> paused_at;  // Elapsed() when the pause began
};
Stops stops;

std::uint64_t MicrosecondsOfDay(const timeval& now) {
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::uint64_t seconds = (local.tm_hour * 60ull + local.tm_min) * 60ull + local.tm_sec;
  return seconds * 1'000'000ull + static_cast<std::uint64_t>(now.tv_usec);
}

void SleepFor(std::uint64_t microseconds) {
  const timespec span{static_cast<time_t>(microseconds / 1'000'000),
                      static_cast<long>(microseconds % 1'000'000 * 1000)};
  nanosleep(&span, nullptr);  // woken early by a signal: the caller sleeps again
}

}  // namespace

void Start() {
  // The default slack of 50 us would make every short wait late by that much.
  prctl(PR_SET_TIMERSLACK, 1ul);
  counter_frequency = SDL_GetPerformanceFrequency();
  timeval now{};
  gettimeofday(&now, nullptr);
  counter_at_zero = SDL_GetPerformanceCounter();
  const std::lock_guard lock(stops.mutex);
  stops.time_of_day_at_zero = MicrosecondsOfDay(now);
}

std::uint64_t Elapsed() {
  const Uint64 ticks = SDL_GetPerformanceCounter() - counter_at_zero;
  return ticks / counter_frequency * 1'000'000ull +
         ticks % counter_frequency * 1'000'000ull / counter_frequency;
}

std::uint64_t Now() {
  const std::lock_guard lock(stops.mutex);
  return stops.paused_at.value_or(Elapsed()) - stops.paused_total;
}

std::uint64_t TimeOfDayAtZero() {
  const std::lock_guard lock(stops.mutex);
  return stops.time_of_day_at_zero;
}

void Pause() {
  const std::lock_guard lock(stops.mutex);
  if (!stops.paused_at) stops.paused_at = Elapsed();
}

void Resume() {
  const std::lock_guard lock(stops.mutex);
  if (!stops.paused_at) return;
  const std::uint64_t paused = Elapsed() - *stops.paused_at;
  stops.paused_total += paused;
  stops.time_of_day_at_zero += paused;
  stops.paused_at.reset();
}

bool Paused() {
  const std::lock_guard lock(stops.mutex);
  return stops.paused_at.has_value();
}

void SleepUntil(std::uint64_t deadline) {
  for (std::uint64_t now = Now(); now < deadline; now = Now()) {
    if (deadline - now > kSpinUs) SleepFor(deadline - now - kSpinUs);
  }
}

void SleepRoughlyUntil(std::uint64_t then) {
  const std::uint64_t now = Now();
  if (now < then) SleepFor(then - now);
}

}  // namespace platform::sdl::clock
