// game_tick_bench.cpp -- the real game's level-1 ticks on the SDL device, against the sum of
// their waits
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/sdl/headless.h"
#include "tools/measure/level_tick.h"

namespace {

// Headless unless the environment names other drivers.
const bool kDummyDrivers = platform::sdl::UseDummyDrivers(false);

void BM_LevelOneTick(benchmark::State& state) {
  const auto ticks = static_cast<int>(state.range(0));
  level_tick::Games games;
  // A new window's first frames cost more (a few ms, over 100 with many windows starting
  // at once): the program's start, not a tick.
  games.GameMs(1);
  std::vector<double> tick_ms;
  for (auto _ : state) {
    const std::optional<double> tick = games.TickMs(ticks);
    if (!tick) {
      state.SkipWithError("the enemies won every game");
      return;
    }
    tick_ms.push_back(*tick);
  }
  const auto [shortest, longest] = std::minmax_element(tick_ms.begin(), tick_ms.end());
  const auto off_percent = [](double ms) {
    return 100.0 * (ms - level_tick::kWaitsPerTickMs) / level_tick::kWaitsPerTickMs;
  };
  state.counters["waits_ms"] = level_tick::kWaitsPerTickMs;
  state.counters["tick_ms"] = *longest;
  state.counters["worst_off_percent"] =
      std::max(std::abs(off_percent(*shortest)), std::abs(off_percent(*longest)));
  state.counters["lost_games"] = games.LostGames();
}
BENCHMARK(BM_LevelOneTick)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
