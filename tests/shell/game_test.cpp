// game_test.cpp -- whole games on the simulator: levels, hits, the two endings, the tick pause
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/sim/sim.h"
#include "shell/juego.h"
#include "tests/shell/player.h"
#include "tests/support/tempdir.h"

namespace shell_test {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

std::vector<Step> AfterIntro(std::vector<Step> steps) {
  steps.insert(steps.begin(), {{Screen::Title, "x"}, {Screen::Story, "x"}});
  return steps;
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n') + 1);
}

std::vector<std::uint16_t> MuertoTones() {
  std::vector<std::uint16_t> notes;
  for (const sim::Tone& tone : sim::Tones()) {
    if (tone.frequency == MuertoHz[0] || tone.frequency == MuertoHz[1]) {
      notes.push_back(tone.frequency);
    }
  }
  return notes;
}

std::vector<std::uint64_t> ChirpStartsUs() {
  std::vector<std::uint64_t> starts;
  for (const sim::Tone& tone : sim::Tones()) {
    if (tone.frequency == ChirpHz) starts.push_back(tone.start_us);
  }
  return starts;
}

// The random draws of level 1: four computers all on square (3, 3), then three draws for each
// of the six enemies' places on the border.
void ScriptLevelOne(const std::vector<std::array<std::uint16_t, 3>>& enemies) {
  std::vector<std::uint16_t> draws(8, 0);
  for (const auto& enemy : enemies) draws.insert(draws.end(), enemy.begin(), enemy.end());
  sim::ScriptRandom(draws);
}
constexpr std::array<std::uint16_t, 3> Column5Row1 = {1, 4, 0};
constexpr std::array<std::uint16_t, 3> Column7Row1 = {1, 6, 0};
constexpr std::array<std::uint16_t, 3> Column1Row1 = {0, 0, 0};
constexpr std::array<std::uint16_t, 3> Column13Row13 = {0, 1, 12};
constexpr std::array<std::uint16_t, 3> Column13Row7 = {0, 1, 6};

// The steps after a game whose score may reach the table.
std::vector<Step> AfterGame(bool name_entry, std::string name = "\r") {
  if (!name_entry) return {};
  return {{Screen::NameEntry, std::move(name)}, {Screen::Records, "x"}};
}

std::vector<Step> OneGame(bool name_entry) {
  std::vector<Step> steps = AfterIntro({{Screen::Menu, "J"}});
  for (Step& step : AfterGame(name_entry)) steps.push_back(std::move(step));
  steps.push_back({Screen::Menu, "\x1b"});
  return steps;
}

TEST(Game, ClimbsToLevelSixRedrawingTheBoardAtEveryLevel) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  auto log = std::make_shared<ClimbLog>();
  std::optional<int> score_shown;
  Player player(AfterIntro({{Screen::Menu, "J"},
                            {Screen::Finale, "x"},
                            {Screen::NameEntry, "CAMPEONA\r"},
                            {Screen::Records, "x",
                             [&] {
                               if (sim::TextAt(6, 18, "190", 15)) score_shown = 190;
                             }},
                            {Screen::Menu, "\x1b"}}));
  player.OnGame(Climb(6, log));
  const sim::RunResult result = sim::Run(juego::Program);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(player.SeenText(),
            "console, title, story, menu, game, finale, name entry, records, menu");
  ASSERT_EQ(log->levels.size(), 6u);
  const int banked[] = {0, 10, 30, 60, 110, 190};
  for (const LevelLog& level : log->levels) {
    SCOPED_TRACE("level " + std::to_string(level.level));
    EXPECT_TRUE(level.clean);
    EXPECT_GE(level.computers, 1);
    EXPECT_LE(level.computers, std::min(4 * level.level, 36));
    EXPECT_EQ(level.hits, banked[level.level - 1]);
    if (level.level == 1) continue;  // the numbers come with the first hit
    EXPECT_EQ(level.left, 0);
    EXPECT_EQ(level.total, banked[level.level - 1]);
  }
  EXPECT_EQ(player.Hits(), 190);
  EXPECT_EQ(score_shown, 190);
  EXPECT_EQ(FirstLine(ReadFile("records.txt")), "190 CAMPEONA\r\n");
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

TEST(Game, LostWhenEveryComputerIsSpoiled) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  std::uint64_t menu_us = 0;
  Player player(
      AfterIntro({{Screen::Menu, "J"}, {Screen::Menu, "\x1b", [&] { menu_us = sim::NowUs(); }}}));
  const sim::RunResult result = sim::Run(juego::Program);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(player.SeenText(), "console, title, story, menu, game, game over, menu");
  const std::vector<std::uint16_t> twice = {MuertoHz[0], MuertoHz[1], MuertoHz[0], MuertoHz[1]};
  EXPECT_EQ(MuertoTones(), twice);
  const std::uint64_t tune_end_us = sim::Tones().back().end_us;
  EXPECT_EQ(menu_us - tune_end_us, 1000u * 1000u);  // a second of the picture, then the menu
}

