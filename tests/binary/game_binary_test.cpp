// game_binary_test.cpp -- the real game binary as players start it: without a display, with
// signals, with a broken or closed stdout, with a file-size limit, with odd files and links
// where it saves and where it records
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/binary/game_process.h"
#include "tests/support/tempdir.h"

namespace binary_test {
namespace {

namespace fs = std::filesystem;
using testing_support::FolderListing;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// What the terminal shows of a start-up without a mouse, up to the prompt.
constexpr std::string_view kFailureLines =
    " No se ha encontrado ningun driver para el ratón,  instale uno y vuelva a intentarlo.\r\n"
    " Comprobando la velocidad de tu equipo,     \r\n"
    " esta operación puede tardar unos segundos. \r\n"
    " Comprobación Finalizada.\r\n"
    "             Pulse una tecla para continuar.";
constexpr std::string_view kNoWindow = "No hay pantalla gráfica: ";

std::string Placeholders() {
  std::string lines;
  for (int i = 0; i < 10; ++i)
    lines +=
        "0 Aqu\xA1 podr\xA1"
        "as estar t\xA3.\r\n";
  return lines;
}

// The lines of a text that start with the prefix.
std::vector<std::string> LinesStarting(const std::string& text, std::string_view prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    if (line.starts_with(prefix)) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Files of the folder that the game did not find there.
std::vector<std::string> NewFiles(const std::vector<std::string>& before) {
  std::vector<std::string> added;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
  }
  return added;
}

std::vector<std::string> FolderNames() {
  return NewFiles({});
}

class GameBinary : public testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::CopyGameFiles()) GTEST_SKIP() << "the build made no data files";
  }
  // Starts a game, waits for its title picture (the quit handler is in place by then) and
  // sends it the signal.
  static Ending SignalAtTheTitle(Launch launch, int signal) {
    GameProcess game(launch);
    if (!game.WaitForOpen("portada.rle")) ADD_FAILURE() << "the title picture was never read";
    game.Signal(signal);
    return game.Wait();
  }
  TempDir dir_;
};

TEST_F(GameBinary, WithoutADisplayTheStartUpFailsInTheTerminal) {
  // An empty SDL_VIDEODRIVER names no driver: SDL would pick an invisible one for it.
  for (const char* driver : {static_cast<const char*>(nullptr), ""}) {
    for (const Input input : {Input::kClosed, Input::kEnded}) {
      SCOPED_TRACE(std::string(driver == nullptr ? "no SDL_VIDEODRIVER, " : "an empty one, ") +
                   (input == Input::kClosed ? "stdin closed" : "stdin at its end"));
      const Ending ending = GameProcess({.video_driver = driver, .input = input}).Wait();
      EXPECT_TRUE(ending.exited && ending.status == 1) << Describe(ending);
      EXPECT_EQ(ending.out, kFailureLines);
      const std::vector<std::string> why = LinesStarting(ending.err, kNoWindow);
      ASSERT_EQ(why.size(), 1u) << ending.err;
      EXPECT_GT(why[0].size(), kNoWindow.size()) << "SDL's reason is missing";
      EXPECT_FALSE(testing_support::Exists("records.txt"));
    }
  }
}

TEST_F(GameBinary, SignalsEndTheRunAsEscapeInTheMenuDoes) {
  struct Case {
    int signal;
    const char* driver;  // named, so it counts as a display
  };
  for (const Case c : {Case{SIGTERM, "dummy"}, Case{SIGINT, "dummy"}, Case{SIGHUP, "dummy"},
                       Case{SIGTERM, "offscreen"}}) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " on " + c.driver);
    std::filesystem::remove("records.txt");
    const Ending ending = SignalAtTheTitle({.video_driver = c.driver}, c.signal);
    EXPECT_TRUE(ending.exited && ending.status == 0) << Describe(ending);
    EXPECT_EQ(ReadFile("records.txt"), Placeholders());
  }
}

