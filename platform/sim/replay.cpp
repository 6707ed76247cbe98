// replay.cpp -- the simulator answering from a journal that the SDL device recorded
#include "platform/sim/replay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/core.h"
#include "platform/core/journal.h"
#include "platform/core/screenshot.h"
#include "platform/sim/replay_device.h"

namespace sim {

namespace format = platform::core::journal;
using format::Kind;

// Entries and lines run in parallel: lines[i] is the journal line of entries[i], so both must grow
// together. After StartReplay the entries no longer change, which keeps references into them
// valid.
struct Replay {
  std::vector<format::Entry> entries;  // the device calls and their input
  std::vector<std::size_t> lines;      // where each entry stands in the journal
  // The first entry not yet consumed; it only moves forward.
  std::size_t next = 0;
  std::uint64_t time_of_day = 0;
  // The core's seed when CheckSeed last looked; a different value means the game has seeded since.
  std::uint64_t last_seed = 0;
  std::function<void()> watcher;
  std::vector<std::string> screenshots;
};

namespace {

constexpr const char* kRecordsFile = "records.txt";

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The exception unwinds through the game's own code up to Run, which makes it the result. An index
// past the last entry is reported as the end of the journal.
[[noreturn]] void Mismatch(const Replay& replay, std::size_t index, const std::string& what) {
  const std::string where = index < replay.lines.size()
                                ? "journal line " + std::to_string(replay.lines[index])
                                : "the end of the journal";
  throw Stop(End::kJournalMismatch, 0, where + ": " + what);
}

// The next entry, which must be of that kind; its index.
std::size_t Take(Replay& replay, Kind kind, std::string_view asking) {
  const std::size_t index = replay.next;
  if (index >= replay.entries.size()) {
    Mismatch(replay, index, std::string(asking) + ", but the journal ends (a recording cut short)");
  }
  const format::Entry& entry = replay.entries[index];
  if (entry.kind != kind) {
    Mismatch(replay, index,
             std::string(asking) + ", the journal holds " + Quoted(format::Format(entry)));
  }
  // Moves on only once the kind has matched, so after a mismatch next still points at the entry
  // that didn't fit.
  ++replay.next;
  return index;
}

// Seeding is no device call, so it is noticed late: at the next call the core's seed is compared
// with the last one known. A changed seed must then have its own entry, with the same value, ahead
// of that call's entry.
void CheckSeed(Replay& replay) {
  const std::uint64_t seed = platform::core::LastSeed();
  if (seed == replay.last_seed) return;
  replay.last_seed = seed;
  const std::string seeded = "the game seeded its generator with " + std::to_string(seed);
  const std::size_t index = Take(replay, Kind::kSeed, seeded);
  if (replay.entries[index].values[0] != seed) {
    Mismatch(replay, index,
             seeded + ", the recording with " + std::to_string(replay.entries[index].values[0]));
  }
}

// The entry that answers the game's call, checked against what the call asks.
const format::Entry& Call(Replay& replay, Kind kind) {
  // Goes first because a seed entry stands before the entry of the call that follows the seeding;
  // taking the call first would meet the wrong kind.
  CheckSeed(replay);
  return replay.entries[Take(replay, kind, "the game asks for " + Quoted(format::Name(kind)))];
}

// Compares the game's argument with the first value of the entry just taken, found at next - 1. So
// it must come after Call and before Done, which moves next past the input.
void CheckAsked(const Replay& replay, std::uint64_t asked, std::string_view what) {
  const std::size_t index = replay.next - 1;
  const std::uint64_t recorded = replay.entries[index].values[0];
  if (recorded == asked) return;
  Mismatch(replay, index,
           std::string(what) + " " + std::to_string(asked) + ", the recording " +
               std::to_string(recorded));
}

void TakeScreenshot(Replay& replay) {
  std::string error;
  const std::string name = platform::core::SaveScreenshot(error);
  if (name.empty()) {
    // A failed screenshot doesn't stop the replay; it is reported on stderr and its name is
    // missing from the list.
    std::fprintf(stderr, "replay: the screenshot can't be written: %s\n", error.c_str());
  } else {
    replay.screenshots.push_back(name);
  }
}

void Apply(Replay& replay, const format::Entry& entry) {
  const auto& v = entry.values;
  if (entry.kind == Kind::kKey) {
    platform::core::PushKey(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]));
  } else if (entry.kind == Kind::kMove) {
    platform::core::SetMousePosition(static_cast<int>(v[0]), static_cast<int>(v[1]));
  } else if (entry.kind == Kind::kButtons) {
    platform::core::SetMouseButtons(v[0] != 0, v[1] != 0, v[2] != 0);
  } else if (entry.kind == Kind::kQuit) {
    platform::core::RequestQuit();
  } else if (entry.kind == Kind::kShot) {
    TakeScreenshot(replay);
  }
}

