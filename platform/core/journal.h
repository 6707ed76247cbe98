// journal.h -- the lines of a replay journal, written by the SDL device and read by the simulator
//
// A journal is text: a version line, the state the run started from, then one line per
// device call with its answer, each followed by the input the device took into the core
// during that call. Fields are separated by one blank; numbers are decimal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::core::journal {

inline constexpr std::string_view kVersionLine = "zurpiloneros-journal 1";

enum class Kind {
  // The start: the time of day when the clock read 0, and records.txt as it was.
  kTimeOfDay,  // microseconds since midnight
  kRecords,    // 0 (no file) or 1, then the file's bytes in hex
  // Device calls, with what they were asked and answered.
  kNow,       // the clock reading
  kWait,      // WaitUntil: the deadline
  kInput,     // WaitForInput: the deadline
  kPoll,      // PollInput
  kGraphics,  // SetGraphics: asked, answered (0 or 1)
  kMouse,     // MousePresent: the answer
  kExit,      // EndProgram: the status
  // Input taken into the core during the call before it.
  kKey,      // ascii, scan
  kMove,     // x, y
  kButtons,  // left, middle, right
  kQuit,     // a quit request (window closed, Ctrl+C, SIGTERM)
  kShot,     // a screenshot (F12)
  // Checks.
  kSeed,  // the generator was seeded with this since the previous call
  kEnd,   // the run is over; the hash of the screen it left
};

struct Entry {
  Kind kind = Kind::kPoll;
  std::array<std::uint64_t, 3> values{};
  std::string bytes;  // kRecords only
};

// The game's own files of the current folder, which a journal must never replace: the
// records and the data files (pictures .rle, digits .raw, melodies .mus).
inline constexpr std::string_view kRecordsFile = "records.txt";
bool IsDataFile(std::string_view name);
bool IsGameFile(std::string_view name);

// The whole of a regular file, read without waiting on a FIFO or touching a device; false,
// with the reason in error, for anything else or a failed read.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error);

// Input lines belong to the device call before them.
bool IsInput(Kind kind);
std::string_view Name(Kind kind);

// The line, without its line feed.
std::string Format(const Entry& entry);
// False, with the reason in error, when the line is no entry.
bool Parse(std::string_view line, Entry& entry, std::string& error);

}  // namespace platform::core::journal