// An audio device's thread wakes every few milliseconds, sound or not: a game left alone
// closes it. A signal then ends the run as ever.
TEST_F(GameBinary, LeftAloneTheGameHasNoAudioThreadAndASignalStillEndsTheRun) {
  const auto audio_thread = [](const GameProcess& game) {
    const std::vector<std::string> threads = game.Threads();
    return std::any_of(threads.begin(), threads.end(),
                       [](const std::string& name) { return name.starts_with("SDLAudio"); });
  };
  GameProcess game({.video_driver = "dummy"});
  ASSERT_TRUE(game.WaitForOpen("portada.rle"));
  bool opened = false;
  bool closed = false;
  for (int look = 0; look < 600 && !closed; ++look) {  // a minute at most
    const bool now = audio_thread(game);
    opened = opened || now;
    closed = opened && !now;
    if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(opened) << "the audio device never opened";
  EXPECT_TRUE(closed) << "the audio device stays open in the silence";
  game.Signal(SIGTERM);
  const Ending ending = game.Wait();
  EXPECT_TRUE(ending.exited && ending.status == 0) << Describe(ending);
  EXPECT_EQ(ReadFile("records.txt"), Placeholders());
}

TEST_F(GameBinary, AStdoutNobodyReadsChangesNothing) {
  const Ending failed = GameProcess({.stdout_broken = true}).Wait();
  EXPECT_TRUE(failed.exited && failed.status == 1) << Describe(failed);

  const Ending quit = SignalAtTheTitle({.video_driver = "dummy", .stdout_broken = true}, SIGTERM);
  EXPECT_TRUE(quit.exited && quit.status == 0) << Describe(quit);
  EXPECT_EQ(ReadFile("records.txt"), Placeholders());
}

TEST_F(GameBinary, AClosedStdoutLeavesTheJournalAlone) {
  const std::string journal = dir_.path() + ".journal";  // beside the game's folder
  const Ending ending = GameProcess({.stdout_closed = true, .journal = journal.c_str()}).Wait();
  EXPECT_TRUE(ending.exited && ending.status == 1) << Describe(ending);
  const std::string text = ReadFile(journal);
  std::filesystem::remove(journal);
  EXPECT_TRUE(text.starts_with("zurpiloneros-journal ")) << text.substr(0, 200);
  EXPECT_EQ(text.find("Comprobando"), std::string::npos);
}

TEST_F(GameBinary, AFileSizeLimitMakesTheSaveFailAndKeepsTheOldFile) {
  // Room for the start-up lines on stdout, not for the table the save writes.
  constexpr rlim_t kRoom = 200;
  const std::string old_file = "500 ANA\r\n";
  WriteFile("records.txt", old_file);
  ASSERT_GT(old_file.size() + 9 * Placeholders().size() / 10, kRoom);
  const std::vector<std::string> before = FolderNames();
  const Ending ending =
      SignalAtTheTitle({.video_driver = "dummy", .file_size_limit = kRoom}, SIGTERM);
  EXPECT_TRUE(ending.exited && ending.status == 1) << Describe(ending);
  EXPECT_NE(ending.err.find("\"records.txt\" (errno 27"), std::string::npos) << ending.err;
  EXPECT_EQ(ReadFile("records.txt"), old_file);
  EXPECT_EQ(NewFiles(before), std::vector<std::string>{}) << "a temporary was left";
}

// A write past the file-size limit is a failing write from the start, never the signal:
// stdout stops mirroring and the game goes on; a journal says once that it stops.
TEST_F(GameBinary, AFileSizeLimitNeverEndsTheRunBySignal) {
  // Room for stderr's lines, not for all of stdout's nor for the journal's first lines.
  constexpr rlim_t kRoom = 200;
  ASSERT_GT(kFailureLines.size(), kRoom);
  const Ending start = GameProcess({.file_size_limit = kRoom}).Wait();
  EXPECT_TRUE(start.exited && start.status == 1) << Describe(start);
  EXPECT_TRUE(kFailureLines.starts_with(start.out)) << start.out;
  EXPECT_EQ(LinesStarting(start.err, kNoWindow).size(), 1u) << start.err;

  // A table longer than the journal's buffer: its line in the journal fails at once, not at
  // the end.
  std::string table;
  while (table.size() < 4096) table += Placeholders();
  WriteFile("records.txt", table);
  const Ending recorded = SignalAtTheTitle(
      {.video_driver = "dummy", .file_size_limit = kRoom, .journal = "game.journal"}, SIGTERM);
  EXPECT_TRUE(recorded.exited && recorded.status == 1) << Describe(recorded);
  EXPECT_EQ(LinesStarting(recorded.err, "No se puede seguir grabando la partida en game.journal: ")
                .size(),
            1u)
      << recorded.err;
  EXPECT_NE(recorded.err.find("\"records.txt\" (errno 27"), std::string::npos) << recorded.err;
}

// A folder, a FIFO or a device node of its own (false where this system makes none).
bool MakeFolder(const char* name) {
  return fs::create_directory(name);
}
bool MakeFifo(const char* name) {
  return mkfifo(name, 0644) == 0;
}
bool MakeDevice(const char* name) {
  return mknod(name, S_IFCHR | 0666, makedev(1, 3)) == 0;  // a null device
}

TEST_F(GameBinary, ASaveOverWhatCannotBeReplacedEndsWithTheErrorAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<bool()> make;
    const char* error;
  };
  const auto linked = [](bool (*make)(const char*)) {
    return [make] {
      return make("elsewhere") && (fs::create_symlink("elsewhere", "records.txt"), true);
    };
  };
  const std::vector<Case> cases = {
      {"a read-only file",
       [] {
         WriteFile("records.txt", "500 ANA\r\n");
         fs::permissions("records.txt", fs::perms::owner_read | fs::perms::group_read);
         return true;
       },
       "errno 13"},
      {"a folder", [] { return MakeFolder("records.txt"); }, "errno 21"},
      {"a link to a FIFO", linked(MakeFifo), "errno 95"},
      {"a link to a device", linked(MakeDevice), "errno 95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"records.txt", "elsewhere"}) fs::remove_all(name);
    if (!c.make()) continue;  // no device nodes here
    const std::vector<std::string> before = FolderListing();
    const Ending ending = SignalAtTheTitle({.video_driver = "dummy"}, SIGTERM);
    EXPECT_TRUE(ending.exited && ending.status == 1) << Describe(ending);
    EXPECT_NE(ending.err.find("\"records.txt\" (" + std::string(c.error)), std::string::npos)
        << ending.err;
    EXPECT_EQ(FolderListing(), before);
  }
}

// A data file that cannot be read ends the run with its error, the table saved first. The title
// picture is the game's own memory, a regular file whose first bytes nobody can read (EIO).
TEST_F(GameBinary, ADataFileThatCannotBeReadSavesTheTableBeforeTheError) {
  fs::remove("portada.rle");
  fs::create_symlink("/proc/self/mem", "portada.rle");
  const Ending ending = GameProcess({.video_driver = "dummy"}).Wait();
  EXPECT_TRUE(ending.exited && ending.status == 1) << Describe(ending);
  EXPECT_NE(ending.err.find("\"portada.rle\" (errno 5"), std::string::npos) << ending.err;
  EXPECT_EQ(ReadFile("records.txt"), Placeholders());
}

// The listing of the folder but records.txt, which the run saves.
std::vector<std::string> AllButRecords() {
  std::vector<std::string> listing = FolderListing();
  std::erase_if(listing, [](const std::string& line) { return line.starts_with("records.txt: "); });
  return listing;
}

TEST_F(GameBinary, AJournalNeverReplacesTheGamesFilesNorWhatIsNoRegularFile) {
  struct Case {
    std::string journal;
    std::function<bool()> make = [] { return true; };
    bool records = true;  // records.txt is there from an earlier run
  };
  const std::vector<Case> cases = {
      {"records.txt"},
      {"./records.txt"},
      {dir_.path() + "/../" + fs::path(dir_.path()).filename().string() + "/records.txt"},
      {"scores.journal", [] { return link("records.txt", "scores.journal") == 0; }},  // hard
      {"records.txt", [] { return true; }, false},
      {"menu.rle"},
      {"menu.journal", [] { return (fs::create_symlink("menu.rle", "menu.journal"), true); }},
      {"gone.journal", [] { return (fs::create_symlink("nowhere/j", "gone.journal"), true); }},
      {"folder.journal", [] { return MakeFolder("folder.journal"); }},
      {"fifo.journal", [] { return MakeFifo("fifo.journal"); }},
      {"device.journal", [] { return MakeDevice("device.journal"); }},
      // A melody that is missing, and that no run reads before the end of a game.
      {"muerto.mus", [] { return fs::remove("muerto.mus"); }},
  };
  const std::string old_records = "500 ANA\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.journal + (c.records ? "" : " (no records.txt yet)"));
    for (const char* name : {"records.txt", "scores.journal", "menu.journal", "gone.journal",
                             "folder.journal", "fifo.journal", "device.journal"}) {
      fs::remove_all(name);
    }
    if (c.records) WriteFile("records.txt", old_records);
    if (!c.make()) continue;  // no device nodes here
    const std::vector<std::string> before = AllButRecords();
    const Ending ending =
        SignalAtTheTitle({.video_driver = "dummy", .journal = c.journal.c_str()}, SIGTERM);
    EXPECT_TRUE(ending.exited && ending.status == 0) << Describe(ending);
    const std::vector<std::string> refusals = LinesStarting(ending.err, "No se puede grabar");
    EXPECT_EQ(refusals.size(), 1u) << ending.err;
    EXPECT_EQ(AllButRecords(), before);
    const std::string records = ReadFile("records.txt");
    EXPECT_TRUE(records.starts_with(c.records ? old_records : Placeholders().substr(0, 10)))
        << records.substr(0, 100);
    EXPECT_EQ(records.find("zurpiloneros-journal"), std::string::npos);
  }
}