// The input that the recording took during the call, then the watcher's look.
void Done(Replay& replay) {
  // Input entries stand right behind the call during which they arrived. With a wait, two keys and
  // a clock reading in the journal, the wait pushes both keys and leaves next at the clock
  // reading.
  while (replay.next < replay.entries.size() && format::IsInput(replay.entries[replay.next].kind)) {
    Apply(replay, replay.entries[replay.next++]);
  }
  // Runs after the input is applied, so the watcher sees the state the game is about to continue
  // with.
  if (replay.watcher) replay.watcher();
}

// Journal text --------------------------------------------------------------------

struct Line {
  // The text is a view into the journal, so lines are usable only while the journal's text lives.
  std::size_t number;
  std::string_view text;
};

// Empty lines are kept so that the numbers agree with the file, but a final newline adds no line:
// "a\nb\n" and "a\nb" both give two. Without a newline the end is clamped to the size, and start
// then passes it and ends the loop.
std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  for (std::size_t start = 0, number = 1; start < text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back({number, text.substr(start, end - start)});
    start = end + 1;
  }
  return lines;
}

bool ParseLine(const Line& line, format::Entry& entry, std::string& error) {
  if (format::Parse(line.text, entry, error)) return true;
  error = "journal line " + std::to_string(line.number) + ": " + error;
  return false;
}

bool IsStartEntry(Kind kind) {
  return kind == Kind::kTimeOfDay || kind == Kind::kRecords;
}

// The start: the time of day, then records.txt.
bool ParseStart(const std::vector<Line>& lines, format::Entry& time, format::Entry& records,
                std::string& error) {
  // The comparison is exact, so even a trailing carriage return makes the journal unreadable.
  if (lines.empty() || lines[0].text != format::kVersionLine) {
    error = "not a journal of this version: its first line must be " + Quoted(format::kVersionLine);
    return false;
  }
  if (lines.size() < 3 || !ParseLine(lines[1], time, error) ||
      !ParseLine(lines[2], records, error)) {
    if (error.empty()) error = "the journal ends before its start is complete";
    return false;
  }
  if (time.kind == Kind::kTimeOfDay && records.kind == Kind::kRecords) return true;
  error = "journal lines 2 and 3 must be the time of day and records.txt";
  return false;
}

bool ParseCalls(const std::vector<Line>& lines, Replay& replay, std::string& error) {
  for (std::size_t i = 3; i < lines.size(); ++i) {
    format::Entry entry;
    if (!ParseLine(lines[i], entry, error)) return false;
    if (IsStartEntry(entry.kind)) {
      error = "journal line " + std::to_string(lines[i].number) + ": a start entry among the calls";
      return false;
    }
    replay.entries.push_back(std::move(entry));
    replay.lines.push_back(lines[i].number);
  }
  return true;
}

// The old file goes first, so a recording that began without one (first value 0) also replays
// without one. Removing a file that isn't there is no failure.
bool RestoreRecords(const format::Entry& records, std::string& error) {
  std::error_code ignored;
  std::filesystem::remove(kRecordsFile, ignored);
  if (records.values[0] == 0) return true;
  std::ofstream out(kRecordsFile, std::ios::binary);
  out.write(records.bytes.data(), static_cast<std::streamsize>(records.bytes.size()));
  // The one check covers opening, writing and flushing, since a stream that failed earlier stays
  // failed.
  if (out.flush()) return true;
  error = std::string(kRecordsFile) + " can't be written";
  return false;
}

}  // namespace