TEST(Game, EscapeEndsTheGameWithoutTheLostPictureAndAsksForANameWhenTheScoreQualifies) {
  for (const int hits : {0, 3}) {
    SCOPED_TRACE(std::to_string(hits) + " hits");
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    std::vector<Step> steps = AfterIntro({{Screen::Menu, "J"}});
    for (Step& step : AfterGame(hits > 0, "ANA\r")) steps.push_back(std::move(step));
    steps.push_back({Screen::Menu, "\x1b"});
    Player player(steps);
    player.OnGame(HitThenEscape(hits));
    const sim::RunResult result = sim::Run(juego::Program);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(player.SeenText(), hits > 0 ? "console, title, story, menu, game, name entry, "
                                            "records, menu"
                                          : "console, title, story, menu, game, menu");
    EXPECT_TRUE(MuertoTones().empty());
    EXPECT_EQ(player.Hits(), hits);
    const std::string first =
        hits > 0 ? "3 ANA\r\n" : cp437::FromUtf8("0 Aquí podrías estar tú.\r\n");
    EXPECT_EQ(FirstLine(ReadFile("records.txt")), first);
  }
}

TEST(Game, TheLeftAndTheRightButtonHitTheMiddleOneDoesNot) {
  struct Buttons {
    bool left, middle, right;
  };
  for (const Buttons b :
       {Buttons{true, false, false}, Buttons{false, false, true}, Buttons{false, true, false}}) {
    SCOPED_TRACE(b.left ? "left" : b.right ? "right" : "middle");
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    const bool hits = !b.middle;
    Player player(OneGame(hits));
    std::uint64_t start_ms = 0;
    player.OnGame([&](Player& p) {
      if (start_ms == 0) start_ms = p.now_ms();
      if (p.now_ms() > start_ms + 3000) {
        if (sim::KeysLeft() == 0) Type("\x1b");
        return PointAt(7, 7);
      }
      const auto enemy = p.VisibleEnemy();
      return enemy ? PointAt(enemy->first, enemy->second, b.left, b.middle, b.right)
                   : PointAt(7, 7);
    });
    const sim::RunResult result = sim::Run(juego::Program);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_TRUE(player.finished()) << player.SeenText();
    if (hits) {
      EXPECT_GT(player.Hits(), 0);
    } else {
      EXPECT_EQ(player.Hits(), 0);
    }
  }
}

// Presses at `pointer` at the game's first mouse reading only; once two chirps had time to
// sound, notes the two numbers and presses Escape.
std::function<platform::MouseState(Player&)> OneClick(platform::MouseState pointer,
                                                      std::vector<std::optional<int>>& numbers) {
  return [pointer, &numbers, start_ms = std::uint64_t{0}](Player& p) mutable {
    if (start_ms == 0) {
      start_ms = p.now_ms();
      return pointer;
    }
    if (numbers.empty() && p.now_ms() >= start_ms + 11) {
      numbers = {p.LeftNumber(), p.TotalNumber()};
      Type("\x1b");
    }
    return PointAt(7, 7);
  };
}

TEST(Game, OneReadingHitsEveryEnemyOnThePointedSquare) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  ScriptLevelOne(
      {Column5Row1, Column5Row1, Column13Row7, Column13Row7, Column13Row7, Column13Row7});
  std::vector<std::optional<int>> numbers;
  Player player(OneGame(true));
  player.OnGame(OneClick(PointAt(1, 5, true), numbers));
  const sim::RunResult result = sim::Run(juego::Program);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  const std::vector<std::uint64_t> chirps = ChirpStartsUs();
  ASSERT_EQ(chirps.size(), 2u);
  EXPECT_EQ(chirps[1] - chirps[0], 5000u);  // one chirp after the other, in the same reading
  const std::vector<std::optional<int>> two = {2, 2};
  EXPECT_EQ(numbers, two);
}

