// time.cpp -- Delay, Beep and the time of day over the device's monotonic clock
#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/internal.h"
#include "platform/system.h"

namespace platform {
namespace {

constexpr std::uint64_t kDayUs = 24ull * 60 * 60 * 1000 * 1000;

struct Schedule {
  bool has_deadline = false;
  std::uint64_t last_deadline = 0;
};

Schedule schedule;

// A wait that starts right after the previous one's deadline counts from that
// deadline, so runs of short waits and beeps neither drift nor leave gaps.
std::uint64_t WaitStart() {
  const std::uint64_t now = device::Now();
  const bool chained = schedule.has_deadline && now >= schedule.last_deadline &&
                       now - schedule.last_deadline < core::kWaitChainUs;
  return chained ? schedule.last_deadline : now;
}

void WaitTo(std::uint64_t deadline) {
  core::NoteWait();
  schedule.has_deadline = true;
  schedule.last_deadline = deadline;
  device::WaitUntil(deadline);
}

}  // namespace

void Delay(std::uint16_t milliseconds) {
  if (milliseconds == 0) return;
  WaitTo(WaitStart() + std::uint64_t{milliseconds} * 1000);
}

void Beep(std::uint16_t frequency, std::uint16_t milliseconds) {
  if (milliseconds == 0) return;
  const std::uint64_t start = WaitStart();
  const std::uint64_t end = start + std::uint64_t{milliseconds} * 1000;
  device::Tone(frequency, start, end);
  WaitTo(end);
}

void GetTime(std::uint16_t& hours, std::uint16_t& minutes, std::uint16_t& seconds,
             std::uint16_t& hundredths) {
  const std::uint64_t day_hundredths = (device::TimeOfDayAtZero() + device::Now()) % kDayUs / 10000;
  hundredths = static_cast<std::uint16_t>(day_hundredths % 100);
  seconds = static_cast<std::uint16_t>(day_hundredths / 100 % 60);
  minutes = static_cast<std::uint16_t>(day_hundredths / 6000 % 60);
  hours = static_cast<std::uint16_t>(day_hundredths / 360000);
}

namespace core {

void EndWaitChain() {
  schedule.has_deadline = false;
}

void ResetTime() {
  schedule = Schedule{};
}

}  // namespace core
}  // namespace platform
