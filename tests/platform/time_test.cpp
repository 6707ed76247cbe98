// time_test.cpp -- Delay, Beep and the time of day on the virtual clock
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace {

// Checks that waits, tones and the time of day agree on one virtual clock, which moves by exact
// amounts, so the tests compare for equality. Each test resets the clock, lets calls such as
// Delay, Beep and ReadKey move it, and then reads it as milliseconds, microseconds or hours to
// hundredths.
struct Clock {
  std::uint16_t hours, minutes, seconds, hundredths;
  bool operator==(const Clock&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Clock& c) {
  return out << c.hours << ":" << c.minutes << ":" << c.seconds << "." << c.hundredths;
}

Clock Now() {
  Clock c{};
  platform::GetTime(c.hours, c.minutes, c.seconds, c.hundredths);
  return c;
}

// 10:15:30.40 gives ((10 * 60 + 15) * 60 + 30) * 100 + 40 = 3693040.
constexpr std::uint32_t Hundredths(std::uint32_t h, std::uint32_t m, std::uint32_t s,
                                   std::uint32_t hh) {
  return ((h * 60 + m) * 60 + s) * 100 + hh;
}

TEST(Delay, ShortDelaysChainWithoutDrift) {
  sim::Reset();
  for (int i = 0; i < 150; ++i) platform::Delay(1);
  platform::Delay(275);
  EXPECT_EQ(sim::NowUs(), 425'000u);
  platform::Delay(0);
  EXPECT_EQ(sim::NowUs(), 425'000u);
}

// The first Delay ends at 10 ms and the key comes at 100 or 11 ms. The next Delay must run from
// the key: 11 + 5 = 16, not 15 as counted from the old deadline.
TEST(Delay, AWaitAfterAPauseCountsFromNow) {
  // However soon after the previous deadline the player's key came.
  for (const std::uint64_t key_ms : {100u, 11u}) {
    SCOPED_TRACE(key_ms);
    sim::Reset();
    platform::Delay(10);
    sim::QueueKey('k', key_ms);
    platform::ReadKey();
    platform::Delay(5);
    EXPECT_EQ(sim::NowMs(), key_ms + 5);
  }
}

TEST(Delay, TheStretchMakesDelaysLongerButNotBeeps) {
  sim::Reset({.delay_stretch = 2.0});
  platform::Delay(275);
  EXPECT_EQ(sim::NowMs(), 550u);
  // The beep lasts its plain 100 ms: 550 + 100 = 650.
  platform::Beep(440, 100);
  EXPECT_EQ(sim::NowMs(), 650u);
  sim::Reset({.delay_stretch = 0.5});
  platform::Delay(250);
  platform::Delay(250);
  EXPECT_EQ(sim::NowMs(), 250u);
}

TEST(Delay, TheStretchHoldsForShortDelaysBackToBack) {
  sim::Reset({.delay_stretch = 2.0});
  // The factor applies to each short delay in full: (150 + 275) * 2 = 850 ms, and below 100 * 2 *
  // 1.5 = 300.
  for (int i = 0; i < 150; ++i) platform::Delay(1);
  platform::Delay(275);
  EXPECT_EQ(sim::NowMs(), 850u);
  sim::Reset({.delay_stretch = 1.5});
  for (int i = 0; i < 100; ++i) platform::Delay(2);
  EXPECT_EQ(sim::NowMs(), 300u);
}

TEST(Beep, BackToBackBeepsLeaveNoGaps) {
  sim::Reset();
  platform::Beep(440, 100);
  platform::Beep(18, 50);  // silent, but logged with its time
  platform::Delay(25);
  platform::Beep(880, 1);
  // A beep of no length leaves no tone and takes no time, so three tones are logged.
  platform::Beep(880, 0);
  ASSERT_EQ(sim::Tones().size(), 3u);
  const auto expect = [](const sim::Tone& tone, std::uint16_t f, std::uint64_t a, std::uint64_t b) {
    EXPECT_EQ(tone.frequency, f);
    EXPECT_EQ(tone.start_us, a);
    EXPECT_EQ(tone.end_us, b);
  };
  expect(sim::Tones()[0], 440, 0, 100'000);
  expect(sim::Tones()[1], 18, 100'000, 150'000);
  expect(sim::Tones()[2], 880, 175'000, 176'000);
  EXPECT_EQ(sim::NowUs(), 176'000u);
}

TEST(GetTime, FollowsTheClockFromTheStartTime) {
  sim::Reset({.start_time_of_day = Hundredths(10, 15, 30, 40)});
  EXPECT_EQ(Now(), (Clock{10, 15, 30, 40}));
  platform::Delay(280);
  EXPECT_EQ(Now(), (Clock{10, 15, 30, 68}));
  // 280 + 65535 ms after 30.40 seconds is 96.215 seconds, so one minute and 36.21: the part below
  // a hundredth is cut off, not rounded.
  platform::Delay(65535);
  EXPECT_EQ(Now(), (Clock{10, 16, 36, 21}));
}

TEST(GetTime, WrapsAtMidnight) {
  sim::Reset({.start_time_of_day = Hundredths(23, 59, 59, 90)});
  // 205 ms is 20.5 hundredths; with the 90 that makes 110.5, one second and 10 hundredths past it.
  platform::Delay(205);
  EXPECT_EQ(Now(), (Clock{0, 0, 0, 10}));
}

}  // namespace
