// calibration_test.cpp -- the delay derived from timing one Delay against the time of day
#include <gtest/gtest.h>

#include <cstdint>

#include "calibration/retardo.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace {

constexpr std::uint16_t kReference = 275;

constexpr std::uint32_t Hundredths(std::uint32_t hours, std::uint32_t minutes,
                                   std::uint32_t seconds, std::uint32_t hundredths) {
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

struct CalibrationCase {
  const char* name;
  std::uint32_t start;  // time of day, hundredths
  double lasts_ms;      // how long Delay(275) really takes on this machine
  std::uint16_t expected;
};

// Starts the clock at the case's time of day with Delay(275) lasting as long as asked.
// Half a millisecond more keeps each reading clear of a hundredth's edge.
std::uint16_t Calibrate(const CalibrationCase& c) {
  sim::Reset({.start_time_of_day = c.start, .delay_stretch = (c.lasts_ms + 0.5) / kReference});
  return retardo::CalibrateDelay(kReference);
}

TEST(Calibration, DelayScalesWithTheMeasuredWait) {
  const CalibrationCase cases[] = {
      {"whole hundredths: 275 ms reads as 270", Hundredths(10, 15, 30, 40), 275, 280},
      {"a little slow", Hundredths(10, 15, 30, 40), 280, 270},
      {"minute changes between readings", Hundredths(10, 15, 59, 90), 270, 280},
      {"hour changes between readings", Hundredths(10, 59, 59, 90), 270, 280},
      {"slower", Hundredths(12, 0, 0, 0), 330, 229},
      {"twice as slow", Hundredths(12, 0, 0, 0), 550, 137},
      {"fast", Hundredths(12, 0, 0, 0), 110, 687},
      {"one hundredth, the largest result", Hundredths(12, 0, 0, 0), 10, 7562},
      {"readings equal: the reference", Hundredths(12, 0, 0, 0), 5, 275},
      {"across midnight: as on either side of it", Hundredths(23, 59, 59, 90), 270, 280},
  };
  for (const CalibrationCase& c : cases) EXPECT_EQ(Calibrate(c), c.expected) << c.name;
}

TEST(Calibration, MidnightCaseReallyEndsOnTheNextDay) {
  Calibrate({"across midnight", Hundredths(23, 59, 59, 90), 270, 280});
  std::uint16_t hours = 99;
  std::uint16_t minutes = 99;
  std::uint16_t seconds = 99;
  std::uint16_t hundredths = 99;
  platform::GetTime(hours, minutes, seconds, hundredths);
  EXPECT_EQ(Hundredths(hours, minutes, seconds, hundredths), Hundredths(0, 0, 0, 17));
}

TEST(Calibration, TakesOneReferenceWait) {
  sim::Reset();
  retardo::CalibrateDelay(kReference);
  EXPECT_EQ(sim::NowMs(), kReference);
}

}  // namespace
