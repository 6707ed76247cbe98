// screens_test.cpp -- the top ten, the name entry, the delay screen and the preference pictures,
// as a player sees them in whole runs
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/program.h"
#include "platform/sim/sim.h"
#include "tests/shell/player.h"
#include "tests/support/tempdir.h"

namespace shell_test {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kGrey = 7;
const std::string kPlaceholder = cp437::FromUtf8("Aquí podrías estar tú.");

// The intro passed, the steps, then Escape in the menu unless the last step is the menu's.
std::vector<Step> AfterIntro(std::vector<Step> steps) {
  steps.insert(steps.begin(), {{Screen::Title, "x"}, {Screen::Story, "x"}});
  if (steps.back().screen != Screen::Menu) steps.push_back({Screen::Menu, "\x1b"});
  return steps;
}

sim::RunResult RunWith(Player& player) {
  const sim::RunResult result = sim::Run(platform::Game);
  EXPECT_TRUE(player.finished()) << player.SeenText();
  return result;
}

// Row `row` of the table shows the score from column 18 and the name from column 30.
void ExpectRecordRow(int row, const std::string& score, const std::string& name) {
  EXPECT_TRUE(sim::TextAt(row, 18, score, kWhite)) << "score of row " << row;
  EXPECT_TRUE(sim::TextCellIs(row, 18 + static_cast<int>(score.size()), ' ', kWhite));
  if (!name.empty()) {
    EXPECT_TRUE(sim::TextAt(row, 30, name, kWhite)) << "name of row " << row;
  }
  EXPECT_TRUE(sim::TextCellIs(row, 30 + static_cast<int>(name.size()), ' ', kWhite))
      << "after the name of row " << row;
}

void ExpectPlaceholderRows(int from) {
  for (int row = from; row <= 15; ++row) ExpectRecordRow(row, "0", kPlaceholder);
}

TEST(Records, WithoutAFileTheTableShowsTenPlaceholdersUnderItsTitle) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  Player player(AfterIntro(
      {{Screen::Menu, "R"},
       {Screen::Records, "x", [] {
          EXPECT_TRUE(sim::TextAt(1, 8, CP437("┌───────────────────────────────────────┐"), 12));
          EXPECT_TRUE(sim::TextAt(3, 8, CP437("└───────────────────────────────────────┘"), 12));
          ExpectPlaceholderRows(6);
          EXPECT_TRUE(sim::TextCellIs(16, 30, ' ', kWhite));
          EXPECT_TRUE(sim::TextAt(20, 8, " Pulsa una tecla para continuar. ", kWhite));
        }}}));
  EXPECT_EQ(RunWith(player).end, sim::End::kReturned);
}

TEST(Records, EntriesFromTheFileShowScoreAndNameCutTo30) {
  struct Case {
    const char* what;
    std::string file;
    std::string score;
    std::string name;
  };
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  const Case cases[] = {
      {"five digits take columns 18 to 22", "65535 ANA\r\n", "65535", "ANA"},
      {"a long name is cut to 30", "7 " + forty + "\r\n", "7", forty.substr(0, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    WriteFile("records.txt", c.file);
    Player player(AfterIntro({{Screen::Menu, "R"}, {Screen::Records, "x", [&] {
                                                      ExpectRecordRow(6, c.score, c.name);
                                                      ExpectPlaceholderRows(7);
                                                    }}}));
    EXPECT_EQ(RunWith(player).end, sim::End::kReturned);
  }
}

TEST(Records, AQualifyingScoreAsksForTheNameAndSavesItAsTheTableShowsIt) {
  struct Case {
    const char* what;
    std::string typed;
    std::string shown;
  };
  const std::string thirty_five = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
  const Case cases[] = {
      {"a name", "ANA\r", "ANA"},
      {"an empty name", "\r", ""},
      {"the line takes 30 characters", thirty_five + "\r", thirty_five.substr(0, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    Player player(AfterIntro(
        {{Screen::Menu, "J"},
         {Screen::NameEntry, c.typed,
          [] { EXPECT_TRUE(sim::TextAt(15, 10, " Introduce tu nombre jefe : ", kWhite)); }},
         {Screen::Records, "x", [&] {
            ExpectRecordRow(6, "1", c.shown);
            ExpectPlaceholderRows(7);
            // Written as the name went in, long before the menu's Escape.
            EXPECT_EQ(ReadFile("records.txt").substr(0, c.shown.size() + 4),
                      "1 " + c.shown + "\r\n");
          }}}));
    player.OnGame(HitThenEscape(1));
    ASSERT_EQ(RunWith(player).end, sim::End::kReturned);
  }
}

// Its save fails as it is entered; the error's own save must not wait for the lock its
// failed save still holds.
TEST(Records, ANameThatCannotBeSavedEndsTheRunWithTheFilesError) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  WriteFile("records.txt", "500 ANA\r\n");
  std::filesystem::permissions("records.txt", std::filesystem::perms::owner_read);
  Player player(AfterIntro({{Screen::Menu, "J"}, {Screen::NameEntry, "EVA\r"}}));
  player.OnGame(HitThenEscape(1));
  const sim::RunResult result = sim::Run(platform::Game);
  EXPECT_EQ(result.end, sim::End::kExited) << result.message;
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      sim::FatalMessages(),
      std::vector<std::string>{
          "Error de fichero: no se pudo crear \"records.txt\" (errno 13: Permission denied)."});
  EXPECT_EQ(ReadFile("records.txt"), "500 ANA\r\n");
}

TEST(Records, TheNameIsTypedBlind) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  Player player({{Screen::Title, "x"},
                 {Screen::Story, "x"},
                 {Screen::Menu, "J"},
                 {Screen::NameEntry, "ANA"}});
  player.OnGame(HitThenEscape(1));
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kScriptExhausted) << result.message;  // waits for Enter
  EXPECT_TRUE(sim::TextAt(15, 10, " Introduce tu nombre jefe : ", kWhite));
  for (int column = 38; column <= 41; ++column) {
    EXPECT_TRUE(sim::TextCellIs(15, column, ' ', kWhite)) << "column " << column;
  }
}

