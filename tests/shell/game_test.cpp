// game_test.cpp -- whole games on the simulator: levels, hits, the two endings, the tick pause
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/cp437.h"
#include "platform/program.h"
#include "platform/sim/sim.h"
#include "tests/shell/player.h"
#include "tests/support/tempdir.h"

namespace shell_test {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// Puts the two screens before the menu in front of `steps`, with one key for each. The vector is
// taken by value, so the caller's list stays as it was.
std::vector<Step> AfterIntro(std::vector<Step> steps) {
  steps.insert(steps.begin(), {{Screen::Title, "x"}, {Screen::Story, "x"}});
  return steps;
}

// Keeps the line feed, so a comparison covers the line's whole ending. Text without a line feed
// gives an empty string: npos + 1 wraps to 0.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n') + 1);
}

// The frequencies of the losing tune's tones, in the order they sounded. Chirps and other sounds
// are left out, so an empty result means the tune was not played.
std::vector<std::uint16_t> MuertoTones() {
  std::vector<std::uint16_t> notes;
  for (const sim::Tone& tone : sim::Tones()) {
    if (tone.frequency == kMuertoHz[0] || tone.frequency == kMuertoHz[1]) {
      notes.push_back(tone.frequency);
    }
  }
  return notes;
}

// When each hit's chirp began, in microseconds. The differences between neighbours show how far
// apart two hits were.
std::vector<std::uint64_t> ChirpStartsUs() {
  std::vector<std::uint64_t> starts;
  for (const sim::Tone& tone : sim::Tones()) {
    if (tone.frequency == kChirpHz) starts.push_back(tone.start_us);
  }
  return starts;
}

// The random draws of level 1: four computers all on square (3, 3), then three draws for each
// of the six enemies' places on the border.
void ScriptLevelOne(const std::vector<std::array<std::uint16_t, 3>>& enemies) {
  // Two draws for each of the four computers, counted from square 3, so a pair of zeros is (3, 3).
  // The enemies' draws must follow directly, since the script is used up in order.
  std::vector<std::uint16_t> draws(8, 0);
  for (const auto& enemy : enemies) draws.insert(draws.end(), enemy.begin(), enemy.end());
  sim::ScriptRandom(draws);
}
// After a first draw of 1 the second is the column less one and the third picks the row's side:
// {1, 4, 0} is row 1, column 5. After a 0 the second picks column 1 or 13 and the third is the row
// less one: {0, 1, 6} is row 7, column 13.
constexpr std::array<std::uint16_t, 3> kColumn5Row1 = {1, 4, 0};
constexpr std::array<std::uint16_t, 3> kColumn7Row1 = {1, 6, 0};
constexpr std::array<std::uint16_t, 3> kColumn1Row1 = {0, 0, 0};
constexpr std::array<std::uint16_t, 3> kColumn13Row13 = {0, 1, 12};
constexpr std::array<std::uint16_t, 3> kColumn13Row7 = {0, 1, 6};

// The steps after a game whose score may reach the table.
std::vector<Step> AfterGame(bool name_entry, std::string name = "\r") {
  // Without a name to enter, the game goes straight back to the menu, so there is nothing to add.
  if (!name_entry) return {};
  return {{Screen::NameEntry, std::move(name)}, {Screen::Records, "x"}};
}

