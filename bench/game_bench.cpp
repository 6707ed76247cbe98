// game_bench.cpp -- the speaker on the SDL device: from a Beep to its sound, and the hit chirp's
// five beeps heard without a gap
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "decorations/adornos.h"
#include "platform/core/core.h"
#include "platform/device.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/headless.h"
#include "platform/sdl/speaker.h"

namespace {

using platform::sdl::SampleClock;
using platform::sdl::Speaker;
using platform::sdl::ToneTimeline;
namespace audio = platform::sdl::audio;

// Headless unless the environment names other drivers.
const bool kDummyDrivers = platform::sdl::UseDummyDrivers(false);

constexpr double kSampleUs = 1e6 / audio::kSampleRate;
constexpr double kBlockUs = audio::kBlockSamples * kSampleUs;
// A sample this far from zero is sound: 1 % of the speaker's full swing.
constexpr float kAudible = 0.0025f;
constexpr std::uint16_t kChirp[] = {440, 540, 640, 540, 440};

double At(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// The device's audio thread: a block every block time, up to 2.5 ms early or late, on a sound
// card whose clock runs 0.1 % fast against the device clock.
double CallbackTime(int block) {
  const double jitter = ((block * 7919) % 11 - 5) * 500.0;
  return 1'000'000.0 + block * kBlockUs * 0.999 + jitter;
}

// Device time from a Beep of 1 ms at beep_us until its first sound leaves the callback:
// the time of the callback that renders it plus the sample's place in the block.
double BeepToSoundUs(double beep_us) {
  ToneTimeline timeline;
  SampleClock clock(audio::kSampleRate, audio::kLatencyUs);
  Speaker speaker(audio::kSampleRate);
  std::vector<float> block(audio::kBlockSamples);
  bool beeped = false;
  for (int n = 0;; ++n) {
    const double now = CallbackTime(n);
    if (!beeped && now >= beep_us) {
      timeline.Add(440, static_cast<std::uint64_t>(beep_us),
                   static_cast<std::uint64_t>(beep_us) + 1000);
      beeped = true;
    }
    speaker.Render(timeline, clock.NextBlock(now, block.size()), block);
    const auto sound =
        std::find_if(block.begin(), block.end(), [](float x) { return std::abs(x) > kAudible; });
    if (sound != block.end()) return now + (sound - block.begin()) * kSampleUs - beep_us;
  }
}

// Beeps at 200 phases of the callbacks, after the stream has settled.
void BM_BeepToSound(benchmark::State& state) {
  std::vector<double> latency_ms;
  for (auto _ : state) {
    for (int phase = 0; phase < 200; ++phase) {
      latency_ms.push_back(BeepToSoundUs(1'500'000.0 + phase * kBlockUs / 37.0) / 1000.0);
    }
  }
  state.counters["latency_ms"] = audio::kLatencyUs / 1000.0;
  state.counters["median_ms"] = At(latency_ms, 0.5);
  state.counters["max_ms"] = At(latency_ms, 1.0);
}
BENCHMARK(BM_BeepToSound)->Iterations(1)->Unit(benchmark::kMillisecond);

// Samples between the first beep's start and the last one's end that the renderer plays as
// silence, with the five tones placed as the platform places them: each from the deadline of
// the one before. The timeline is sampled as the renderer samples it.
int ChirpSilentSamples() {
  constexpr double kStartUs = 10'000.0;
  ToneTimeline timeline;
  auto start = static_cast<std::uint64_t>(kStartUs);
  for (const std::uint16_t frequency : kChirp) {
    timeline.Add(frequency, start, start + 1000);
    start += 1000;
  }
  int silent = 0;
  for (double t = kStartUs; t < static_cast<double>(start); t += kSampleUs) {
    silent += timeline.FrequencyAt(static_cast<std::uint64_t>(t)) == 0 ? 1 : 0;
  }
  return silent;
}

// The chirp on the SDL device: five chained 1 ms beeps take 5 ms and the last wake-up. A wake-up
// kWaitChainUs late or more would start the next beep afresh, after a gap as long as the overrun.
void BM_HitSoundGap(benchmark::State& state) {
  platform::device::PollInput();  // the window and the audio device open now
  std::vector<double> overrun_us;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state.ResumeTiming();
    const std::uint64_t start = platform::device::Now();
    adornos::PlayHitSound();
    overrun_us.push_back(static_cast<double>(platform::device::Now() - start) - 5000.0);
  }
  const double worst = At(overrun_us, 1.0);
  state.counters["overrun_p99_us"] = At(overrun_us, 0.99);
  state.counters["overrun_max_us"] = worst;
  state.counters["gap_us"] = worst >= platform::core::kWaitChainUs ? worst : 0.0;
  state.counters["silent_samples"] = ChirpSilentSamples();
}
BENCHMARK(BM_HitSoundGap)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
