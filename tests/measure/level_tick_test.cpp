// level_tick_test.cpp -- the tick bench's timing of whole games on the simulator's clock
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/sim/sim.h"
#include "tests/support/tempdir.h"
#include "tools/measure/level_tick.h"

namespace {

// Random values that make StepEnemy go down-right and up-left.
constexpr std::uint16_t kDownRight = 3;
constexpr std::uint16_t kUpLeft = 7;

// The draws of a level-1 game up to its first tick's steps: the four computers all on
// square (3, 3), the six enemies on column 1, row 1, and one step down-right each to (2, 2).
std::vector<std::uint16_t> FirstTick() {
  std::vector<std::uint16_t> draws(8 + 6 * 3, 0);
  draws.insert(draws.end(), 6, kDownRight);
  return draws;
}

void Append(std::vector<std::uint16_t>& draws, std::size_t count, std::uint16_t value) {
  draws.insert(draws.end(), count, value);
}

// A one-tick game; then an 11-tick game the enemies win at its third tick (the second step
// takes them onto the only computer, which the first of them spoils: one look drawn, the
// five others step up); then the pair played again, where the enemies go back and forth
// between (1, 1) and (2, 2) and never reach the computer.
std::vector<std::uint16_t> PairWithALostGameThenAPair() {
  std::vector<std::uint16_t> draws = FirstTick();
  for (std::uint16_t value : FirstTick()) draws.push_back(value);
  Append(draws, 6, kDownRight);
  Append(draws, 1 + 5, 0);
  for (std::uint16_t value : FirstTick()) draws.push_back(value);
  for (std::uint16_t value : FirstTick()) draws.push_back(value);
  for (int tick = 2; tick <= 11; ++tick) Append(draws, 6, tick % 2 == 0 ? kUpLeft : kDownRight);
  return draws;
}

// A lost game lasts its ticks and the game-over pause, and leaves the keys of the ticks it
// didn't play: neither may go into the figure.
TEST(LevelTick, AGameTheEnemiesWinIsNotTimedAndItsKeysAreDropped) {
  testing_support::TempDir dir;
  sim::Reset();
  level_tick::Games games;
  sim::ScriptRandom(PairWithALostGameThenAPair());
  const std::optional<double> tick = games.TickMs(10);
  ASSERT_TRUE(tick.has_value());
  EXPECT_DOUBLE_EQ(*tick, level_tick::kWaitsPerTickMs);
  EXPECT_EQ(games.LostGames(), 1);
  EXPECT_EQ(platform::core::ScriptedDrawsLeft(), 0u);
  EXPECT_EQ(platform::core::KeysWaiting(), 0u);
}

}  // namespace