// The steps of a run with a single game, ended with Escape at the menu. `name_entry` must match
// whether the game will score, or the player waits for a screen that doesn't come.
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
  // Shared with the function that Climb returns, which fills it while the game runs. The test
  // reads it afterwards.
  auto log = std::make_shared<ClimbLog>();
  // Stays empty if the score is not on the records screen, so that fails the comparison below too.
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
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(player.SeenText(),
            "console, title, story, menu, game, finale, name entry, records, menu");
  ASSERT_EQ(log->levels.size(), 6u);
  // The game's hits at the start of levels 1 to 6. The levels take 10, 20, 30, 50 and 80 hits, so
  // level 4 starts with 10 + 20 + 30 = 60.
  const int banked[] = {0, 10, 30, 60, 110, 190};
  for (const LevelLog& level : log->levels) {
    SCOPED_TRACE("level " + std::to_string(level.level));
    EXPECT_TRUE(level.clean);
    // Random places may coincide, so a level can show fewer computers than it drew, but at least
    // one.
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
  // There is no OnGame handler here: nobody hits the enemies, and they spoil the computers
  // undisturbed.
  Player player(
      AfterIntro({{Screen::Menu, "J"}, {Screen::Menu, "\x1b", [&] { menu_us = sim::NowUs(); }}}));
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(player.SeenText(), "console, title, story, menu, game, game over, menu");
  // the tune's two notes, played through twice
  const std::vector<std::uint16_t> twice = {kMuertoHz[0], kMuertoHz[1], kMuertoHz[0], kMuertoHz[1]};
  EXPECT_EQ(MuertoTones(), twice);
  // The tune's last note is also the last tone of the run, so the picture's second is measured
  // from its end.
  const std::uint64_t tune_end_us = sim::Tones().back().end_us;
  EXPECT_EQ(menu_us - tune_end_us, 1000u * 1000u);  // a second of the picture, then the menu
}

TEST(Game, EscapeEndsTheGameWithoutTheLostPictureAndAsksForANameWhenTheScoreQualifies) {
  // No hits leave the table as it was, while 3 are enough for a place in it. The two runs
  // therefore need different steps after the game.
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
    const sim::RunResult result = sim::Run(platform::Game);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(player.SeenText(), hits > 0 ? "console, title, story, menu, game, name entry, "
                                            "records, menu"
                                          : "console, title, story, menu, game, menu");
    EXPECT_TRUE(MuertoTones().empty());
    EXPECT_EQ(player.Hits(), hits);
    // Without a score the file still begins with the entry it had. That line has accented letters
    // and is stored in CP437, so the expected text is converted before the comparison.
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
    // Only the middle button must score nothing, and then no name is asked for.
    const bool hits = !b.middle;
    Player player(OneGame(hits));
    std::uint64_t start_ms = 0;
    player.OnGame([&](Player& p) {
      if (start_ms == 0) start_ms = p.now_ms();
      // The buttons get three seconds of game time before the Escape. Checking KeysLeft keeps a
      // second Escape from being typed while the first one waits to be read.
      if (p.now_ms() > start_ms + 3000) {
        if (sim::KeysLeft() == 0) Type("\x1b");
        return PointAt(7, 7);
      }
      const auto enemy = p.VisibleEnemy();
      // The button is down only while an enemy is in sight. Otherwise the pointer rests on the
      // middle square with no button pressed.
      return enemy ? PointAt(enemy->first, enemy->second, b.left, b.middle, b.right)
                   : PointAt(7, 7);
    });
    const sim::RunResult result = sim::Run(platform::Game);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    // Shows that the steps were all used, the name entry included where one was expected.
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
  // `numbers` is captured by reference and must outlive the player. `start_ms` belongs to the
  // function itself, and 0 means that the first reading has not come yet.
  return [pointer, &numbers, start_ms = std::uint64_t{0}](Player& p) mutable {
    if (start_ms == 0) {
      start_ms = p.now_ms();
      return pointer;
    }
    // Two chirps of 5 ms end 10 ms after the click, so at 11 ms the numbers have been drawn. Once
    // `numbers` is filled this branch is closed, and Escape is typed only once.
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
      {kColumn5Row1, kColumn5Row1, kColumn13Row7, kColumn13Row7, kColumn13Row7, kColumn13Row7});
  std::vector<std::optional<int>> numbers;
  Player player(OneGame(true));
  // The first two enemies share square (1, 5). The other four are on (7, 13), out of the click's
  // reach.
  player.OnGame(OneClick(PointAt(1, 5, true), numbers));
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  const std::vector<std::uint64_t> chirps = ChirpStartsUs();
  // An assertion that stops the test, because the next line indexes both chirps.
  ASSERT_EQ(chirps.size(), 2u);
  EXPECT_EQ(chirps[1] - chirps[0], 5000u);  // one chirp after the other, in the same reading
  // Both enemies count in this level's number and in the game's, which are the same in level 1.
  const std::vector<std::optional<int>> two = {2, 2};
  EXPECT_EQ(numbers, two);
}

