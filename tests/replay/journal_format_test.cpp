// journal_format_test.cpp -- journal lines: every kind written and read back, and broken lines
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/journal.h"

namespace {

using platform::core::journal::Entry;
using platform::core::journal::Format;
using platform::core::journal::Kind;
using platform::core::journal::Parse;

// Checks both directions: the entry's text against a fixed line, then the parsed text against the
// entry. Comparing with the fixed line catches a change of format that Format and Parse might
// share and so hide from the round trip.
TEST(JournalFormat, EveryKindReadsBackAsWritten) {
  // Holds all 256 byte values, among them NUL and the line ends, which must not break an entry out
  // of its single line.
  const std::string every_byte = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
  }();
  // The kind decides how many of the three values are written: none for poll, one for mouse, two
  // for key, three for buttons. Values a kind doesn't write must read back as 0. File bytes follow
  // as two lowercase hex digits each, so "0\r\n" becomes 300d0a.
  const std::vector<std::pair<Entry, std::string>> cases = {
      {{Kind::kTimeOfDay, {36'000'000'000, 0, 0}, {}}, "time-of-day 36000000000"},
      {{Kind::kRecords, {0, 0, 0}, {}}, "records 0"},
      {{Kind::kRecords, {1, 0, 0}, {}}, "records 1"},
      {{Kind::kRecords, {1, 0, 0}, "0\r\n\x1a\xa1"}, "records 1 300d0a1aa1"},
      {{Kind::kRecords, {1, 0, 0}, every_byte}, ""},
      {{Kind::kNow, {18'446'744'073'709'551'615ull, 0, 0}, {}}, "now 18446744073709551615"},
      {{Kind::kWait, {1500, 0, 0}, {}}, "wait 1500"},
      {{Kind::kInput, {2500, 0, 0}, {}}, "input 2500"},
      {{Kind::kPoll, {}, {}}, "poll"},
      {{Kind::kGraphics, {1, 0, 0}, {}}, "graphics 1 0"},
      {{Kind::kMouse, {1, 0, 0}, {}}, "mouse 1"},
      {{Kind::kExit, {1, 0, 0}, {}}, "exit 1"},
      {{Kind::kKey, {0, 79, 0}, {}}, "key 0 79"},
      {{Kind::kMove, {639, 479, 0}, {}}, "move 639 479"},
      {{Kind::kButtons, {1, 0, 1}, {}}, "buttons 1 0 1"},
      {{Kind::kQuit, {}, {}}, "quit"},
      {{Kind::kShot, {}, {}}, "shot"},
      {{Kind::kSeed, {12345, 0, 0}, {}}, "seed 12345"},
      {{Kind::kEnd, {987654321, 0, 0}, {}}, "end 987654321"},
  };
  for (const auto& [entry, line] : cases) {
    const std::string written = Format(entry);
    SCOPED_TRACE(written);
    // An empty expected line means that only the round trip is checked, as for the entry with
    // every byte.
    if (!line.empty()) {
      EXPECT_EQ(written, line);
    }
    Entry read;
    std::string error;
    ASSERT_TRUE(Parse(written, read, error)) << error;
    EXPECT_EQ(read.kind, entry.kind);
    EXPECT_EQ(read.values, entry.values);
    EXPECT_EQ(read.bytes, entry.bytes);
  }
}

TEST(JournalFormat, BrokenLinesAreRefusedWithTheirReason) {
  // The first word is looked up before the rest and its case matters, so "Now" is unknown while
  // "now" without a number is malformed. One space separates fields, and numbers must be unsigned
  // and fit in 64 bits: twenty nines exceed 18446744073709551615. Bytes are allowed only after
  // "records 1", in pairs of lowercase hex digits, so 414 fails for its odd length and 4A for its
  // capital.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "unknown entry \"\""},
      {"jump 3", "unknown entry \"jump\""},
      {"Now 3", "unknown entry \"Now\""},
      {"now", "malformed \"now\" entry"},
      {"now 3 4", "malformed \"now\" entry"},
      {"now -3", "malformed \"now\" entry"},
      {"now 3x", "malformed \"now\" entry"},
      {"now  3", "malformed \"now\" entry"},
      {"now 99999999999999999999", "malformed \"now\" entry"},
      {"poll 1", "malformed \"poll\" entry"},
      {"buttons 1 0", "malformed \"buttons\" entry"},
      {"records", "malformed \"records\" entry"},
      {"records 2", "malformed \"records\" entry"},
      {"records 0 41", "malformed \"records\" entry"},
      {"records 1 414", "malformed \"records\" entry"},
      {"records 1 4G", "malformed \"records\" entry"},
      {"records 1 4A", "malformed \"records\" entry"},
      {"records 1 41 42", "malformed \"records\" entry"},
  };
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(line);
    Entry entry;
    std::string error;
    EXPECT_FALSE(Parse(line, entry, error));
    EXPECT_EQ(error, reason);
  }
}

}  // namespace
