// delay_bench.cpp -- Delay's accuracy and the CPU a wait costs on the SDL device; PlotPixel's speed
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/screen.h"
#include "platform/sdl/headless.h"
#include "platform/system.h"

namespace {

using Clock = std::chrono::steady_clock;

// Headless unless the environment names other drivers.
const bool kDummyDrivers = platform::sdl::UseDummyDrivers(false);

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The median, 99th percentile and worst of the lateness samples, as counters.
void ReportLateness(benchmark::State& state, std::vector<double> late_us) {
  std::sort(late_us.begin(), late_us.end());
  const auto at = [&](double fraction) {
    return late_us[std::min(late_us.size() - 1,
                            static_cast<std::size_t>(fraction * late_us.size()))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = late_us.back();
}

// One Delay at a time, apart enough that the platform does not chain it to the last one.
void BM_DelayError(benchmark::State& state) {
  const auto milliseconds = static_cast<std::uint16_t>(state.range(0));
  platform::device::PollInput();  // the window opens now, not in the first Delay
  std::vector<double> late_us;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::microseconds(platform::core::kWaitChainUs) +
                                std::chrono::milliseconds(1));
    state.ResumeTiming();
    const auto start = Clock::now();
    platform::Delay(milliseconds);
    late_us.push_back(MicrosecondsSince(start) - milliseconds * 1000.0);
  }
  ReportLateness(state, std::move(late_us));
}
BENCHMARK(BM_DelayError)->Arg(1)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelayError)->Arg(275)->Iterations(40)->Unit(benchmark::kMillisecond);

// A game tick's waits: 150 x Delay(1) and Delay(275) chained, so 425 ms in all.
void BM_TickOfChainedDelays(benchmark::State& state) {
  std::vector<double> late_us;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < 150; ++i) platform::Delay(1);
    platform::Delay(275);
    late_us.push_back(MicrosecondsSince(start) - 425'000.0);
  }
  ReportLateness(state, std::move(late_us));
}
BENCHMARK(BM_TickOfChainedDelays)->Iterations(20)->Unit(benchmark::kMillisecond);

// CPU time of the whole process (audio thread included) per second of waiting.
template <class Wait>
void MeasureCpu(benchmark::State& state, Wait wait) {
  double cpu = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    const double cpu_start = ProcessCpuSeconds();
    const auto start = Clock::now();
    wait();
    cpu += ProcessCpuSeconds() - cpu_start;
    wall += MicrosecondsSince(start) * 1e-6;
  }
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
}

// On the still graphics screen (0) nothing is shown again; the console (1) blinks its cursor.
void BM_CpuOfDelay(benchmark::State& state) {
  const bool console = state.range(0) == 1;
  if (!console) platform::SetVideoMode(platform::kGraphicsMode);
  MeasureCpu(state, [] { platform::Delay(1000); });
  platform::SetVideoMode(platform::kStartupMode);
}
BENCHMARK(BM_CpuOfDelay)
    ->ArgName("console")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A loop polling KeyPressed for a second, as a "press a key" screen may do.
void BM_CpuOfKeyPressedLoop(benchmark::State& state) {
  MeasureCpu(state, [] {
    const auto end = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < end) benchmark::DoNotOptimize(platform::KeyPressed());
  });
}
BENCHMARK(BM_CpuOfKeyPressedLoop)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PlotPixel(benchmark::State& state) {
  platform::SetVideoMode(platform::kGraphicsMode);
  std::uint16_t colour = 0;
  for (auto _ : state) {
    for (std::uint16_t y = 0; y < platform::kScreenHeight; ++y) {
      for (std::uint16_t x = 0; x < platform::kScreenWidth; ++x) platform::PlotPixel(x, y, colour);
    }
    colour = (colour + 1) & 15;
  }
  state.SetItemsProcessed(state.iterations() * platform::kScreenWidth * platform::kScreenHeight);
  platform::SetVideoMode(platform::kStartupMode);
}
BENCHMARK(BM_PlotPixel)->Unit(benchmark::kMillisecond);

// What showing one changed frame costs a wait: palette, upload, present.
void BM_PresentChangedFrame(benchmark::State& state) {
  platform::SetVideoMode(platform::kGraphicsMode);
  std::uint16_t colour = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(17));  // the next frame is due
    platform::PlotPixel(0, 0, ++colour);
    state.ResumeTiming();
    platform::device::PollInput();
  }
  platform::SetVideoMode(platform::kStartupMode);
}
BENCHMARK(BM_PresentChangedFrame)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
