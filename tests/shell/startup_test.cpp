// startup_test.cpp -- the whole program from start-up to shutdown: failures, intro, menu keys,
// quitting from the window and what is left on disk and on the heap
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "enemies/record.h"
#include "platform/core/core.h"
#include "platform/cp437.h"
#include "platform/program.h"
#include "platform/sim/sim.h"
#include "tests/shell/player.h"
#include "tests/support/memory_limit.h"
#include "tests/support/tempdir.h"

namespace shell_test {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Held in CP437, the bytes the program writes, since the tests compare it with the raw contents of
// records.txt; as UTF-8 its í and ú would take two bytes each and not match.
const std::string kPlaceholder = cp437::FromUtf8("0 Aquí podrías estar tú.\r\n");

// The expected files hold ten rows, so a test with one real score asks for nine of these and a
// test with two asks for eight.
std::string Placeholders(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += kPlaceholder;
  return lines;
}

// Takes its own copy of the steps and puts the two intro screens ahead of them, each passed by one
// key, so a test lists just what follows the intro.
std::vector<Step> AfterIntro(std::vector<Step> steps) {
  steps.insert(steps.begin(), {{Screen::Title, "x"}, {Screen::Story, "x"}});
  return steps;
}

// Adds up the comparisons, true counting as 1, over the tones the simulator logged. The match is
// exact, so a test tells tunes apart by a frequency that belongs to one of them.
int TonesAt(std::uint16_t frequency) {
  int n = 0;
  for (const sim::Tone& tone : sim::Tones()) n += tone.frequency == frequency;
  return n;
}

// Start-up failures ---------------------------------------------------------------------

struct FailedStart {
  const char* what;
  sim::Options options;
  std::string before_measurement;  // console text ahead of the speed measurement
};

// The prompt ends without a line break because the program waits on that line. The failure test
// compares the whole console with this text, so spaces and line ends count.
std::string MeasurementAndPrompt() {
  return cp437::FromUtf8(
      " Comprobando la velocidad de tu equipo,     \r\n"
      " esta operación puede tardar unos segundos. \r\n"
      " Comprobación Finalizada.\r\n"
      "             Pulse una tecla para continuar.");
}

// Each case breaks one thing and expects the same ending: the reason on the console, if there is
// one, then the measurement and the prompt, one key read, a nonzero status, no graphics and no
// records.txt.
TEST(Startup, FailureTellsWhyWaitsForAKeyAndEndsWithoutTouchingAnything) {
  const std::string no_memory =
      cp437::FromUtf8(" No se pudo crear la estructura. Sin Memoria.\r\n");
  // The budgets walk through the allocations in order: 506 bytes are one short of the board, 507
  // plus the enemies less one hold the board but not the 36 records, and the exact sum holds both
  // with nothing left for the table.
  const std::size_t board = 507;
  const std::size_t enemies = 36 * sizeof(enemigo::EnemyRecord);
  const FailedStart cases[] = {
      {"no mouse driver",
       {.mouse_present = false},
       cp437::FromUtf8(" No se ha encontrado ningun driver para el ratón, "
                       " instale uno y vuelva a intentarlo.\r\n")},
      {"no room for the board", {.heap_budget = board - 1}, no_memory},
      {"no room for the enemies", {.heap_budget = board + enemies - 1}, no_memory},
      {"no room for the table", {.heap_budget = board + enemies}, no_memory},
      {"no graphics mode", {.graphics_available = false}, ""},
  };
  for (const FailedStart& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The simulator is reset before the key and the mouse bot are set up. The directory is made
    // before either, since the fixture files and records.txt are named without a path.
    FreshMachine(c.options);
    WriteFixtureFiles();
    // Stays true once set: the bot looks at the mode whenever the mouse is polled, so a switch to
    // graphics and back during the run can be noticed, which a look at the end would miss.
    bool graphics = false;
    sim::SetMouseBot([&](std::uint64_t) {
      graphics = graphics || sim::GraphicsMode();
      return platform::MouseState{};
    });
    // One key, for the prompt. That none is left after the run shows that the program did wait for
    // it.
    sim::QueueKey('x');
    const sim::RunResult result = sim::Run(platform::Game);
    EXPECT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(sim::ConsoleOutput(), c.before_measurement + MeasurementAndPrompt());
    EXPECT_EQ(sim::KeysLeft(), 0u);
    EXPECT_FALSE(graphics || sim::GraphicsMode());
    EXPECT_FALSE(testing_support::Exists("records.txt"));
  }
}

// Not a budget: the machine itself has no room left when the structures are made.
TEST(StartupDeathTest, AMachineOutOfMemoryTakesTheFailurePath) {
  // False in AddressSanitizer builds, so the test is skipped there.
  if (!testing_support::CanLimitAddressSpace()) GTEST_SKIP() << "no address-space cap here";
  // Made in the parent, so that the child process runs in this directory and the parent can still
  // look for records.txt after the child has ended.
  TempDir dir;
  WriteFixtureFiles();
  // Runs in the death test's child process. The cap lowers the hard limit too and could not be
  // lifted again, so it must not reach the process that runs the other tests.
  const auto start_out_of_memory = [] {
    FreshMachine();
    sim::QueueKey('x');
    // Zero extra bytes caps the address space at what is mapped now, so the machine and the key
    // are set up first. Status 2 tells a cap that could not be set from status 1, a wrong outcome.
    if (!testing_support::LimitAddressSpace(0)) std::exit(2);
    const sim::RunResult result = sim::Run(platform::Game);
    const bool told = sim::ConsoleOutput().starts_with(
        cp437::FromUtf8(" No se pudo crear la estructura. Sin Memoria.\r\n"));
    // Goes to stderr because googletest shows the child's stderr when a death test fails.
    std::fprintf(stderr, "%s\n", result.message.c_str());
    std::exit(result.end == sim::End::kReturned && result.status != 0 && told ? 0 : 1);
  };
  EXPECT_EXIT(start_out_of_memory(), testing::ExitedWithCode(0), "");
  EXPECT_FALSE(testing_support::Exists("records.txt"));
}

// No key is queued here, so at the prompt it is the quit that ends the wait. The run then ends as
// an exit with status 1, where closing the window after a good start gives 0.
TEST(Startup, ClosingTheWindowDuringAFailingStartStillEndsWithAFailure) {
  struct Case {
    const char* what;
    sim::Options options;
    // On the simulated clock: 100 ms falls within the measurement, 10 seconds well after it, when
    // the program is waiting at the prompt.
    std::uint64_t quit_ms;
    bool measured;  // the measurement got to its end before the quit
  };
  const Case cases[] = {
      {"no mouse, during the measurement", {.mouse_present = false}, 100, false},
      {"no mouse, at the prompt", {.mouse_present = false}, 10 * 1000, true},
      {"no room, during the measurement", {.heap_budget = 0}, 100, false},
      {"no graphics mode, at the prompt", {.graphics_available = false}, 10 * 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FreshMachine(c.options);
    WriteFixtureFiles();
    sim::QuitAt(c.quit_ms);
    const sim::RunResult result = sim::Run(platform::Game);
    EXPECT_EQ(result.end, sim::End::kExited) << result.message;
    EXPECT_EQ(result.status, 1);
    // The word is plain ASCII, the same in CP437, so it needs no conversion.
    EXPECT_EQ(sim::ConsoleOutput().find("Finalizada") != std::string::npos, c.measured);
    EXPECT_FALSE(testing_support::Exists("records.txt"));
  }
}

// The intro and the menu ------------------------------------------------------------------

TEST(Startup, IntroThenMenuThenEscapeSavesFreesAndRestoresTheScreen) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  // Sampled by the menu step's action, while the menu is up; after the run it would tell nothing
  // about the menu.
  bool pointer_hidden_in_menu = false;
  Player player(AfterIntro({{Screen::Menu, "\x1b", [&] {
                               pointer_hidden_in_menu = !platform::core::PointerVisible();
                             }}}));
  const sim::RunResult result = sim::Run(platform::Game);
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(player.SeenText(), "console, title, story, menu");
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(TonesAt(kBarbqHz), 1);
  EXPECT_TRUE(pointer_hidden_in_menu);
  EXPECT_FALSE(sim::GraphicsMode());
  // The fixture writes no records.txt, so these ten rows come from the program's own save on
  // Escape.
  EXPECT_EQ(ReadFile("records.txt"), Placeholders(10));
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

struct MenuCase {
  const char* what;
  std::string keys;
  std::vector<Screen> then;  // what comes up, each left again with its usual key
  int starwars;              // times the preference tune played
};

// The delay screen is not handled here: it wants a number and Enter, which MenuKeys types itself.
std::string KeyToLeave(Screen screen) {
  switch (screen) {
    case Screen::Game:
      return "\x1b";
    case Screen::Question:
      return "XY";
    default:
      return "x";
  }
}

TEST(Startup, MenuKeys) {
  // An extended key arrives as a zero and then its scan code. The braces make a string of these
  // two characters; parentheses would mean zero copies of character 79, an empty string. 79 is
  // also the code of 'O', which is why End followed by j acts like O then J.
  const std::string end{'\0', 79};
  // Scan code 82 is also the code of 'R', hence the case where Insert opens the table.
  const std::string insert{'\0', 82};
  const MenuCase cases[] = {
      {"j starts a game", "j", {Screen::Game}, 0},
      {"r shows the table", "r", {Screen::Records}, 0},
      {"Insert acts as R", insert, {Screen::Records}, 0},
      {"O then J: a plain game", "OJ", {Screen::Game}, 0},
      {"End then j: a plain game", end + "j", {Screen::Game}, 0},
      {"O then O: the question, its tune, a game", "OO", {Screen::Question, Screen::Game}, 1},
      {"O then R: the table", "OR", {Screen::Records}, 0},
      {"O then another key is dropped", "OQr", {Screen::Records}, 0},
      {"keys that are no menu key are dropped", "xZ1 r", {Screen::Records}, 0},
      {"V: the delay screen", "V", {Screen::Delay}, 0},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    // The steps and the expected text grow together from c.then. For "j" that gives "console,
    // title, story, menu, game", and the closing menu, left with Escape, adds ", menu".
    std::vector<Step> steps = AfterIntro({{Screen::Menu, c.keys}});
    std::string expected = "console, title, story, menu";
    for (const Screen screen : c.then) {
      steps.push_back({screen, screen == Screen::Delay ? "300\r" : KeyToLeave(screen)});
      expected += ", " + std::string(Name(screen));
    }
    steps.push_back({Screen::Menu, "\x1b"});
    Player player(steps);
    const sim::RunResult result = sim::Run(platform::Game);
    EXPECT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(player.SeenText(), expected + ", menu");
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(TonesAt(kStarwarsHz), c.starwars);
  }
}

TEST(Startup, AClearsTheScreenAndShowsTheMenuAgain) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  // The menu picture covers only the top rows: the table stays below it until 'A' clears it.
  const auto table_row_shown = [] { return sim::TextAt(20, 8, CP437(" Pulsa"), 15); };
  // Both flags start at the opposite of what is expected, so an action that did not run fails the
  // test.
  bool after_table = false;
  bool after_a = true;
  Player player(AfterIntro({{Screen::Menu, "R"},
                            {Screen::Records, "x"},
                            {Screen::Menu, "A", [&] { after_table = table_row_shown(); }},
                            {Screen::Menu, "\x1b", [&] { after_a = table_row_shown(); }}}));
  ASSERT_EQ(sim::Run(platform::Game).end, sim::End::kReturned);
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(after_table);
  EXPECT_FALSE(after_a);
}

// Missing pictures ----------------------------------------------------------------------------

// A key typed a minute after each picture came up passes it, not the end of the tune.
TEST(Startup, TheTitleAndTheStoryEachWaitForAKey) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  // The times at which title, story and menu came up, in that order.
  std::vector<std::uint64_t> shown_ms;
  // The steps type nothing themselves; this queues the key for 60000 ms ahead. A picture that
  // moved on by itself when its tune ended would leave a gap shorter than that.
  const auto key_in_a_minute = [&] {
    shown_ms.push_back(sim::NowMs());
    sim::QueueKey('x', sim::NowMs() + 60000);
  };
  Player player({{Screen::Title, "", key_in_a_minute},
                 {Screen::Story, "", key_in_a_minute},
                 {Screen::Menu, "\x1b", [&] { shown_ms.push_back(sim::NowMs()); }}});
  ASSERT_EQ(sim::Run(platform::Game).end, sim::End::kReturned);
  EXPECT_EQ(player.SeenText(), "console, title, story, menu");
  // Must stop the test if it fails, as the next lines index all three entries.
  ASSERT_EQ(shown_ms.size(), 3u);
  EXPECT_GE(shown_ms[1] - shown_ms[0], 60000u);
  EXPECT_GE(shown_ms[2] - shown_ms[1], 60000u);
  EXPECT_EQ(TonesAt(kBarbqHz), 1);
}