TEST(Game, AButtonHeldDownHitsAgainAtEveryReading) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  // Enemy 1 starts on (1, 5) and is put back there after each of its first two hits.
  ScriptLevelOne({kColumn5Row1, kColumn13Row7, kColumn13Row7, kColumn13Row7, kColumn13Row7,
                  kColumn13Row7, kColumn5Row1, kColumn5Row1});
  Player player(OneGame(true));
  std::uint64_t start_ms = 0;
  player.OnGame([&](Player& p) {
    if (start_ms == 0) start_ms = p.now_ms();
    // The button is down at the readings at 0, 6 and 12 ms. The next one comes at 18 ms, past the
    // limit of 17, so there are exactly three hits.
    if (p.now_ms() < start_ms + 17) return PointAt(1, 5, true);
    if (sim::KeysLeft() == 0) Type("\x1b");
    return PointAt(7, 7);
  });
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  const std::vector<std::uint64_t> chirps = ChirpStartsUs();
  ASSERT_EQ(chirps.size(), 3u);
  // If a hit needed a new press, there would be one chirp and no difference to measure.
  EXPECT_EQ(chirps[1] - chirps[0], 6000u);  // the chirp, the reading's 1 ms, the next reading
  EXPECT_EQ(chirps[2] - chirps[1], 6000u);
}

TEST(Game, ThePointerStaysOnTheBoardAndItsLastPixelsPointPastTheSquares) {
  // A first enemy's place, a click given in screen pixels rather than squares, and the hits it
  // must bring.
  struct Case {
    const char* what;
    std::array<std::uint16_t, 3> enemy;
    platform::MouseState pointer;
    int hits;
  };
  const Case cases[] = {
      {"the top-left corner of the screen lands on square (1, 1)",
       kColumn1Row1,
       {true, false, false, 0, 0},
       1},
      {"the last pixel of square (13, 13)", kColumn13Row13, {true, false, false, 475, 395}, 1},
      {"the bottom-right corner of the screen lands past (13, 13)",
       kColumn13Row13,
       {true, false, false, 639, 479},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    // The other five enemies stand on (1, 7), away from both corners, so a hit can only be the
    // first enemy's.
    ScriptLevelOne({c.enemy, kColumn7Row1, kColumn7Row1, kColumn7Row1, kColumn7Row1, kColumn7Row1});
    std::vector<std::optional<int>> numbers;
    // A click that misses leaves the score at 0, and the name entry drops out of the steps.
    Player player(OneGame(c.hits > 0));
    player.OnGame(OneClick(c.pointer, numbers));
    const sim::RunResult result = sim::Run(platform::Game);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(player.Hits(), c.hits);
  }
}

// One key is read a tick, so 40 keys typed ahead of an Escape held the game up for 40 ticks.
TEST(Game, KeysTypedAheadPastFifteenAreLostAndHoldTheEscapeUpNoLonger) {
  std::vector<std::uint64_t> game_ends_ms;
  // 15 keys just fill the keyboard, 40 go far beyond it.
  for (const std::size_t typed_ahead : {15, 40}) {
    SCOPED_TRACE(std::to_string(typed_ahead) + " keys typed ahead");
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    // Runs when the game screen comes up. All the keys get the same time, so they are waiting
    // together before the game reads any of them.
    const auto type_ahead = [typed_ahead] {
      sim::QueueText(std::string(typed_ahead, 'x'), sim::NowMs());
    };
    std::uint64_t menu_ms = 0;
    Player player(AfterIntro({{Screen::Menu, "J"},
                              {Screen::Game, "\x1b", type_ahead},
                              {Screen::Menu, "\x1b", [&] { menu_ms = sim::NowMs(); }}}));
    const sim::RunResult result = sim::Run(platform::Game);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(player.SeenText(), "console, title, story, menu, game, menu");
    game_ends_ms.push_back(menu_ms);
  }
  // These are clock times, not durations: the two runs must take the same path up to the game and
  // differ only in the keys. Had the 25 extra keys been kept, the second game would have ended 25
  // ticks later.
  EXPECT_EQ(game_ends_ms[1], game_ends_ms[0]);
}

TEST(Game, TheTickPauseStartsFromTheDelayAndLoses25MillisecondsALevelDownToNothing) {
  struct Case {
    const char* typed;
    // Needs as many entries as `pauses`, since both are indexed by game.
    std::vector<int> last_levels;                    // one climb per game
    std::vector<std::vector<std::uint64_t>> pauses;  // per game, per level played
  };
  // With 30, level 1 pauses 30 ms and level 2 pauses 30 - 25 = 5. The second game is back at 30,
  // so a climb must not change the delay that was set.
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
    // The game being played. Choosing J at the menu sets it, and the mouse handler uses it to pick
    // the climb.
    std::size_t game = 0;
    std::vector<Step> steps = AfterIntro({{Screen::Menu, "V"}, {Screen::Delay, c.typed}});
    for (std::size_t g = 0; g < c.last_levels.size(); ++g) {
      logs.push_back(std::make_shared<ClimbLog>());
      climbs.push_back(Climb(c.last_levels[g], logs.back()));
      // `g` is copied because the step runs long after this loop has ended. `game` is a reference,
      // so the handler sees the change.
      steps.push_back({Screen::Menu, "J", [&game, g] { game = g; }});
      for (Step& step : AfterGame(true)) steps.push_back(std::move(step));
    }
    steps.push_back({Screen::Menu, "\x1b"});
    Player player(steps);
    player.OnGame([&](Player& p) { return climbs[game](p); });
    const sim::RunResult result = sim::Run(platform::Game);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_TRUE(player.finished()) << player.SeenText();
    for (std::size_t g = 0; g < logs.size(); ++g) {
      std::vector<std::uint64_t> pauses;
      for (const LevelLog& level : logs[g]->levels) {
        // The climb stops at its last level, so only the levels before it are compared. A climb to
        // level 3 gives two pauses.
        if (level.level < c.last_levels[g]) pauses.push_back(level.longest_pause_ms);
      }
      EXPECT_EQ(pauses, c.pauses[g]) << "game " << g + 1;
    }
  }
}