TEST_F(GameBinary, AJournalOverwritesAnyOtherRegularFileWhateverRecordsTxtIs) {
  struct Case {
    const char* what;
    std::function<bool()> make;
    const char* records_entry;
    int status;  // a records.txt that is no regular file can't be saved
  };
  const std::vector<Case> cases = {
      {"a file", [] { return (WriteFile("records.txt", "7 EVA\r\n"), true); },
       "records 1 37204556410d0a", 0},
      {"a folder", [] { return MakeFolder("records.txt"); }, "records 0", 1},
      {"a FIFO", [] { return MakeFifo("records.txt"); }, "records 0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("records.txt is ") + c.what);
    fs::remove_all("records.txt");
    ASSERT_TRUE(c.make());
    WriteFile("old.journal", std::string(100000, '#'));
    const Ending ending =
        SignalAtTheTitle({.video_driver = "dummy", .journal = "old.journal"}, SIGTERM);
    EXPECT_TRUE(ending.exited && ending.status == c.status) << Describe(ending);
    const std::string journal = ReadFile("old.journal");
    EXPECT_TRUE(journal.starts_with("zurpiloneros-journal 1\n")) << journal.substr(0, 100);
    EXPECT_NE(journal.find("\n" + std::string(c.records_entry) + "\n"), std::string::npos)
        << journal.substr(0, 200);
    EXPECT_EQ(journal.find('#'), std::string::npos) << "the old bytes were left";
  }
}

TEST_F(GameBinary, HelpAndVersionAnswerOnStdoutAndStartNothing) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    GameProcess game({.video_driver = "dummy", .arguments = {option}});
    EXPECT_FALSE(game.WaitForOpen("portada.rle")) << "the game started";
    const Ending ending = game.Wait();
    EXPECT_TRUE(ending.exited && ending.status == 0) << Describe(ending);
    EXPECT_TRUE(ending.out.starts_with(option == std::string_view("--help") ? "usage: juego"
                                                                            : "zurpiloneros "))
        << ending.out;
    EXPECT_EQ(ending.err, "");
  }
}