// A key typed as the story comes up waits for its tune: the tune plays whole, then the key
// passes the story.
TEST(Startup, AKeyTypedDuringTheStorysTunePassesTheStoryOnceTheTuneHasEnded) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles();
  // Written after the fixture files so that it replaces their tune: three notes instead of one,
  // long enough for a key to arrive before the last begins.
  WriteFile("barbq.mus", "20\r\n04_C1 04_C1 04_C1\r\n");
  std::uint64_t story_us = 0;
  std::uint64_t menu_us = 0;
  Player player({{Screen::Title, "x"},
                 {Screen::Story, "x", [&] { story_us = sim::NowUs(); }},
                 {Screen::Menu, "\x1b", [&] { menu_us = sim::NowUs(); }}});
  ASSERT_EQ(sim::Run(platform::Game).end, sim::End::kReturned);
  EXPECT_EQ(player.SeenText(), "console, title, story, menu");
  // Stops the test on failure, since the lines below take the last tone from the log.
  ASSERT_EQ(TonesAt(kBarbqHz), 3) << "the key cut the tune short";
  EXPECT_LT(story_us, sim::Tones().back().start_us) << "the key was typed after the tune";
  // Both times are in microseconds: the menu may come up 20 ms after the last tone ends, at the
  // earliest.
  EXPECT_GE(menu_us, sim::Tones().back().end_us + 20000);
}