// A tick is 150 mouse readings of a millisecond and the pause; one key is read a tick, an
// extended key with both its codes.
TEST(Game, EveryKeyTypedAheadHoldsTheEscapeUpOneTick) {
  struct Case {
    const char* what;
    // An arrow key is two bytes, the first of them 0. Its string is built with an explicit length,
    // because the zero would otherwise end it.
    std::string ahead;
    int ticks;  // ticks more than an Escape alone takes
  };
  // The case without keys has to stay first: it sets the time that the later cases are measured
  // against.
  const Case cases[] = {{"nothing", "", 0},
                        {"one letter", "x", 1},
                        {"three letters", "xyz", 3},
                        {"an arrow key", std::string("\0K", 2), 1},
                        {"two arrow keys", std::string("\0K\0M", 4), 2}};
  constexpr std::uint64_t kPause = 100;
  // 250 ms
  constexpr std::uint64_t kTickMs = 150 + kPause;
  std::uint64_t alone_ms = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    std::uint64_t game_ms = 0;
    std::uint64_t menu_ms = 0;
    // The pause is set on the delay screen before the game starts, so that the length of a tick is
    // known exactly.
    Player player(AfterIntro({{Screen::Menu, "V"},
                              {Screen::Delay, std::to_string(kPause) + "\r"},
                              {Screen::Menu, "J"},
                              {Screen::Game, c.ahead + "\x1b", [&] { game_ms = sim::NowMs(); }},
                              {Screen::Menu, "\x1b", [&] { menu_ms = sim::NowMs(); }}}));
    const sim::RunResult result = sim::Run(platform::Game);
    ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(player.SeenText(), "console, title, story, menu, delay, menu, game, menu");
    if (c.ticks == 0) {
      alone_ms = menu_ms - game_ms;
      // Escape alone takes one tick, of which the first reading's millisecond may already be gone:
      // 249 or 250 ms.
      EXPECT_GE(alone_ms, kTickMs - 1);  // the game screen came up at the tick's first reading
      EXPECT_LE(alone_ms, kTickMs);
    }
    // Three letters take 3 * 250 = 750 ms more than Escape alone. An arrow key takes 250, the same
    // as one letter, although it is two bytes.
    EXPECT_EQ(menu_ms - game_ms, alone_ms + static_cast<std::uint64_t>(c.ticks) * kTickMs);
  }
}