// Even with a display to open, a wrong command line ends before any window or file.
TEST_F(GameBinary, AWrongOptionIsOneLineAndUsageWithStatus2) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--scale", "0"}, {"--colour"}, {"--mute", "x"}}) {
    SCOPED_TRACE(arguments[0]);
    GameProcess game({.video_driver = "dummy", .arguments = arguments});
    EXPECT_FALSE(game.WaitForOpen("portada.rle")) << "the game started";
    const Ending ending = game.Wait();
    EXPECT_TRUE(ending.exited && ending.status == 2) << Describe(ending);
    EXPECT_EQ(ending.out, "");
    ASSERT_EQ(LinesStarting(ending.err, "").size(), 2u) << ending.err;
    EXPECT_TRUE(ending.err.starts_with("juego: ")) << ending.err;
    EXPECT_NE(ending.err.find("\nusage: juego"), std::string::npos) << ending.err;
  }
}

// The launcher passes the name the player called it by, since sh can't set the game's argv[0]:
// the messages and the usage give it without its folder, and the binary's own name without it.
TEST_F(GameBinary, MessagesNameTheProgramAsThePlayerCalledIt) {
  struct Case {
    const char* program_name;  // as the launcher sets it; nullptr: no launcher
    std::string name;
  };
  for (const Case& c : {Case{nullptr, "juego"}, Case{"", "juego"},
                        Case{"/usr/games/zurpiloneros", "zurpiloneros"}, Case{"zurp", "zurp"}}) {
    SCOPED_TRACE(c.program_name == nullptr ? "(unset)" : c.program_name);
    GameProcess wrong(
        {.video_driver = "dummy", .program_name = c.program_name, .arguments = {"--bogus"}});
    const std::string err = wrong.Wait().err;
    EXPECT_TRUE(err.starts_with(c.name + ": unknown option '--bogus'")) << err;
    EXPECT_NE(err.find("\nusage: " + c.name + " [OPTION]... (" + c.name + " --help lists them)"),
              std::string::npos)
        << err;
    GameProcess help(
        {.video_driver = "dummy", .program_name = c.program_name, .arguments = {"--help"}});
    const std::string out = help.Wait().out;
    EXPECT_TRUE(out.starts_with("usage: " + c.name + " [OPTION]...\n")) << out.substr(0, 80);
  }
}

