// speaker_test.cpp -- the speaker's square wave rendered from its timeline, without a device
#include "platform/sdl/speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

using platform::sdl::Speaker;
using platform::sdl::ToneTimeline;

constexpr int kRate = 48000;
constexpr double kSampleUs = 1e6 / kRate;

std::vector<float> Render(ToneTimeline& timeline, double first_us, std::size_t samples) {
  Speaker speaker(kRate);
  std::vector<float> out(samples);
  speaker.Render(timeline, first_us, out);
  return out;
}

std::vector<float> RenderTone(std::uint16_t frequency, std::size_t samples) {
  ToneTimeline timeline;
  timeline.Add(frequency, 0, static_cast<std::uint64_t>(samples * kSampleUs) + 1);
  return Render(timeline, 0.0, samples);
}

// The positions of the upward zero crossings, from sample `from` on.
std::vector<std::size_t> RisingCrossings(const std::vector<float>& wave, std::size_t from) {
  std::vector<std::size_t> crossings;
  for (std::size_t i = from + 1; i < wave.size(); ++i) {
    if (wave[i - 1] < 0.0f && wave[i] >= 0.0f) crossings.push_back(i);
  }
  return crossings;
}

// The amplitude of one frequency in the wave (Goertzel).
double Amplitude(const std::vector<float>& wave, double frequency) {
  const double w = 2.0 * std::numbers::pi * frequency / kRate;
  double s1 = 0.0;
  double s2 = 0.0;
  for (float x : wave) {
    const double s0 = x + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / wave.size();
}

double Rms(const std::vector<float>& wave, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) sum += wave[i] * wave[i];
  return std::sqrt(sum / count);
}

TEST(Speaker, ToneHasItsPeriod) {
  const auto wave = RenderTone(440, kRate / 4);
  const auto crossings = RisingCrossings(wave, kRate / 20);  // the filters have settled
  ASSERT_GE(crossings.size(), 40u);
  const double period = static_cast<double>(crossings.back() - crossings.front()) /
                        static_cast<double>(crossings.size() - 1);
  EXPECT_NEAR(period, kRate / 440.0, 0.05);
}

TEST(Speaker, EighteenHertzOrLessIsSilence) {
  for (std::uint16_t frequency : {0, 1, 18}) {
    SCOPED_TRACE(frequency);
    for (float sample : RenderTone(frequency, kRate / 10)) ASSERT_EQ(sample, 0.0f);
  }
  EXPECT_GT(Rms(RenderTone(19, kRate), 0, kRate), 0.01);
}

TEST(Speaker, ToneSoundsFromItsTimeStampOn) {
  ToneTimeline timeline;
  timeline.Add(1000, 10'000, 20'000);
  // Rendering from 5 ms on: the tone begins 5 ms, 240 samples, into the block.
  const auto wave = Render(timeline, 5'000.0, kRate / 50);
  for (std::size_t i = 0; i < 240; ++i) ASSERT_EQ(wave[i], 0.0f) << i;
  EXPECT_NE(wave[241], 0.0f);
  EXPECT_GT(Rms(wave, 240, 480), 0.05);
}

TEST(Speaker, BackToBackShortTonesLeaveNoGap) {
  ToneTimeline timeline;
  timeline.Add(2000, 10'000, 11'000);
  timeline.Add(2500, 11'000, 12'000);
  ToneTimeline copy = timeline;
  for (std::uint64_t t = 10'000; t < 12'000; ++t) ASSERT_NE(copy.FrequencyAt(t), 0) << t;
  EXPECT_EQ(copy.FrequencyAt(12'000), 0);

  const auto wave = Render(timeline, 0.0, 600);  // 12.5 ms
  const double whole = Rms(wave, 480, 96);
  for (std::size_t from = 480; from < 576; from += 12) {
    EXPECT_GT(Rms(wave, from, 12), whole / 2) << "quiet at sample " << from;
  }
}

TEST(Speaker, LaterToneCutsAnEarlierOneShort) {
  ToneTimeline timeline;
  timeline.Add(440, 0, 10'000);
  timeline.Add(880, 5'000, 6'000);
  EXPECT_EQ(timeline.FrequencyAt(4'999), 440);
  EXPECT_EQ(timeline.FrequencyAt(5'000), 880);
  EXPECT_EQ(timeline.FrequencyAt(6'000), 0);
  EXPECT_TRUE(timeline.Empty());
}

TEST(Speaker, HighNotesDoNotAlias) {
  // A naive 7 kHz square folds its 7th harmonic (49 kHz) down to 1 kHz, at 1/7 of
  // the fundamental; the 5th (35 kHz) lands on 13 kHz.
  const auto wave = RenderTone(7000, kRate / 2);
  const double fundamental = Amplitude(wave, 7000);
  EXPECT_LT(Amplitude(wave, 1000) / fundamental, 0.02);
  EXPECT_LT(Amplitude(wave, 13000) / fundamental, 0.05);
}

}  // namespace

namespace {

using platform::sdl::SampleClock;

constexpr double kLatencyUs = 30'000.0;
constexpr std::size_t kBlock = 512;
constexpr double kBlockUs = kBlock * kSampleUs;

// Callbacks come unevenly (up to 2.5 ms early or late), and the sound card's clock
// runs 0.1 % fast against the device clock.
double CallbackTime(int block) {
  const double jitter = ((block * 7919) % 11 - 5) * 500.0;
  return 1'000'000.0 + block * kBlockUs * 0.999 + jitter;
}

TEST(SampleClock, BlocksFollowOnAndStayALatencyBehindTheClock) {
  SampleClock clock(kRate, kLatencyUs);
  double previous_end = 0.0;
  for (int block = 0; block < 2000; ++block) {
    SCOPED_TRACE(block);
    const double now = CallbackTime(block);
    const double start = clock.NextBlock(now, kBlock);
    // No gap or overlap a beep could fall into: only the slow pull, tens of microseconds.
    if (block > 0) {
      EXPECT_NEAR(start, previous_end, 50.0);
    }
    EXPECT_NEAR(start, now - kLatencyUs, 6'000.0);
    previous_end = start + kBlockUs;
  }
}

TEST(SampleClock, StalledStreamJumpsBackToTheClock) {
  SampleClock clock(kRate, kLatencyUs);
  clock.NextBlock(1'000'000.0, kBlock);
  EXPECT_DOUBLE_EQ(clock.NextBlock(1'500'000.0, kBlock), 1'500'000.0 - kLatencyUs);
}

}  // namespace
