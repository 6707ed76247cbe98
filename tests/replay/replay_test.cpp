// replay_test.cpp -- the simulator answering from a journal: values, input, checks, files
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/picture.h"
#include "platform/core/screenshot.h"
#include "platform/screen.h"
#include "platform/sim/replay.h"
#include "platform/sim/sim.h"
#include "platform/system.h"
#include "tests/support/tempdir.h"

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The hash of the screen a fresh machine shows: the empty console.
std::string BlankScreenEnd() {
  // The hash is taken from the simulator's own screen, so calling this wipes any state of the
  // machine. Tests build their journal first, and Replayed resets once more before it starts.
  sim::Reset();
  return "end " + std::to_string(platform::core::ScreenHash());
}

std::string Journal(const std::vector<std::string>& calls,
                    const std::string& records = "records 0") {
  std::string text = "zurpiloneros-journal 1\ntime-of-day 36000000000\n" + records + "\n";
  for (const std::string& call : calls) text += call + "\n";
  return text;
}

// What the small program below got from its device.
struct Seen {
  bool mouse = false;
  bool graphics = false;
  char key = '\0';
  platform::MouseState state{};
  std::uint16_t time[4] = {};
};
// Global because sim::Run is given a plain function pointer, which can't carry captured state. A
// test that reads it must clear it first.
Seen seen;

// The order of these calls is part of the test: each must meet its own entry in SmallProgramCalls,
// so a call added, removed or moved here needs the same change there.
int SmallProgram() {
  seen.mouse = platform::MouseReset();
  seen.graphics = platform::SetVideoMode(platform::kGraphicsMode);
  platform::Randomize();
  // Reads the clock as 1000 and so waits until 1000 + 5000 = 6000, the deadline in the journal.
  platform::Delay(5);
  // The key arrived during the wait above, so ReadKey finds it ready and the journal has no input
  // entry for it.
  seen.key = platform::ReadKey();
  platform::ReadMouse(seen.state);
  platform::GetTime(seen.time[0], seen.time[1], seen.time[2], seen.time[3]);
  // Going back to the startup mode leaves the empty console, the screen BlankScreenEnd has hashed.
  platform::SetVideoMode(platform::kStartupMode);
  return 0;
}

// SmallProgram's run as the SDL device records it (lines 4 to 16 of the journal).
std::vector<std::string> SmallProgramCalls() {
  return {"mouse 1",     "graphics 1 1", "now 500",       "seed 36000000500", "now 1000",
          "wait 6000",   "key 106 0",    "move 200 150",  "buttons 1 0 0",    "poll",
          "now 1234567", "graphics 0 1", BlankScreenEnd()};
}

// Keeps the run's result beside the verdict, as some mismatches stop the program and others are
// found only after it has returned. The temporary folder receives the files a replay writes,
// records.txt and the screenshots.
class Replay : public testing::Test {
 protected:
  // Starts the replay on a fresh machine and runs the program; the verdict.
  std::string Replayed(const std::string& journal, int (*program)()) {
    // The reset must come before StartReplay, so that the journal is loaded into the fresh machine
    // that then runs the program.
    sim::Reset();
    std::string error;
    if (!sim::StartReplay(journal, error)) return "not started: " + error;
    result_ = sim::Run(program);
    // An empty string means the run matched. The result is passed in because the end can be judged
    // only once the program is over.
    return sim::ReplayMismatch(result_);
  }

  testing_support::TempDir dir_;
  sim::RunResult result_{};
};

