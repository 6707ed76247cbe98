// speaker_test.cpp -- the speaker's square wave and its tones on the stream, without a device
#include "platform/core/speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using platform::core::speaker::Speaker;
using platform::core::speaker::SpeakerStream;
using platform::core::speaker::Tone;
using platform::core::speaker::ToneSequencer;

constexpr int kRate = 48000;
constexpr double kSampleUs = 1e6 / kRate;
constexpr std::size_t kBlock = 256;
constexpr double kBlockUs = kBlock * kSampleUs;
constexpr double kLatencyUs = 20'000.0;

std::vector<float> RenderTone(std::uint16_t frequency, std::size_t samples) {
  Speaker speaker(kRate);
  std::vector<float> wave(samples);
  for (float& sample : wave) sample = speaker.Next(frequency);
  return wave;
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

TEST(Speaker, HighNotesDoNotAlias) {
  // A naive 7 kHz square folds its 7th harmonic (49 kHz) down to 1 kHz, at 1/7 of
  // the fundamental; the 5th (35 kHz) lands on 13 kHz.
  const auto wave = RenderTone(7000, kRate / 2);
  const double fundamental = Amplitude(wave, 7000);
  EXPECT_LT(Amplitude(wave, 1000) / fundamental, 0.02);
  EXPECT_LT(Amplitude(wave, 13000) / fundamental, 0.05);
}

TEST(Speaker, EverySoundFromSilenceBeginsAlike) {
  Speaker speaker(kRate);
  std::vector<float> first;
  std::vector<float> again;
  for (int i = 0; i < 37; ++i) first.push_back(speaker.Next(540));
  for (int i = 0; i < 2000; ++i) speaker.Next(0);  // the filters die away
  for (int i = 0; i < 37; ++i) again.push_back(speaker.Next(540));
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(first[i], again[i], 1e-4) << i;
}

// One callback: when it comes, relative to the first.
using Pace = std::function<double(int block)>;

struct Timeline {
  std::string name;
  Pace pace;
  double sample_us;  // how long the device really takes for a sample, on average
  double late_us;    // how much later than its even pace a callback may come
};

// The callback paces a device may keep: the drivers' 3.5-4.4 % fast streams, a slow one,
// uneven callbacks, callbacks in bursts of four, a callback held up now and then.
std::vector<Timeline> Timelines() {
  const auto jitter = [](int block) { return ((block * 7919) % 11 - 5) * 100.0; };
  return {
      {"steady", [](int b) { return b * kBlockUs; }, kSampleUs, 0.0},
      {"disk driver, 3.5 % fast", [=](int b) { return b * 5150.0 + jitter(b); }, 5150.0 / kBlock,
       500.0},
      {"dummy driver, 4.4 % fast", [=](int b) { return b * 5100.0 + jitter(b); }, 5100.0 / kBlock,
       500.0},
      {"3 % slow", [](int b) { return b * kBlockUs * 1.03; }, kSampleUs * 1.03, 0.0},
      {"uneven by 2.5 ms", [](int b) { return b * kBlockUs + ((b * 7919) % 11 - 5) * 500.0; },
       kSampleUs, 2500.0},
      {"bursts of four", [](int b) { return (b / 4 * 4 + 3) * kBlockUs; }, kSampleUs, 3 * kBlockUs},
      {"held up 15 ms every second",
       [](int b) { return b * kBlockUs + (b % 188 == 0 ? 15'000.0 : 0.0); }, kSampleUs, 15'000.0},
  };
}

// A tone with a frequency of its own, and where the stream sounded it.
struct Placed {
  Tone tone;
  double sounded_us = -1.0;  // when the callback handed its first sample over
  std::size_t samples = 0;
};

struct Script {
  std::vector<Placed> tones;
  // Hits (five chained 1 ms tones) and a 30 ms beep, one every 97 ms from `from` on.
  explicit Script(double from_us, double until_us) {
    std::uint16_t frequency = 100;
    for (double at = from_us; at < until_us; at += 97'000.0) {
      auto start = static_cast<std::uint64_t>(at);
      const bool beep = tones.size() % 7 == 6;
      for (int i = 0; i < (beep ? 1 : 5); ++i) {
        const std::uint64_t end = start + (beep ? 30'000 : 1'000);
        tones.push_back({{frequency++, start, end}});
        start = end;
      }
    }
  }
};

// Runs the script against the timeline: each tone reaches the queue at its start, as the
// game's Beep sends it; the callbacks then say where each frequency sounded. From block
// `reopened` on (if any) the device is one opened again.
void Play(const Timeline& timeline, Script& script, double until_us, int reopened = -1) {
  ToneSequencer sequencer(kRate, kLatencyUs);
  std::vector<std::uint16_t> block(kBlock);
  std::size_t next = 0;
  std::size_t sounding = script.tones.size();
  for (int b = 0;; ++b) {
    const double now = 1'000'000.0 + timeline.pace(b);
    if (now > until_us + 1'100'000.0) break;  // the last tones have sounded by then
    if (b == reopened) sequencer.Restart(kRate);
    while (next < script.tones.size() && 1'000'000.0 + script.tones[next].tone.start <= now) {
      Tone tone = script.tones[next++].tone;
      tone.start += 1'000'000;
      tone.end += 1'000'000;
      sequencer.Add(tone);
    }
    sequencer.Sequence(now, block);
    for (std::size_t i = 0; i < kBlock; ++i) {
      if (block[i] == 0) continue;
      const std::size_t index = block[i] - 100u;
      ASSERT_LT(index, script.tones.size());
      Placed& placed = script.tones[index];
      if (placed.samples == 0) {
        ASSERT_TRUE(index != sounding) << "tone " << index << " sounded twice";
        placed.sounded_us = now - 1'000'000.0 + i * timeline.sample_us;
      }
      sounding = index;
      ++placed.samples;
    }
  }
}

TEST(ToneSequencer, EveryToneSoundsWholeAndInTimeWhateverTheCallbacksPace) {
  for (const Timeline& timeline : Timelines()) {
    SCOPED_TRACE(timeline.name);
    // From the first second on: the loop has learnt the device's rate by then.
    Script script(1'000'000.0, 20'000'000.0);
    Play(timeline, script, 20'000'000.0);
    double worst_latency = 0.0;
    for (std::size_t i = 0; i < script.tones.size(); ++i) {
      const Placed& placed = script.tones[i];
      SCOPED_TRACE(testing::Message() << "tone " << i << " at " << placed.tone.start << " us");
      const double whole =
          static_cast<double>(placed.tone.end - placed.tone.start) / timeline.sample_us;
      // Within a sample, and what the learnt rate is still off by.
      ASSERT_GE(placed.samples, whole * 0.99 - 1.0);
      ASSERT_LE(placed.samples, whole * 1.01 + 1.0);
      ASSERT_GE(placed.sounded_us, static_cast<double>(placed.tone.start));
      worst_latency = std::max(worst_latency, placed.sounded_us - placed.tone.start);
    }
    EXPECT_LT(worst_latency, kLatencyUs + kBlockUs + timeline.late_us);
  }
}

TEST(ToneSequencer, ToneOfTheFirstSecondsLosesNothing) {
  for (const Timeline& timeline : Timelines()) {
    SCOPED_TRACE(timeline.name);
    Script script(0.0, 1'000'000.0);
    Play(timeline, script, 1'000'000.0);
    for (const Placed& placed : script.tones) {
      const double whole =
          static_cast<double>(placed.tone.end - placed.tone.start) / timeline.sample_us;
      EXPECT_GE(placed.samples, whole * 0.95) << placed.tone.start;
    }
  }
}

// The device closed in a silence at 3 s and opened again: its first callback comes `away`
// after the first tone asked for meanwhile, then at the dummy driver's pace. The tones that
// waited for it sound whole, in order and as far apart as asked, however long the device took
// to open (past the stale limit and past the clock's resync too), and as soon as it is back.
// The stream then catches up in the first silence long enough, never sounding a tone early or
// two at once, and a tone asked for after that has its usual latency again.
TEST(ToneSequencer, TonesAskedForWhileTheDeviceWasClosedSoundWholeAndAsFarApart) {
  constexpr double kPaceUs = 5100.0;
  constexpr double kClosedAtUs = 3'000'000.0;
  struct Reopen {
    const char* name;
    double closed_us;  // from the close to the first tone asked for
    double away_us;    // from that tone to the first callback
  };
  for (const Reopen& reopen : {Reopen{"opened at once", 1'000'000.0, 0.0},
                               Reopen{"back soon after it closed", 10'000.0, 5'000.0},
                               Reopen{"40 ms to open", 1'000'000.0, 40'000.0},
                               Reopen{"150 ms to open", 1'000'000.0, 150'000.0},
                               Reopen{"1.5 s to open", 1'000'000.0, 1'500'000.0}}) {
    SCOPED_TRACE(reopen.name);
    const double asked_us = kClosedAtUs + reopen.closed_us;
    const double back_at_us = asked_us + reopen.away_us;
    const auto last_block = static_cast<int>(kClosedAtUs / kPaceUs);
    const double gap_us = back_at_us - (last_block + 1) * kPaceUs;
    const Timeline timeline{"",
                            [=](int b) { return b * kPaceUs + (b > last_block ? gap_us : 0.0); },
                            kPaceUs / kBlock, 0.0};
    // Three hits 97 ms apart; two seconds later, one more.
    Script script(asked_us, asked_us + 3 * 97'000.0);
    const Script later(asked_us + 2'000'000.0, asked_us + 2'000'001.0);
    script.tones.insert(script.tones.end(), later.tones.begin(), later.tones.end());
    for (std::size_t i = 0; i < script.tones.size(); ++i) {
      script.tones[i].tone.frequency = static_cast<std::uint16_t>(100 + i);
    }
    Play(timeline, script, asked_us + 2'000'000.0, last_block + 1);
    for (std::size_t i = 0; i < script.tones.size(); ++i) {
      const Placed& placed = script.tones[i];
      SCOPED_TRACE(testing::Message() << "tone " << i);
      const double whole =
          static_cast<double>(placed.tone.end - placed.tone.start) / timeline.sample_us;
      ASSERT_GE(placed.samples, whole * 0.99 - 1.0);
      ASSERT_LE(placed.samples, whole * 1.01 + 1.0);
      ASSERT_GE(placed.sounded_us, static_cast<double>(placed.tone.start));
      if (i == 0) {
        // As soon as the device is back, or with its usual latency.
        EXPECT_LT(placed.sounded_us - static_cast<double>(placed.tone.start),
                  std::max(reopen.away_us, kLatencyUs) + kBlockUs + 500.0);
        continue;
      }
      const double sounded_apart = placed.sounded_us - script.tones[i - 1].sounded_us;
      const auto asked_apart =
          static_cast<double>(placed.tone.start - script.tones[i - 1].tone.start);
      const double slack = 0.01 * asked_apart + 2 * timeline.sample_us;
      if (static_cast<double>(placed.tone.start) <= back_at_us) {
        EXPECT_NEAR(sounded_apart, asked_apart, slack);
      } else {
        EXPECT_LE(sounded_apart, asked_apart + slack);
      }
    }
    EXPECT_LT(script.tones.back().sounded_us - script.tones.back().tone.start,
              kLatencyUs + kBlockUs + 500.0);
  }
}

TEST(ToneSequencer, ADeviceBackAtAnotherRateCountsItsTonesAtThatRate) {
  constexpr int kOtherRate = 44100;
  ToneSequencer sequencer(kRate, kLatencyUs);
  std::vector<std::uint16_t> block(kBlock);
  for (int b = 0; b < 600; ++b) sequencer.Sequence(b * 5100.0, block);  // learns a fast rate
  sequencer.Restart(kOtherRate);
  sequencer.Add({1000, 5'000'000, 5'001'000});
  std::size_t samples = 0;
  for (int b = 0; b < 20; ++b) {
    sequencer.Sequence(5'000'000.0 + b * kBlock * 1e6 / kOtherRate, block);
    samples += static_cast<std::size_t>(std::count(block.begin(), block.end(), 1000));
  }
  EXPECT_EQ(samples, 44u);
  // And the wave has its period at that rate.
  SpeakerStream stream(kRate, kLatencyUs);
  stream.Restart(kOtherRate);
  stream.Add({1000, 0, 100'000});
  std::vector<float> wave;
  std::vector<float> out(kBlock);
  for (int b = 0; b < 20; ++b) {
    stream.Render(kLatencyUs + b * kBlock * 1e6 / kOtherRate, out);
    wave.insert(wave.end(), out.begin(), out.end());
  }
  const auto crossings = RisingCrossings(wave, kOtherRate / 50);
  ASSERT_GE(crossings.size(), 40u);
  EXPECT_NEAR(static_cast<double>(crossings.back() - crossings.front()) /
                  static_cast<double>(crossings.size() - 1),
              kOtherRate / 1000.0, 0.05);
}

// The queue as the game fills it, each block asked for on time.
std::vector<std::uint16_t> Sequence(ToneSequencer& sequencer, double now_us, std::size_t count) {
  std::vector<std::uint16_t> out(count);
  sequencer.Sequence(now_us, out);
  return out;
}

TEST(ToneSequencer, BackToBackTonesLeaveNoGap) {
  ToneSequencer sequencer(kRate, kLatencyUs);
  sequencer.Add({2000, 10'000, 11'000});
  sequencer.Add({2500, 11'000, 12'000});
  // One block from 0 to 20 ms of the stream, 960 samples: 48 of each tone from 10 ms on.
  const auto frequencies = Sequence(sequencer, kLatencyUs, 1500);
  for (std::size_t i = 0; i < 1500; ++i) {
    const std::uint16_t expected = i < 480 ? 0 : i < 528 ? 2000 : i < 576 ? 2500 : 0;
    ASSERT_EQ(frequencies[i], expected) << i;
  }
}

TEST(ToneSequencer, BackToBackTonesLeaveNoGapAtALearntRate) {
  // 20.3 us a sample: a 1 ms tone is 49.3 samples, and the next one's time falls after the
  // 49th. Five tones, in blocks that keep that pace.
  ToneSequencer sequencer(kRate, kLatencyUs);
  constexpr double kPaceUs = 20.3 * kBlock;
  std::vector<std::uint16_t> block(kBlock);
  std::vector<std::uint16_t> heard;
  for (int b = 0; b < 600; ++b) {
    const double now = b * kPaceUs;
    if (b == 500) {
      auto start = static_cast<std::uint64_t>(now);
      for (std::uint16_t frequency = 1000; frequency < 1005; ++frequency, start += 1000) {
        sequencer.Add({frequency, start, start + 1000});
      }
    }
    sequencer.Sequence(now, block);
    if (b >= 500) heard.insert(heard.end(), block.begin(), block.end());
  }
  auto first = std::find(heard.begin(), heard.end(), 1000);
  ASSERT_NE(first, heard.end());
  for (std::uint16_t frequency = 1000; frequency < 1005; ++frequency) {
    EXPECT_EQ(std::count(first, first + 49, frequency), 49) << frequency;
    EXPECT_EQ(std::count(first, first + 49, 0), 0) << "a gap before " << frequency + 1;
    first += 49;
  }
}

TEST(ToneSequencer, LaterToneCutsAWaitingOneShort) {
  ToneSequencer sequencer(kRate, 0.0);
  sequencer.Add({440, 0, 10'000});
  sequencer.Add({880, 5'000, 6'000});
  sequencer.Add({660, 8'000, 9'000});
  sequencer.Add({330, 7'000, 7'500});  // starts before the 660 Hz one: that one goes
  const auto frequencies = Sequence(sequencer, 0.0, 480);
  const auto count = [&](std::uint16_t f) {
    return std::count(frequencies.begin(), frequencies.end(), f);
  };
  EXPECT_EQ(count(440), 240);
  EXPECT_EQ(count(880), 48);
  EXPECT_EQ(count(330), 24);
  EXPECT_EQ(count(660), 0);
}

TEST(ToneSequencer, ToneTooLateForItsPlaceIsShiftedNotClipped) {
  ToneSequencer sequencer(kRate, kLatencyUs);
  Sequence(sequencer, 100'000.0, kBlock);  // the stream stands at 80 ms
  // Asked for at 60 ms, 20 ms before the stream's place: it sounds at once, and whole.
  sequencer.Add({700, 60'000, 61'000});
  const auto frequencies = Sequence(sequencer, 100'000.0 + kBlockUs, kBlock);
  for (std::size_t i = 0; i < kBlock; ++i) ASSERT_EQ(frequencies[i], i < 48 ? 700 : 0) << i;
}

TEST(ToneSequencer, AfterAStallOnlyRecentTonesSound) {
  ToneSequencer sequencer(kRate, kLatencyUs);
  Sequence(sequencer, 100'000.0, kBlock);
  // The device stops for a second; the game beeps on meanwhile.
  sequencer.Add({400, 200'000, 300'000});
  sequencer.Add({500, 1'000'000, 1'001'000});
  const auto frequencies = Sequence(sequencer, 1'100'000.0, kBlock);
  EXPECT_EQ(std::count(frequencies.begin(), frequencies.end(), 400), 0);
  EXPECT_EQ(std::count(frequencies.begin(), frequencies.end(), 500), 48);
}

TEST(SpeakerStream, HitSoundsWithoutAGap) {
  SpeakerStream stream(kRate, kLatencyUs);
  std::vector<float> wave;
  std::vector<float> block(kBlock);
  std::uint64_t start = 100'000;
  for (int b = 0; b < 40; ++b) {
    const double now = b * 5100.0;
    if (b == 20) {
      for (std::uint16_t frequency : {440, 540, 640, 540, 440}) {
        stream.Add({frequency, start, start + 1000});
        start += 1000;
      }
    }
    stream.Render(now, block);
    wave.insert(wave.end(), block.begin(), block.end());
  }
  const auto first = static_cast<std::size_t>(
      std::find_if(wave.begin(), wave.end(), [](float x) { return x != 0.0f; }) - wave.begin());
  ASSERT_LT(first, wave.size());
  for (std::size_t from = first; from < first + 240; from += 12) {
    EXPECT_GT(Rms(wave, from, 12), 0.05) << "quiet at sample " << from - first;
  }
}

}  // namespace
