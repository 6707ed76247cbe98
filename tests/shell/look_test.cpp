// look_test.cpp -- a whole run on the data files the build makes, every screen kept as a PNG
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/program.h"
#include "platform/sim/sim.h"
#include "tests/shell/player.h"
#include "tests/support/tempdir.h"

namespace shell_test {
namespace {

// Plays one scripted run of platform::Game on the copied data files and writes a PNG as the listed
// screens come up. The step list drives the menus with typed keys, while the OnGame handler takes
// the two game pictures and leaves the mouse to Climb, whose log tells it the current level. The
// Player has to exist before sim::Run, since its constructor installs the mouse bot.
std::function<void()> Snapshot(const std::string& name) {
  return [name] {
    EXPECT_TRUE(sim::WritePng(testing_support::ArtifactPath("look-" + name + ".png")));
  };
}

TEST(Look, EveryScreenOnTheGamesOwnDataFiles) {
  testing_support::TempDir dir;
  FreshMachine();
  if (!testing_support::CopyGameFiles()) GTEST_SKIP() << "no data files in " << JUEGO_GAME_DIR;
  auto log = std::make_shared<ClimbLog>();
  bool level_one_kept = false;
  bool level_six_kept = false;
  Player player({{Screen::Title, "x", Snapshot("title")},
                 {Screen::Story, "x", Snapshot("story")},
                 {Screen::Menu, "V", Snapshot("menu")},
                 {Screen::Delay, "300\r", Snapshot("delay")},
                 {Screen::Menu, "R"},
                 {Screen::Records, "x", Snapshot("records")},
                 {Screen::Menu, "OO"},
                 {Screen::Question, "XY", Snapshot("question")},
                 {Screen::Finale, "x", Snapshot("finale")},
                 {Screen::NameEntry, "LOOK\r", Snapshot("name")},
                 {Screen::Records, "x", Snapshot("records-after")},
                 {Screen::Menu, "\x1b"}});
  const auto climb = Climb(6, log);
  player.OnGame([&](Player& p) {
    const std::size_t level = log->levels.size();
    // On the first look the log is still empty, because climb(p) adds the entry for level 1 at the
    // end of this handler.
    if (level == 1 && !level_one_kept && p.Hits() >= 3) {
      level_one_kept = true;
      Snapshot("game-level1")();
    }
    // Taken before climb(p), which presses Escape in this same look once level 6 is the last
    // entry.
    if (level == 6 && !level_six_kept) {
      level_six_kept = true;
      Snapshot("game-level6")();
    }
    return climb(p);
  });
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_TRUE(player.finished()) << player.SeenText();
  EXPECT_TRUE(level_one_kept);
  EXPECT_TRUE(level_six_kept);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

}  // namespace
}  // namespace shell_test