// The whole journal is parsed before anything is touched, so a bad one leaves records.txt and the
// machine as they were. The replay is installed last, because from then on the device answers from
// it.
bool StartReplay(std::string_view journal, std::string& error) {
  const std::vector<Line> lines = Lines(journal);
  format::Entry time;
  format::Entry records;
  auto replay = std::make_shared<Replay>();
  if (!ParseStart(lines, time, records, error) || !ParseCalls(lines, *replay, error)) return false;
  if (!RestoreRecords(records, error)) return false;
  replay->time_of_day = time.values[0];
  // Starts from the core's present seed, so only a seeding during the replay asks for an entry.
  replay->last_seed = platform::core::LastSeed();
  machine().replay = std::move(replay);
  return true;
}

// Does nothing without a replay, so it belongs after StartReplay; Reset drops the watcher with the
// replay.
void WatchReplay(std::function<void()> watcher) {
  if (machine().replay) machine().replay->watcher = std::move(watcher);
}

const std::vector<std::string>& ReplayScreenshots() {
  // Static, so that the returned reference stays valid when there is no replay.
  static const std::vector<std::string> none;
  return machine().replay ? machine().replay->screenshots : none;
}

// A run that was stopped explains itself by its message. One that returned or exited must have
// left next at the end entry, with the recorded screen hash and nothing behind it. The hash is
// taken from the core now, so ask before the next Reset.
std::string ReplayMismatch(const RunResult& result) {
  const Replay* replay = machine().replay.get();
  if (replay == nullptr) return "no journal was replayed";
  if (result.end != End::kReturned && result.end != End::kExited) return result.message;
  const std::size_t index = replay->next;
  if (index >= replay->entries.size()) return "the journal has no end: the recording was cut short";
  const format::Entry& end = replay->entries[index];
  const std::string where = "journal line " + std::to_string(replay->lines[index]) + ": ";
  if (end.kind != Kind::kEnd) {
    return where + "the game has ended, the journal goes on with " + Quoted(format::Format(end));
  }
  if (end.values[0] != platform::core::ScreenHash()) {
    return where + "the game ends on another screen than the recording did";
  }
  if (index + 1 < replay->entries.size()) return where + "the journal goes on after its end";
  return "";
}

namespace replay {

std::uint64_t Now(Replay& replay) {
  const std::uint64_t now = Call(replay, Kind::kNow).values[0];
  // Copied to the virtual clock before Done, so that the watcher and NowMs see the new time. In a
  // replay the clock moves only here; a wait leaves it alone.
  machine().now_us = now;
  Done(replay);
  return now;
}

std::uint64_t TimeOfDayAtZero(const Replay& replay) {
  return replay.time_of_day;
}

// The two kinds of wait have separate entries, so a Delay can't be answered by a recorded wait for
// input, even with the same deadline.
void Wait(Replay& replay, std::uint64_t deadline, bool for_input) {
  Call(replay, for_input ? Kind::kInput : Kind::kWait);
  CheckAsked(replay, deadline, "the game waits until");
  Done(replay);
}

void PollInput(Replay& replay) {
  Call(replay, Kind::kPoll);
  Done(replay);
}

bool SetGraphics(Replay& replay, bool graphics) {
  // The entry holds the mode asked for, then whether it was shown; a recorded refusal is given to
  // the game again.
  const bool shown = Call(replay, Kind::kGraphics).values[1] != 0;
  CheckAsked(replay, graphics, "the game asks for graphics");
  Done(replay);
  return shown;
}

bool MousePresent(Replay& replay) {
  const bool present = Call(replay, Kind::kMouse).values[0] != 0;
  Done(replay);
  return present;
}

// No Done here: what follows the exit entry stays unread for ReplayMismatch.
void EndProgram(Replay& replay, int status) {
  Call(replay, Kind::kExit);
  CheckAsked(replay, static_cast<std::uint64_t>(status), "the game ends with status");
}

}  // namespace replay
}  // namespace sim
