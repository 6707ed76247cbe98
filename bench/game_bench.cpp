// game_bench.cpp -- the hit chirp on the SDL device: its five beeps chained without a gap
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "decorations/adornos.h"
#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/sdl/headless.h"

namespace {

// Headless unless the environment names other drivers.
const bool kDummyDrivers = platform::sdl::UseDummyDrivers(false);

double At(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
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
}
BENCHMARK(BM_HitSoundGap)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