// Computers on (3, 3) to (3, 6); enemy 1 starts on (1, 1) and steps down-right twice onto the
// computer on (3, 3), where it is busy in the third tick; the others start on (7, 13) and step
// left.
void ScriptEnemyOntoComputer() {
  // Row and column of each computer, both counted from 3: the pair {0, 2} is (3, 5).
  std::vector<std::uint16_t> draws = {0, 0, 0, 1, 0, 2, 0, 3};
  for (const auto& enemy :
       {kColumn1Row1, kColumn13Row7, kColumn13Row7, kColumn13Row7, kColumn13Row7, kColumn13Row7}) {
    draws.insert(draws.end(), enemy.begin(), enemy.end());
  }
  // One draw per enemy and tick: 3 is down-right, 6 is left. Enemy 1 goes from (1, 1) over (2, 2)
  // to (3, 3), the others from (7, 13) to (7, 11), clear of the computers.
  for (int tick = 0; tick < 2; ++tick) draws.insert(draws.end(), {3, 6, 6, 6, 6, 6});
  sim::ScriptRandom(draws);
}

// What square (3, 3) shows, each change in turn, while enemy 1 walks onto its computer.
TEST(Game, AnEnemyIsDrawnBusyWhileItSpoilsAComputerAndWalkingWhenItIsDone) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  ScriptEnemyOntoComputer();
  std::vector<Look> looks;
  Player player(OneGame(false));
  player.OnGame([&](Player&) {
    const Look look = CellLook(3, 3);
    // The square is looked at on every reading, but only a change is noted, so the list doesn't
    // depend on how many readings a look lasts.
    if (looks.empty() || looks.back() != look) looks.push_back(look);
    if (looks.back() == Look::Spoiled && sim::KeysLeft() == 0) Type("\x1b");
    // The pointer waits in a far corner with no button pressed, so it neither covers (3, 3) nor
    // hits the enemy.
    return PointAt(13, 1);
  });
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  // The enemy first arrives still walking and is drawn busy a tick later. It is drawn walking once
  // more before it steps off and uncovers the spoiled computer.
  const std::vector<Look> expected = {Look::Computer, Look::Enemy, Look::BusyEnemy, Look::Enemy,
                                      Look::Spoiled};
  EXPECT_EQ(looks, expected);
}

TEST(Game, ABusyEnemyCanBeHit) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  ScriptEnemyOntoComputer();
  std::vector<Look> looks;
  Player player(OneGame(true));
  player.OnGame([&](Player& p) {
    const Look look = CellLook(3, 3);
    if (looks.empty() || looks.back() != look) looks.push_back(look);
    // The click comes on the very reading that first shows the enemy busy. The hit changes the
    // look, so the next reading no longer clicks.
    if (look == Look::BusyEnemy) return PointAt(3, 3, true);
    if (p.Hits() > 0 && sim::KeysLeft() == 0) Type("\x1b");
    return PointAt(13, 1);
  });
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(player.Hits(), 1);
  // The list ends with Smashed and has no second Enemy: the hit came before the enemy was done.
  const std::vector<Look> expected = {Look::Computer, Look::Enemy, Look::BusyEnemy, Look::Smashed};
  EXPECT_EQ(looks, expected);
}

