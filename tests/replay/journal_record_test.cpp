// journal_record_test.cpp -- the SDL device (dummy drivers) writing a journal of a short run
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/journal.h"
#include "platform/core/screenshot.h"
#include "platform/screen.h"
#include "platform/sdl/journal.h"
#include "platform/system.h"
#include "tests/sdl/dummy_display.h"

namespace {

namespace fs = std::filesystem;
namespace format = platform::core::journal;
using format::Kind;
using sdl_testing::Push;

// The journal is opened by the device's first call, so the folder and the variable come
// before any test runs.
class Recording : public testing::Test {
 protected:
  // Runs once for the whole suite. The first device call in the process must find the variable set
  // and records.txt in the current folder, because the journal starts with that file's contents.
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "juego-journal-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so pattern holds the real folder only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::current_path(folder_);
    // Binary mode keeps the \r\n pairs exactly as given; the test later compares the journal's
    // copy byte for byte.
    std::ofstream("records.txt", std::ios::binary) << "5\r\nAna\r\n";
    platform::sdl::UseDummyDrivers(true);
    setenv("ZURPILONEROS_RECORD", (fs::path(folder_) / "journal.txt").c_str(), 1);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    // Leaves the folder before removing it. The error_code forms keep a failed clean-up from
    // throwing.
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(folder_, ignored);
  }

  // Reads the file from its start at each call. A line that can't be parsed fails the test but
  // still adds an entry, so the positions of later entries keep matching the lines.
  static std::vector<format::Entry> Entries() {
    std::ifstream in(fs::path(folder_) / "journal.txt");
    std::vector<format::Entry> entries;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, format::kVersionLine);
    while (std::getline(in, line)) {
      format::Entry entry;
      std::string error;
      EXPECT_TRUE(format::Parse(line, entry, error)) << line << ": " << error;
      entries.push_back(entry);
    }
    return entries;
  }

  static inline std::string folder_;
};

TEST_F(Recording, EachCallComesWithItsAnswerAndTheInputTakenDuringIt) {
  // This first device call also opens the journal, so time-of-day and records come before its own
  // now entry.
  const std::uint64_t first = platform::device::Now();
  // Adds two entries: the clock reading, then the seed made from it.
  platform::Randomize();
  // These three events wait in SDL's queue until ReadMouse polls. The journal therefore shows the
  // poll first, followed by the key, the move and the buttons it took in.
  Push(sdl_testing::Text("j"));
  Push(sdl_testing::Motion(100, 200));
  Push(sdl_testing::Button(SDL_BUTTON_LEFT, true));
  platform::MouseState mouse;
  platform::ReadMouse(mouse);
  // F12 becomes a shot entry, not a key, and follows the poll that picks it up.
  Push(sdl_testing::KeyDown(SDLK_F12));
  platform::device::PollInput();
  platform::Delay(3);
  ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  ASSERT_TRUE(platform::MouseReset());
  // The journal has to be closed before Entries reads it, so that its end entry is in the file.
  platform::sdl::journal::Close();

  const std::vector<format::Entry> entries = Entries();
  const std::vector<Kind> kinds = {Kind::kTimeOfDay, Kind::kRecords,  Kind::kNow,   Kind::kNow,
                                   Kind::kSeed,      Kind::kPoll,     Kind::kKey,   Kind::kMove,
                                   Kind::kButtons,   Kind::kPoll,     Kind::kShot,  Kind::kNow,
                                   Kind::kWait,      Kind::kGraphics, Kind::kMouse, Kind::kEnd};
  // Stops here on a wrong count, because the checks below index entries directly.
  ASSERT_EQ(entries.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(entries[i].kind, kinds[i]) << "entry " << i << ": " << format::Format(entries[i]);
  }
  EXPECT_EQ(entries[1].bytes, "5\r\nAna\r\n");
  EXPECT_EQ(entries[2].values[0], first);
  // The seed is the time of day at the clock's zero plus the clock reading Randomize took, both in
  // microseconds.
  EXPECT_EQ(entries[4].values[0], entries[0].values[0] + entries[3].values[0]);  // the seed
  EXPECT_EQ(entries[6].values, (std::array<std::uint64_t, 3>{'j', 0, 0}));
  EXPECT_EQ(entries[7].values, (std::array<std::uint64_t, 3>{100, 200, 0}));
  EXPECT_EQ(entries[8].values, (std::array<std::uint64_t, 3>{1, 0, 0}));
  // A wait records the moment it ends, not its length: the clock reading before it plus 3 ms,
  // which is 3000 microseconds.
  EXPECT_EQ(entries[12].values[0], entries[11].values[0] + 3000);
  EXPECT_EQ(entries[13].values, (std::array<std::uint64_t, 3>{1, 1, 0}));
  EXPECT_EQ(entries[14].values[0], 1u);
  // Nothing has drawn since the journal was closed, so the screen still has the hash written in
  // the end entry.
  EXPECT_EQ(entries[15].values[0], platform::core::ScreenHash());
  EXPECT_TRUE(fs::exists("zurpiloneros-001.png"));
}

}  // namespace