TEST(Startup, WithoutTheTitlePictureTheMenuComesFirst) {
  TempDir dir;
  FreshMachine();
  // The names passed are the pictures left out. Without the title the story and its tune are
  // skipped as well, so the steps go without AfterIntro.
  WriteFixtureFiles({"portada.rle"});
  Player player({{Screen::Menu, "\x1b"}});
  ASSERT_EQ(sim::Run(platform::Game).end, sim::End::kReturned);
  EXPECT_EQ(player.SeenText(), "console, menu");
  EXPECT_EQ(TonesAt(kBarbqHz), 0);
}

TEST(Startup, WithoutTheStoryPictureTheTitleStaysWhileTheTunePlays) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles({"historia.rle"});
  // Two keys, because the wait after the tune still takes one although no new picture came up;
  // that no key is left over shows both were read.
  Player player({{Screen::Title, "xx"}, {Screen::Menu, "\x1b"}});
  ASSERT_EQ(sim::Run(platform::Game).end, sim::End::kReturned);
  EXPECT_EQ(player.SeenText(), "console, title, menu");
  EXPECT_EQ(TonesAt(kBarbqHz), 1);
  EXPECT_EQ(sim::KeysLeft(), 0u);
}

TEST(Startup, WithoutTheMenuPictureEveryPassStartsAGame) {
  TempDir dir;
  FreshMachine();
  WriteFixtureFiles({"menu.rle"});
  // The second game comes up once the first has read its Escape.
  Player player(AfterIntro(
      {{Screen::Game, "\x1b"},
       {Screen::Game, "", [] { sim::QuitAt(0); }, [] { return sim::KeysLeft() == 0; }}}));
  const sim::RunResult result = sim::Run(platform::Game);
  EXPECT_EQ(result.end, sim::End::kExited) << result.message;
  EXPECT_TRUE(player.finished());
  // Two games ran, but "game" stands once: no other screen came between them.
  EXPECT_EQ(player.SeenText(), "console, title, story, game");
}