TEST(Game, AButtonHeldDownHitsAgainAtEveryReading) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  // Enemy 1 starts on (1, 5) and is put back there after each of its first two hits.
  ScriptLevelOne({Column5Row1, Column13Row7, Column13Row7, Column13Row7, Column13Row7, Column13Row7,
                  Column5Row1, Column5Row1});
  Player player(OneGame(true));
  std::uint64_t start_ms = 0;
  player.OnGame([&](Player& p) {
    if (start_ms == 0) start_ms = p.now_ms();
    if (p.now_ms() < start_ms + 17) return PointAt(1, 5, true);
    if (sim::KeysLeft() == 0) Type("\x1b");
    return PointAt(7, 7);
  });
  const sim::RunResult result = sim::Run(juego::Program);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  const std::vector<std::uint64_t> chirps = ChirpStartsUs();
  ASSERT_EQ(chirps.size(), 3u);
  EXPECT_EQ(chirps[1] - chirps[0], 6000u);  // the chirp, the reading's 1 ms, the next reading
  EXPECT_EQ(chirps[2] - chirps[1], 6000u);
}

TEST(Game, ThePointerStaysOnTheBoardAndItsLastPixelsPointPastTheSquares) {
  struct Case {
    const char* what;
    std::array<std::uint16_t, 3> enemy;
    platform::MouseState pointer;
    int hits;
  };
  const Case cases[] = {
      {"the top-left corner of the screen lands on square (1, 1)",
       Column1Row1,
       {true, false, false, 0, 0},
       1},
      {"the last pixel of square (13, 13)", Column13Row13, {true, false, false, 475, 395}, 1},
      {"the bottom-right corner of the screen lands past (13, 13)",
       Column13Row13,
       {true, false, false, 639, 479},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    ScriptLevelOne({c.enemy, Column7Row1, Column7Row1, Column7Row1, Column7Row1, Column7Row1});
    std::vector<std::optional<int>> numbers;
    Player player(OneGame(c.hits > 0));
    player.OnGame(OneClick(c.pointer, numbers));
    const sim::RunResult result = sim::Run(juego::Program);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(player.Hits(), c.hits);
  }
}

// One key is read a tick, so 40 keys typed ahead of an Escape held the game up for 40 ticks.
TEST(Game, KeysTypedAheadPastFifteenAreLostAndHoldTheEscapeUpNoLonger) {
  std::vector<std::uint64_t> game_ends_ms;
  for (const std::size_t typed_ahead : {15, 40}) {
    SCOPED_TRACE(std::to_string(typed_ahead) + " keys typed ahead");
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    const auto type_ahead = [typed_ahead] {
      sim::QueueText(std::string(typed_ahead, 'x'), sim::NowMs());
    };
    std::uint64_t menu_ms = 0;
    Player player(AfterIntro({{Screen::Menu, "J"},
                              {Screen::Game, "\x1b", type_ahead},
                              {Screen::Menu, "\x1b", [&] { menu_ms = sim::NowMs(); }}}));
    const sim::RunResult result = sim::Run(juego::Program);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(player.SeenText(), "console, title, story, menu, game, menu");
    game_ends_ms.push_back(menu_ms);
  }
  EXPECT_EQ(game_ends_ms[1], game_ends_ms[0]);
}

TEST(Game, TheTickPauseStartsFromTheDelayAndLoses25MillisecondsALevelDownToNothing) {
  struct Case {
    const char* typed;
    std::vector<int> last_levels;                    // one climb per game
    std::vector<std::vector<std::uint64_t>> pauses;  // per game, per level played
  };
  const Case cases[] = {
      {"300\r", {2}, {{300}}},
      {"30\r", {3, 2}, {{30, 5}, {30}}},
      // Below 25 the pause stops at 0: only the readings' own millisecond is left.
      {"10\r", {3}, {{10, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    std::vector<std::shared_ptr<ClimbLog>> logs;
    std::vector<std::function<platform::MouseState(Player&)>> climbs;
    std::size_t game = 0;
    std::vector<Step> steps = AfterIntro({{Screen::Menu, "V"}, {Screen::Delay, c.typed}});
    for (std::size_t g = 0; g < c.last_levels.size(); ++g) {
      logs.push_back(std::make_shared<ClimbLog>());
      climbs.push_back(Climb(c.last_levels[g], logs.back()));
      steps.push_back({Screen::Menu, "J", [&game, g] { game = g; }});
      for (Step& step : AfterGame(true)) steps.push_back(std::move(step));
    }
    steps.push_back({Screen::Menu, "\x1b"});
    Player player(steps);
    player.OnGame([&](Player& p) { return climbs[game](p); });
    const sim::RunResult result = sim::Run(juego::Program);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_TRUE(player.finished()) << player.SeenText();
    for (std::size_t g = 0; g < logs.size(); ++g) {
      std::vector<std::uint64_t> pauses;
      for (const LevelLog& level : logs[g]->levels) {
        if (level.level < c.last_levels[g]) pauses.push_back(level.longest_pause_ms);
      }
      EXPECT_EQ(pauses, c.pauses[g]) << "game " << g + 1;
    }
  }
}

}  // namespace
}  // namespace shell_test
