// main.cpp -- replay: plays a game recorded with ZURPILONEROS_RECORD again, on the simulator
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/journal.h"
#include "platform/core/picture.h"
#include "platform/core/screenshot.h"
#include "platform/cp437.h"
#include "platform/program.h"
#include "platform/sim/replay.h"
#include "platform/sim/sim.h"
#include "records/records.h"
#include "tools/replay/score.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: zurpiloneros-replay [--force] [--data FOLDER] JOURNAL [LAST.png]\n"
    "       zurpiloneros-replay --help\n"
    "Plays the game recorded in JOURNAL (ZURPILONEROS_RECORD=JOURNAL zurpiloneros)\n"
    "again in the current directory, which holds the game's data files or gets links\n"
    "to those of FOLDER. Prints the final score and the high-score table; leaves\n"
    "records.txt as the recorded run did, the recording's F12 screenshots as\n"
    "zurpiloneros-NNN.png, and the last screen in LAST.png (replay.png). A\n"
    "records.txt that no replay left here is a player's: it stays, and the replay\n"
    "with it, unless --force. Exit status 0: the game ran as recorded; 1: it did\n"
    "not; 2: error.\n";

constexpr const char* kRecordsFile = "records.txt";
// A copy of the records.txt that the last replay here left, to know it again.
constexpr const char* kReplayedRecords = ".replay-records.txt";
// A player's records.txt may be as long as the game takes it.
constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

struct Arguments {
  bool help = false;
  bool force = false;
  std::string data;
  std::string journal;
  std::string last_screen = "replay.png";
};

// The arguments; false, with the fault in error, for a wrong command line.
bool Parse(const std::vector<std::string>& words, Arguments& arguments, std::string& error) {
  std::vector<std::string> plain;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--help") {
      arguments.help = true;
    } else if (words[i] == "--force") {
      arguments.force = true;
    } else if (words[i] == "--data" && i + 1 < words.size()) {
      arguments.data = words[++i];
    } else if (words[i].starts_with("-")) {
      error = words[i] == "--data" ? "--data needs a folder" : "unknown option " + words[i];
      return false;
    } else {
      plain.push_back(words[i]);
    }
  }
  if (arguments.help) return true;
  if (plain.empty()) error = "no journal given";
  if (plain.size() > 2) error = "one journal and one picture at the most";
  if (!error.empty()) return false;
  arguments.journal = plain[0];
  if (plain.size() == 2) arguments.last_screen = plain[1];
  return true;
}

// The data files of the folder, linked here where this folder has none of that name.
bool LinkDataFiles(const std::string& folder, std::string& error) {
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
    const fs::path name = entry.path().filename();
    if (!platform::core::journal::IsDataFile(name.string()) || fs::exists(fs::symlink_status(name)))
      continue;
    fs::create_symlink(fs::absolute(entry.path()), name, code);
    if (code) break;
  }
  if (code) error = folder + ": " + code.message();
  return !code;
}

// Whether records.txt is missing here or is, byte for byte, the one the last replay left:
// anything else holds a player's scores.
bool RecordsAreReplays() {
  std::error_code code;
  const fs::file_status status = fs::symlink_status(kRecordsFile, code);
  if (status.type() == fs::file_type::not_found) return true;
  std::vector<std::uint8_t> records, replayed;
  std::string error;
  return fs::is_regular_file(status) &&
         picture::ReadBytes(kRecordsFile, kAnySize, records, error) &&
         picture::ReadBytes(kReplayedRecords, kAnySize, replayed, error) && records == replayed;
}

// Notes the records.txt that this replay leaves, so that the next one may replace it.
void NoteReplayedRecords() {
  std::vector<std::uint8_t> records;
  std::string error;
  std::error_code code;
  if (!fs::is_regular_file(fs::symlink_status(kRecordsFile, code)) ||
      !picture::ReadBytes(kRecordsFile, kAnySize, records, error) ||
      !picture::WriteBytes(kReplayedRecords, records, error)) {
    fs::remove(kReplayedRecords, code);
  }
}

void PrintScore(const replay_tool::ScoreWatcher& score) {
  if (score.last()) {
    std::printf("Final score: %d\n", *score.last());
  } else {
    std::printf("Final score: none (no game was played)\n");
  }
}

// The table as the replayed run left it in records.txt, read the way the game reads it.
void PrintTable() {
  sim::Reset();
  records::RecordTable table = nullptr;
  bool status = false;
  records::CreateRecordTable(table, status);
  records::LoadRecords("records.txt", table, status);
  std::printf("High scores:\n");
  for (std::uint16_t place = 1; place <= records::Places; ++place) {
    std::array<char, records::NameLength + 1> name{};
    bool found = false;
    std::uint16_t points = 0;
    records::GetRecord(place, table, name, found, points);
    if (found) std::printf("%5u  %s\n", points, cp437::ToUtf8(name.data()).c_str());
  }
  records::DestroyRecordTable(table, status);
}

bool WriteLastScreen(const std::string& path) {
  std::string error;
  const picture::Image image{platform::kScreenWidth, platform::kScreenHeight,
                             platform::core::ScreenPicture()};
  if (picture::WritePng(path, image, error)) return true;
  std::fprintf(stderr, "zurpiloneros-replay: %s\n", error.c_str());
  return false;
}

int Usage(const std::string& error) {
  std::fprintf(stderr, "zurpiloneros-replay: %s\n%s", error.c_str(), kUsage);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "zurpiloneros-replay: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit must fail (EFBIG) and take its error path, on stdout
  // too, instead of ending the program by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  Arguments arguments;
  std::string error;
  if (!Parse({argv + 1, argv + argc}, arguments, error)) return Usage(error);
  if (arguments.help) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!arguments.force && !RecordsAreReplays()) {
    return Fail(std::string(kRecordsFile) +
                " here holds scores that no replay left; replay in an empty folder, or give "
                "--force to replace them");
  }
  std::string journal;
  if (!platform::core::journal::ReadRegularFile(arguments.journal, journal, error)) {
    return Fail(arguments.journal + " can't be read: " + error);
  }
  if (!arguments.data.empty() && !LinkDataFiles(arguments.data, error)) return Fail(error);
  sim::Reset();
  if (!sim::StartReplay(journal, error)) return Fail(arguments.journal + ": " + error);
  replay_tool::ScoreWatcher score;
  if (!score.LoadDigits(error))
    std::fprintf(stderr, "zurpiloneros-replay: no score: %s\n", error.c_str());
  sim::WatchReplay([&score] { score.Look(); });
  const std::string mismatch = sim::ReplayMismatch(sim::Run(platform::Game));
  NoteReplayedRecords();
  const bool written = WriteLastScreen(arguments.last_screen);
  for (const std::string& shot : sim::ReplayScreenshots())
    std::printf("Screenshot: %s\n", shot.c_str());
  PrintScore(score);
  PrintTable();
  if (!mismatch.empty())
    std::fprintf(stderr, "zurpiloneros-replay: not as recorded: %s\n", mismatch.c_str());
  return mismatch.empty() ? (written ? 0 : 2) : 1;
}
