// game_tick_bench.cpp -- the real game's level-1 ticks on the SDL device, against the sum of
// their waits
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "board/pantalla.h"
#include "common/ctes.h"
#include "enemies/enemigo.h"
#include "platform/core/core.h"
#include "platform/screen.h"
#include "platform/sdl/headless.h"
#include "records/records.h"
#include "shell/shell.h"

namespace {

using Clock = std::chrono::steady_clock;

// Headless unless the environment names other drivers.
const bool kDummyDrivers = platform::sdl::UseDummyDrivers(false);

constexpr std::uint16_t kGameDelay = 275;
// 150 readings of the mouse, each followed by Delay(1), then Delay(GameDelay).
constexpr double kWaitsPerTickMs = 150.0 + kGameDelay;

// What the shell holds for a whole run: the board, the enemies and a table of placeholders,
// so that a score of 0 asks for no name.
struct GameStructures {
  pantalla::Board board = nullptr;
  juego::EnemyArray enemies{};
  records::RecordTable table = nullptr;

  GameStructures() {
    bool status = false;
    pantalla::CreateBoard(board, status);
    for (enemigo::Enemy& enemy : enemies) enemigo::CreateEnemy(enemy, status);
    records::CreateRecordTable(table, status);
  }
  ~GameStructures() {
    bool status = false;
    pantalla::FreeBoard(board, status);
    for (enemigo::Enemy& enemy : enemies) enemigo::DestroyEnemy(enemy, status);
    records::DestroyRecordTable(table, status);
  }
  GameStructures(const GameStructures&) = delete;
  GameStructures& operator=(const GameStructures&) = delete;
};

// Seconds of one whole game of exactly `ticks` ticks: the game reads one key a tick and drops
// every key but Escape, so ticks - 1 other keys and then Escape end it at that tick.
double GameSeconds(GameStructures& game, int ticks) {
  for (int tick = 1; tick < ticks; ++tick) platform::core::PushKey('x');
  platform::core::PushKey(ctes::Escape);
  const auto start = Clock::now();
  juego::PlayGame(game.board, game.enemies, game.table, kGameDelay);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A game of one tick and one of ticks + 1: the difference is `ticks` ticks, without the
// drawing of the board at the start.
void BM_LevelOneTick(benchmark::State& state) {
  const auto ticks = static_cast<int>(state.range(0));
  pantalla::Init();
  enemigo::Init();
  platform::SetVideoMode(platform::kGraphicsMode);
  GameStructures game;
  std::vector<double> tick_ms;
  for (auto _ : state) {
    const double one = GameSeconds(game, 1);
    tick_ms.push_back((GameSeconds(game, ticks + 1) - one) * 1000.0 / ticks);
  }
  const auto [shortest, longest] = std::minmax_element(tick_ms.begin(), tick_ms.end());
  const auto off_percent = [](double ms) {
    return 100.0 * (ms - kWaitsPerTickMs) / kWaitsPerTickMs;
  };
  state.counters["waits_ms"] = kWaitsPerTickMs;
  state.counters["tick_ms"] = *longest;
  state.counters["worst_off_percent"] =
      std::max(std::abs(off_percent(*shortest)), std::abs(off_percent(*longest)));
  platform::SetVideoMode(platform::kStartupMode);
}
BENCHMARK(BM_LevelOneTick)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