// Quitting from the window --------------------------------------------------------------------

TEST(Startup, ClosingTheWindowSavesTheTableFreesAndRestores) {
  struct Case {
    const char* what;
    std::string file_before;
    std::vector<Step> steps;
    std::string file_after;
    // Two hits unless a case says otherwise, which is where the score 2 in the expected files
    // comes from; the game-over case makes one hit and expects 1.
    std::function<platform::MouseState(Player&)> play = HitThenEscape(2);
  };
  // Time 0 has already passed, so the quit is due at once.
  const auto quit = [] { sim::QuitAt(0); };
  // Once the keys typed with it are in.
  const auto quit_soon = [] { sim::QuitAt(sim::NowMs() + 1000); };
  // The lost game's tune has played, so the quit falls in the picture's pause after it.
  const auto tune_over = [] {
    // The count is tested first, so that back() is not called on an empty log.
    return TonesAt(kMuertoHz[1]) == 2 && sim::NowUs() >= sim::Tones().back().end_us;
  };
  const Case cases[] = {
      {"while the title shows: the file's scores survive",
       "500 ANA\r\n",
       {{Screen::Title, "", quit}},
       "500 ANA\r\n" + Placeholders(9)},
      {"in a game after a name went in", "",
       AfterIntro({{Screen::Menu, "J"},
                   {Screen::NameEntry, "EVA\r"},
                   {Screen::Records, "x"},
                   {Screen::Menu, "J"},
                   {Screen::Game, "", quit}}),
       "2 EVA\r\n" + Placeholders(9)},
      {"at the name prompt: the name typed so far goes in", "",
       AfterIntro({{Screen::Menu, "J"}, {Screen::NameEntry, "EVX\b", quit_soon}}),
       "2 EV\r\n" + Placeholders(9)},
      {"at the name prompt before a key: an empty name", "",
       AfterIntro({{Screen::Menu, "J"}, {Screen::NameEntry, "", quit}}),
       "2 \r\n" + Placeholders(9)},
      {"while the game-over picture shows: the score goes in unnamed", "500 ANA\r\n",
       AfterIntro({{Screen::Menu, "J"}, {Screen::GameOver, "", quit, tune_over}}),
       "500 ANA\r\n1 \r\n" + Placeholders(8), HitThenWatch(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FreshMachine();
    WriteFixtureFiles();
    // An empty file_before means that there is no file at all, not a file without rows.
    if (!c.file_before.empty()) WriteFile("records.txt", c.file_before);
    Player player(c.steps);
    player.OnGame(c.play);  // a second game: no more hits
    const sim::RunResult result = sim::Run(platform::Game);
    EXPECT_EQ(result.end, sim::End::kExited) << result.message;
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(player.finished()) << player.SeenText();
    // If the program had gone on after the quit, another screen would stand last.
    EXPECT_EQ(player.seen().back(), c.steps.back().screen) << "the quit came later";
    EXPECT_EQ(ReadFile("records.txt"), c.file_after);
    EXPECT_FALSE(sim::GraphicsMode());
    // The run ended by an exit and not by a return from the game, and the heap must be empty all
    // the same.
    EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  }
}

}  // namespace
}  // namespace shell_test
