// retardo.cpp -- timing one busy delay against the time-of-day clock
#include "calibration/retardo.h"

#include "platform/system.h"

namespace retardo {

namespace {

constexpr std::uint32_t HundredthsPerDay = 24u * 60 * 60 * 100;

// The time of day folded into hundredths since midnight.
std::uint32_t HundredthsNow() {
  std::uint16_t hours = 0;
  std::uint16_t minutes = 0;
  std::uint16_t seconds = 0;
  std::uint16_t hundredths = 0;
  platform::GetTime(hours, minutes, seconds, hundredths);
  return std::uint32_t{hours} * 60 * 60 * 100 + std::uint32_t{minutes} * 60 * 100 +
         std::uint32_t{seconds} * 100 + hundredths;
}

// Milliseconds of clock time that Delay(milliseconds) took.
std::uint32_t MeasureDelay(std::uint16_t milliseconds) {
  const std::uint32_t first = HundredthsNow();
  platform::Delay(milliseconds);
  std::uint32_t second = HundredthsNow();
  // Mended: across midnight the second reading is smaller; count it into the next day.
  if (second < first) second += HundredthsPerDay;
  return (second - first) * 10;
}

void ScaleDelay(std::uint32_t measured, std::uint16_t reference, std::uint16_t& result) {
  if (measured == 0) {
    result = reference;
    return;
  }
  result = static_cast<std::uint16_t>(std::uint32_t{reference} * reference / measured);
}

}  // namespace

std::uint16_t CalibrateDelay(std::uint16_t reference) {
  const std::uint32_t measured = MeasureDelay(reference);
  std::uint16_t result = 0;
  ScaleDelay(measured, reference, result);
  return result;
}

}  // namespace retardo