// The delay screen ---------------------------------------------------------------------------

TEST(DelayScreen, ShowsTheMeasuredDelayAndTheBound) {
  TempDir dir;
  // A Delay of 275 that lasts 280 ms on the clock: the game's delay becomes 270.
  FreshMachine({.delay_stretch = 280.0 / 275.0});
  WriteFixtureFiles();
  Player player(AfterIntro(
      {{Screen::Menu, "V"},
       {Screen::Delay, "300\r", [] {
          EXPECT_TRUE(sim::TextAt(10, 15, " El retardo actual es de  270 milisegundos.", kGrey));
          EXPECT_TRUE(sim::TextAt(12, 10, " Introduce el nuevo retardo (> 275  ) : ", kGrey));
        }}}));
  EXPECT_EQ(RunWith(player).end, sim::End::kReturned);
}

TEST(DelayScreen, TheFirstWordTypedBecomesTheDelay) {
  struct Case {
    std::string typed;
    std::string delay;
  };
  const Case cases[] = {
      {"300\r", "300"},     {"   300\r", "300"},
      {"300 400\r", "300"}, {"\r300\r", "300"},  // an empty line: another one is read
      {"100\r", "100"},                          // below the bound shown, and taken all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    // The menu picture covers only the top rows: the delay screen's last number stays visible.
    Player player(AfterIntro(
        {{Screen::Menu, "V"},
         {Screen::Delay, c.typed},
         // Nothing typed shows behind the prompt; the delay read stands at column 55.
         {Screen::Menu, "V",
          [&] { EXPECT_TRUE(sim::TextAt(12, 46, ") :      " + c.delay + " ", kGrey)); }},
         {Screen::Delay, "250\r", [&] { EXPECT_TRUE(sim::TextAt(10, 41, c.delay + " m", kGrey)); }},
         {Screen::Menu, "\x1b", [] { EXPECT_TRUE(sim::TextAt(12, 55, "250", kGrey)); }}}));
    EXPECT_EQ(RunWith(player).end, sim::End::kReturned);
  }
}

// The preference pictures -----------------------------------------------------------------

TEST(Preference, TheBoardShowsTheAnswersInThisGameAndTheNext) {
  struct Case {
    std::string answers;
    Look intact;
    Look spoiled;
  };
  const Case cases[] = {{"xy", Look::Girls, Look::Boys}, {"YX", Look::Boys, Look::Girls}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    int game = 1;
    std::vector<int> intact_at_start;  // per game
    bool spoiled_seen = false;
    bool computers_seen = false;
    Player player(AfterIntro({{Screen::Menu, "OO"},
                              {Screen::Question, c.answers},
                              {Screen::Menu, "J", [&] { game = 2; }},
                              {Screen::Menu, "\x1b"}}));
    // The first game runs until a computer is spoiled, the second ends at once.
    player.OnGame([&](Player& p) {
      computers_seen = computers_seen || p.Count(Look::Computer) + p.Count(Look::Spoiled) > 0;
      if (intact_at_start.size() < static_cast<std::size_t>(game)) {
        intact_at_start.push_back(p.Count(c.intact));
        if (game == 2) Type("\x1b");
      }
      if (game == 1 && !spoiled_seen && p.Count(c.spoiled) > 0) {
        spoiled_seen = true;
        Type("\x1b");
      }
      return PointAt(7, 7);
    });
    EXPECT_EQ(RunWith(player).end, sim::End::kReturned);
    ASSERT_EQ(intact_at_start.size(), 2u);
    EXPECT_GT(intact_at_start[0], 0);
    EXPECT_GT(intact_at_start[1], 0);
    EXPECT_TRUE(spoiled_seen);
    EXPECT_FALSE(computers_seen);
  }
}

}  // namespace
}  // namespace shell_test