// After every hit the left number shows this level's hits, the right one the game's.
TEST(Game, TheRightNumberCountsTheHitsOfEveryLevelTheLeftOneThisLevels) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  auto log = std::make_shared<ClimbLog>();
  const auto climb = Climb(4, log);
  int checked = 0;
  std::vector<std::string> wrong;
  Player player(OneGame(true));
  player.OnGame([&](Player& p) {
    const int hits = p.Hits() - log->first_hits;
    // The numbers are drawn after a hit's chirp, so a reading counts only if the last tone ended
    // strictly before it. Earlier ones could still see the old numbers.
    const bool numbers_drawn = !sim::Tones().empty() && sim::Tones().back().end_us < sim::NowUs();
    if (hits > 0 && numbers_drawn && !log->levels.empty()) {
      ++checked;
      const LevelLog& level = log->levels.back();
      // In level 3, which starts with 30 hits, the 37th hit of the game must show 37 - 30 = 7 on
      // the left and 37 on the right.
      const std::optional<int> left = hits - level.hits;
      // A left number of 0 is right as well: at a new level's first reading the board already
      // shows 0, while the log still ends with the level before, because `climb` runs only after
      // this check.
      if (p.TotalNumber() != hits || (p.LeftNumber() != left && p.LeftNumber() != 0)) {
        wrong.push_back("level " + std::to_string(level.level) + ": " +
                        std::to_string(p.LeftNumber().value_or(-1)) + " and " +
                        std::to_string(p.TotalNumber().value_or(-1)) + " after " +
                        std::to_string(hits) + " hits");
      }
    }
    return climb(p);
  });
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(log->levels.size(), 4u);
  // Without this the test would pass even if no reading had been compared.
  EXPECT_GT(checked, 0);
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " readings, the first: " << wrong.front();
}

TEST(Game, ThePointerIsShownAtEveryReadingOfTheGame) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  auto log = std::make_shared<ClimbLog>();
  const auto climb = Climb(3, log);
  int readings = 0;
  int hidden = 0;
  Player player(OneGame(true));
  player.OnGame([&](Player& p) {
    ++readings;
    // Looked at before `climb` chooses the next pointer, so it tests what the game left on the
    // screen.
    if (!platform::core::PointerVisible()) ++hidden;
    return climb(p);
  });
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(log->levels.size(), 3u);
  // More readings than the 150 of one tick, so the pointer was watched over redraws too.
  EXPECT_GT(readings, 150);
  EXPECT_EQ(hidden, 0) << "of " << readings << " readings";
}

// The 80th hit of level 5 comes in the tick that spoils the last computer: the game is lost
// at level 5, so the finale is not shown.
TEST(Game, TheGameIsLostBeforeALevelIsWonInTheSameTick) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  auto log = std::make_shared<ClimbLog>();
  const auto climb = Climb(5, log);
  // Row and column, noted once at the first reading of level 5, before enemies cover the squares
  // or spoil the computers.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> computers;  // those of level 5
  std::vector<bool> spoiled;
  bool last_hit = false;
  Player player(AfterIntro({{Screen::Menu, "J"},
                            {Screen::NameEntry, "\r"},
                            {Screen::Records, "x"},
                            {Screen::Menu, "\x1b"}}));
  player.OnGame([&](Player& p) {
    // Levels 1 to 4 are won in the usual way. From the fifth log entry on, this handler plays by
    // itself.
    if (log->levels.size() < 5) return climb(p);
    if (computers.empty()) {
      for (std::uint16_t row = 1; row <= 13; ++row) {
        for (std::uint16_t column = 1; column <= 13; ++column) {
          if (CellLook(row, column) == Look::Computer) computers.emplace_back(row, column);
        }
      }
      spoiled.assign(computers.size(), false);
    }
    for (std::size_t i = 0; i < computers.size(); ++i) {
      const Look look = CellLook(computers[i].first, computers[i].second);
      // Once set, a flag stays set, because an enemy walking over a spoiled computer hides it
      // again. A busy enemy counts already, so the last hits can still land before the game is
      // over.
      spoiled[i] = spoiled[i] || look == Look::BusyEnemy || look == Look::Spoiled;
    }
    const bool all_spoiled = std::all_of(spoiled.begin(), spoiled.end(), [](bool s) { return s; });
    // A click hits every enemy on its square: a few short of 80, it waits for the losing tick.
    const bool may_hit = p.LeftNumber().value_or(0) < 76 || all_spoiled;
    const auto enemy = p.VisibleEnemy();
    if (!may_hit || !enemy) return PointAt(7, 7);
    // Notes that a click was made after the last computer was reached, without which the run would
    // not show which ending comes first.
    last_hit = last_hit || all_spoiled;
    return PointAt(enemy->first, enemy->second, true);
  });
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message << "; " << player.SeenText();
  EXPECT_EQ(player.SeenText(),
            "console, title, story, menu, game, game over, name entry, records, menu");
  EXPECT_EQ(log->levels.size(), 5u);
  EXPECT_TRUE(last_hit);
  // The 110 hits of levels 1 to 4 and at least 80 in level 5: the level's quota was met, and the
  // game was lost all the same.
  EXPECT_GE(player.Hits(), 190);
}