// A settings file that can't be read, or a line of it, is one warning; the game plays on.
// Whatever stands in the file's place, it neither hangs the start nor fills the memory.
TEST_F(GameBinary, ABadSettingsFileIsAWarningAndTheGamePlays) {
  constexpr const char* kFile = "config/zurpiloneros/zurpiloneros.conf";
  fs::create_directories("config/zurpiloneros");
  const auto text = [kFile](std::string bytes) {
    return [kFile, bytes] { return (WriteFile(kFile, bytes), true); };
  };
  struct Case {
    const char* what;
    std::function<bool()> make;
    const char* warning;
  };
  const std::vector<Case> cases = {
      {"an unknown key", text("mute = yes\nsize = 3\n"),
       "config/zurpiloneros/zurpiloneros.conf:2: unknown key 'size'"},
      // A byte-order mark that an editor put first spoils no line.
      {"a byte-order mark", text("\xEF\xBB\xBFmute = yes\r\nsize = 3\r\n"),
       "config/zurpiloneros/zurpiloneros.conf:2: unknown key 'size'"},
      {"a folder", [kFile] { return MakeFolder(kFile); },
       "config/zurpiloneros/zurpiloneros.conf: Is a directory; the defaults hold"},
      {"a FIFO", [kFile] { return MakeFifo(kFile); },
       "config/zurpiloneros/zurpiloneros.conf: not a regular file; the defaults hold"},
      {"a link to /dev/zero", [kFile] { return (fs::create_symlink("/dev/zero", kFile), true); },
       "config/zurpiloneros/zurpiloneros.conf: not a regular file; the defaults hold"},
      {"a file over 64 KiB", text("mute = yes\n" + std::string(64 * 1024, '#')),
       "config/zurpiloneros/zurpiloneros.conf: larger than 64 KiB; the defaults hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(kFile);
    ASSERT_TRUE(c.make());
    const Ending ending = SignalAtTheTitle({.video_driver = "dummy"}, SIGTERM);
    EXPECT_TRUE(ending.exited && ending.status == 0) << Describe(ending);
    const std::vector<std::string> warnings = LinesStarting(ending.err, "juego: ");
    ASSERT_EQ(warnings.size(), 1u) << ending.err;
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
  }
}

}  // namespace
}  // namespace binary_test