TEST_F(Replay, TheGameGetsTheRecordedValuesAndInput) {
  // Clears what an earlier run may have left, so the checks below see only this run's values.
  seen = Seen{};
  EXPECT_EQ(Replayed(Journal(SmallProgramCalls()), SmallProgram), "");
  EXPECT_EQ(result_.end, sim::End::kReturned);
  EXPECT_TRUE(seen.mouse);
  EXPECT_TRUE(seen.graphics);
  EXPECT_EQ(seen.key, 'j');
  EXPECT_TRUE(seen.state.left);
  EXPECT_FALSE(seen.state.right);
  EXPECT_EQ(seen.state.x, 200);
  EXPECT_EQ(seen.state.y, 150);
  // 10:00 at the clock's zero, and 1.234567 s on it.
  EXPECT_EQ(std::vector<std::uint16_t>(seen.time, seen.time + 4),
            (std::vector<std::uint16_t>{10, 0, 1, 23}));
  EXPECT_EQ(platform::core::LastSeed(), 36'000'000'500u);
  EXPECT_EQ(sim::NowUs(), 1'234'567u);
}

TEST_F(Replay, AGameThatStraysFromItsJournalIsStoppedWithWhereAndWhy) {
  struct Case {
    const char* name;
    std::size_t line;  // of the journal, from 1; calls start at line 4
    std::string replacement;
    sim::End end;
    std::string message;
  };
  // Differences met during a call stop the program with kJournalMismatch. Those that show only
  // once it is over, such as another end screen or unused entries, leave kReturned and appear only
  // in the message.
  const std::vector<Case> cases = {
      {"another deadline", 9, "wait 7000", sim::End::kJournalMismatch,
       "journal line 9: the game waits until 6000, the recording 7000"},
      {"another call", 13, "now 5", sim::End::kJournalMismatch,
       "journal line 13: the game asks for \"poll\", the journal holds \"now 5\""},
      {"another seed", 7, "seed 1", sim::End::kJournalMismatch,
       "journal line 7: the game seeded its generator with 36000000500, the recording with 1"},
      {"a seed the game did not draw", 7, "now 1000", sim::End::kJournalMismatch,
       "journal line 7: the game seeded its generator with 36000000500, the journal holds "
       "\"now 1000\""},
      {"another end screen", 16, "end 1", sim::End::kReturned,
       "journal line 16: the game ends on another screen than the recording did"},
      {"more calls than the game makes", 16, "poll", sim::End::kReturned,
       "journal line 16: the game has ended, the journal goes on with \"poll\""},
      {"cut short before the end", 16, "", sim::End::kReturned,
       "the journal has no end: the recording was cut short"},
      {"cut short in the middle", 13, "", sim::End::kJournalMismatch,
       "the end of the journal: the game asks for \"poll\", but the journal ends (a recording cut "
       "short)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> calls = SmallProgramCalls();
    const std::size_t at = c.line - 4;
    if (c.replacement.empty()) {
      calls.resize(at);
    } else {
      calls[at] = c.replacement;
    }
    EXPECT_EQ(Replayed(Journal(calls), SmallProgram), c.message);
    EXPECT_EQ(result_.end, c.end);
  }
}

TEST_F(Replay, EntriesAfterTheEndAreAMismatch) {
  std::vector<std::string> calls = SmallProgramCalls();
  calls.push_back("poll");
  EXPECT_EQ(Replayed(Journal(calls), SmallProgram),
            "journal line 16: the journal goes on after its end");
}

TEST_F(Replay, RecordsTxtIsPutBackAsTheRecordingFoundIt) {
  sim::Reset();
  std::string error;
  // The hex digits are the file's bytes: 37 is '7', 0d0a the line end and 416e61 "Ana".
  // StartReplay writes the file itself, before any program runs.
  ASSERT_TRUE(sim::StartReplay(Journal({}, "records 1 370d0a416e610d0a"), error)) << error;
  EXPECT_EQ(ReadFile("records.txt"), "7\r\nAna\r\n");

  sim::Reset();
  ASSERT_TRUE(sim::StartReplay(Journal({}, "records 0"), error)) << error;
  // The first half put a records.txt here. After starting from a recording that found none, it
  // must be gone.
  EXPECT_FALSE(Exists("records.txt"));
}

// Restores the startup mode before exiting, which gives the "graphics 0 1" entry ahead of "exit 3"
// and the blank screen at the end.
void QuitWithStatus3() {
  platform::SetVideoMode(platform::kStartupMode);
  platform::ExitProgram(3);
}

int DrawThenWaitForAKey() {
  platform::SetQuitHandler(QuitWithStatus3);
  platform::SetVideoMode(platform::kGraphicsMode);
  platform::PlotPixel(10, 20, 14);
  return platform::ReadKey();
}

TEST_F(Replay, ScreenshotsAndQuitRequestsComeWhereTheyWereTaken) {
  // The shot and the quit request both arrive while ReadKey waits. The shot is taken with the
  // pixel on the screen; the quit then runs the handler, which ends the program, so ReadKey never
  // returns.
  const std::vector<std::string> calls = {
      "graphics 1 1",  "input 18446744073709551615", "shot", "quit", "graphics 0 1", "exit 3",
      BlankScreenEnd()};
  EXPECT_EQ(Replayed(Journal(calls), DrawThenWaitForAKey), "");
  EXPECT_EQ(result_.end, sim::End::kExited);
  // The status comes from the handler's ExitProgram(3), not from the return value of
  // DrawThenWaitForAKey.
  EXPECT_EQ(result_.status, 3);
  ASSERT_EQ(sim::ReplayScreenshots(), std::vector<std::string>{"zurpiloneros-001.png"});
  picture::Image shot;
  std::string error;
  ASSERT_TRUE(picture::ReadPng("zurpiloneros-001.png", 640, 480, shot, error)) << error;
  // Pixels are stored row by row, so x 10, y 20 is at 20 * 640 + 10 = 12810.
  EXPECT_EQ(shot.pixels[20 * 640 + 10], 14);
  // The other 307199 pixels must be 0, which shows that the picture holds the plotted point and
  // nothing else.
  EXPECT_EQ(std::count(shot.pixels.begin(), shot.pixels.end(), 0), 640 * 480 - 1);
}

TEST_F(Replay, TextThatIsNoJournalIsRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "not a journal of this version: its first line must be \"zurpiloneros-journal 1\""},
      {"zurpiloneros-journal 2\n",
       "not a journal of this version: its first line must be \"zurpiloneros-journal 1\""},
      {"zurpiloneros-journal 1\ntime-of-day 5\n", "the journal ends before its start is complete"},
      {"zurpiloneros-journal 1\nrecords 0\ntime-of-day 5\n",
       "journal lines 2 and 3 must be the time of day and records.txt"},
      {Journal({"poll", "wait"}), "journal line 5: malformed \"wait\" entry"},
      {Journal({"poll", "records 0"}), "journal line 5: a start entry among the calls"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(reason);
    sim::Reset();
    std::string error;
    EXPECT_FALSE(sim::StartReplay(text, error));
    EXPECT_EQ(error, reason);
  }
}

}  // namespace