// Each level sends 4 enemies more than the last, from 6, all from the border. A sweep of the
// squares that show an enemy after a level's first step hits each enemy seen; an enemy that
// stepped onto a square another one left next is drawn over, so a sweep may miss a few, but
// never as many as the 4 a level adds (and an enemy hit may come back on a square still to be
// swept). Level 1's enemies are placed where none hides another.
TEST(Game, EachLevelSendsFourEnemiesMoreThanTheLastFromTheBorder) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  const std::array<std::uint16_t, 3> Column1Row7 = {0, 0, 6};
  std::vector<std::uint16_t> draws(8, 0);
  for (const auto& enemy :
       {kColumn1Row1, kColumn5Row1, kColumn7Row1, kColumn13Row13, kColumn13Row7, Column1Row7}) {
    draws.insert(draws.end(), enemy.begin(), enemy.end());
  }
  // The enemies end on (2, 1), (2, 5), (2, 7), (12, 13), (7, 12) and (7, 2). These are six
  // different squares, so each of them can be seen.
  draws.insert(draws.end(), {4, 4, 4, 0, 6, 2});  // first steps: down, down, down, up, left, right
  sim::ScriptRandom(draws);
  auto log = std::make_shared<ClimbLog>();
  const auto climb = Climb(6, log);
  std::vector<int> swept;                                       // hits of each level's sweep
  std::vector<std::pair<std::uint16_t, std::uint16_t>> inland;  // swept squares off the border
  bool sweeping = false;
  // The game's hits when this level's sweep began, or -1 while the level has not been swept. It
  // keeps its value after the sweep, so a level is swept only once.
  int sweep_from = -1;
  std::size_t level = 0;
  Player player(AfterIntro({{Screen::Menu, "J"},
                            {Screen::Finale, "x"},
                            {Screen::NameEntry, "\r"},
                            {Screen::Records, "x"},
                            {Screen::Menu, "\x1b"}}));
  player.OnGame([&](Player& p) {
    // `climb` adds the log entry, so it must be called on a new level's first reading. The sweep
    // waits until then and until an enemy is in sight.
    if (log->levels.size() != level) {  // a new level came up
      level = log->levels.size();
      sweep_from = -1;
    }
    const auto enemy = p.VisibleEnemy();
    if (sweep_from < 0 && level <= 5 && enemy) {
      sweeping = true;
      sweep_from = p.Hits();
    }
    if (!sweeping) return climb(p);
    // Nothing is left to hit, so the sweep is over. `climb` makes the hits still missing: in level
    // 1, 4 of the 10.
    if (!enemy) {
      sweeping = false;
      swept.push_back(p.Hits() - sweep_from);
      return climb(p);
    }
    // An enemy is on the border or one step inside it after its first step, so its row or its
    // column is 1, 2, 12 or 13. A square such as (5, 6) would mean a start elsewhere.
    const auto near = [](std::uint16_t line) { return line <= 2 || line >= 12; };
    if (!near(enemy->first) && !near(enemy->second)) inland.push_back(*enemy);
    return PointAt(enemy->first, enemy->second, true);
  });
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  ASSERT_EQ(swept.size(), 5u);
  // exact, because level 1's places and first steps are scripted
  EXPECT_EQ(swept[0], 6);
  for (std::size_t i = 1; i < swept.size(); ++i) {
    // Level 2 has 6 + 4 = 10 enemies, and its sweep must hit more than 6. That is more than level
    // 1 had, so a level that added none would fail.
    const int enemies = 6 + 4 * static_cast<int>(i);
    EXPECT_GT(swept[i], enemies - 4) << "level " << i + 1;
  }
  EXPECT_TRUE(inland.empty()) << "an enemy started at (" << inland.front().first << ", "
                              << inland.front().second << ")";
}

}  // namespace
}  // namespace shell_test
