// records_file_test.cpp -- records.txt: merging its lines into the table, writing the table back
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/core.h"
#include "platform/sim/sim.h"
#include "records/records.h"
#include "tests/records/records_fixture.h"
#include "tests/support/tempdir.h"

namespace records_testing {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;
using RecordFile = RecordsTest;

// Checks both directions between records.txt and the table in memory: a load merges the file's
// lines into the table, and a save takes in what the file holds at that moment before it writes
// the first ten entries back. Expected tables come from a deliberately simple model,
// InsertedOneByOne, which puts a better score higher and a tie below the entries already there.
// Tables live on a counted heap whose budget is shared state: a test that lowers it must set it
// back to SIZE_MAX before other code needs room.
constexpr const char* kFileName = "records.txt";
const std::string kPlaceholderLine = "0 " + kPlaceholder + "\r\n";

bool Load(records::RecordTable& table) {
  // Starts as false, so a load that leaves the status alone counts as failed.
  bool status = false;
  records::LoadRecords(kFileName, table, status);
  return status;
}

std::string Save(records::RecordTable& table) {
  bool status = false;
  records::SaveRecords(kFileName, table, status);
  // The check sits in the helper, so each caller also tests that its save succeeded and goes on
  // with the bytes found on disk.
  EXPECT_TRUE(status);
  return ReadFile(kFileName);
}

std::string Repeated(const std::string& text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST_F(RecordFile, LinesLoadIntoTheirEntries) {
  const std::string fifty(50, 'a');
  struct Case {
    const char* name;
    std::string file;
    std::vector<Entry> entries;
  };
  // Scores keep their low 16 bits: 99999 - 65536 = 34463, and 65536 becomes 0. Signs are dropped,
  // text without digits counts as 0, and in "12x E" the x is skipped. The literals break after
  // \x1A because a hex digit following it would be taken into the escape.
  const Case cases[] = {
      {"empty file", "", {}},
      {"last line without CR LF", "300 Ana\r\n120 Luis", {{300, "Ana"}, {120, "Luis"}}},
      {"blank lines, blanks and tabs before a score",
       "\r\n\r\n \t300 Ana\r\n\r\n\t 120 Luis\r\n\r\n",
       {{300, "Ana"}, {120, "Luis"}}},
      {"LF line ends", "300 Ana\n120 Luis\n", {{300, "Ana"}, {120, "Luis"}}},
      {"score, space, no name", "7 \r\n3 Bo\r\n", {{7, ""}, {3, "Bo"}}},
      {"spaces in a name are kept", "7  Ana Luisa \r\n", {{7, " Ana Luisa "}}},
      {"tab after the score", "7\tAna\r\n", {{7, "Ana"}}},
      {"a CR inside a name is dropped", "7 An\ra\r\n", {{7, "Ana"}}},
      {"lines out of order take their places",
       "5 Bo\r\n300 Ana\r\n5 Cris\r\n",
       {{300, "Ana"}, {5, "Bo"}, {5, "Cris"}}},
      {"highest score", "65535 Max\r\n", {{65535, "Max"}}},
      // Lines that saving never writes.
      {"a score then CR LF has an empty name", "7\r\n300 Ana\r\n", {{300, "Ana"}, {7, ""}}},
      {"a score then LF has an empty name", "7\n300 Ana\n", {{300, "Ana"}, {7, ""}}},
      {"a last line of just a score", "300 Ana\r\n7", {{300, "Ana"}, {7, ""}}},
      {"scores that are not plain numbers",
       "99999 A\r\n-5 B\r\n+8 C\r\nabc D\r\n12x E\r\n65536 F\r\n",
       {{34463, "A"}, {12, "E"}, {8, "C"}, {5, "B"}, {0, "D"}, {0, "F"}}},
      {"a long name keeps 50, the rest of its line is skipped",
       "300 " + fifty + "999 Tail\r\n5 Bo\r\n",
       {{300, fifty}, {5, "Bo"}}},
      {"byte 26 on a line of its own ends the file",
       "300 Ana\r\n\x1A"
       "5 Bo\r\n",
       {{300, "Ana"}}},
      {"byte 26 inside a name ends the file",
       "300 An\x1A"
       "a\r\n5 Bo\r\n",
       {{300, "An"}}},
      {"byte 26 right after a score ends the file", "300\x1A Ana\r\n", {{300, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(kFileName, c.file);
    // A null table is the empty one, and each case needs its own, since a load adds to what is
    // there.
    records::RecordTable table = nullptr;
    EXPECT_TRUE(Load(table));
    EXPECT_EQ(Entries(table), c.entries);
    Destroy(table);
  }
}

TEST_F(RecordFile, LinesMergeWithThePlaceholders) {
  // The ten placeholders score 0 as well. Loaded zeros tie with them and go below, and the table
  // grows to 13 entries: a load doesn't cut it to ten.
  table_ = MakeTable(true);
  WriteFile(kFileName, "0 Bo\r\n5 Ana\r\n0 Cris\r\n");
  EXPECT_TRUE(Load(table_));
  std::vector<Entry> expected = {{5, "Ana"}};
  for (const Entry& entry : Placeholders(10)) expected.push_back(entry);
  expected.push_back({0, "Bo"});
  expected.push_back({0, "Cris"});
  EXPECT_EQ(Entries(table_), expected);
}

TEST_F(RecordFile, MissingFileLeavesTheTable) {
  table_ = MakeTable(true);
  // The status is false, and the table must come through a failed load unchanged.
  EXPECT_FALSE(Load(table_));
  EXPECT_EQ(Entries(table_), Placeholders(10));
}

// Places each entry as a plain walk from the top would: below every score as high or higher.
std::vector<Entry> InsertedOneByOne(std::vector<Entry> table, const std::vector<Entry>& lines) {
  for (const Entry& line : lines) {
    // The comparison is strict, so a tie passes its equals: a new 5 put into 9, 5, 0 goes between
    // the 5 and the 0.
    const auto below = std::find_if(table.begin(), table.end(),
                                    [&](const Entry& entry) { return entry.score < line.score; });
    table.insert(below, line);
  }
  return table;
}

std::string FileOf(const std::vector<Entry>& lines) {
  std::string file;
  // The same form that a save writes, so a test can compare a saved file with FileOf of the
  // expected entries.
  for (const Entry& line : lines) file += std::to_string(line.score) + " " + line.name + "\r\n";
  return file;
}

// The ten best lines of a file, best first and in file order among equal scores.
std::vector<Entry> TenBest(const std::vector<Entry>& lines) {
  std::vector<Entry> best = InsertedOneByOne({}, lines);
  // The minimum keeps a shorter list as it is; a plain resize to 10 would pad it with empty
  // entries.
  best.resize(std::min<std::size_t>(best.size(), 10));
  return best;
}

// Scores of the table's own entries, so that lines tie with them.
const std::vector<Entry> kTableEntries = {{5, "t5"}, {1000, "t1000"}, {5, "t5b"}, {0, "t0"}};

TEST_F(RecordFile, LoadingPlacesEntriesAsAWalkFromTheTopWould) {
  struct Shape {
    const char* name;
    std::function<std::uint16_t(int line, std::mt19937& random)> score;
  };
  // Each shape puts new lines in other places: at the end, at the top, in the middle or among
  // ties. "descending" gives each score to three lines running, and "alternating high and low"
  // yields 65535, 0, 65534, 1 and so on.
  const Shape shapes[] = {
      {"descending", [](int line, std::mt19937&) { return 60000 - 20 * (line / 3); }},
      {"ascending", [](int line, std::mt19937&) { return line / 4; }},
      {"shuffled", [](int, std::mt19937& random) { return random() % 2000; }},
      {"few distinct scores", [](int, std::mt19937& random) { return random() % 3; }},
      {"the table's scores",
       [](int, std::mt19937& random) { return kTableEntries[random() % 4].score; }},
      {"descending to zeros", [](int line, std::mt19937&) { return std::max(0, 500 - line); }},
      {"descending runs", [](int line, std::mt19937&) { return 1000 - (line % 100); }},
      {"alternating high and low",
       [](int line, std::mt19937&) { return line % 2 == 0 ? 65535 - line / 2 : line / 2; }},
  };
  struct Table {
    const char* name;
    bool placeholders;
    std::vector<Entry> added;
  };
  const Table tables[] = {
      {"empty table", false, {}},
      {"placeholders", true, {}},
      {"placeholders and entries", true, kTableEntries},
  };
  for (const Shape& shape : shapes) {
    // A fixed seed gives the same lines in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<Entry> lines;
    for (int line = 0; line < 1200; ++line) {
      // Each name holds its line number, which makes a wrong order among equal scores visible.
      lines.push_back({shape.score(line, random), "n" + std::to_string(line)});
    }
    WriteFile(kFileName, FileOf(lines));
    for (const Table& start : tables) {
      SCOPED_TRACE(std::string(shape.name) + ", " + start.name);
      records::RecordTable table = MakeTable(start.placeholders, start.added);
      // Taken before the load, because the load changes this same table and the model has to start
      // from the same entries.
      const std::vector<Entry> before = Entries(table);
      EXPECT_TRUE(Load(table));
      const std::vector<Entry> walked = InsertedOneByOne(before, lines);
      const std::vector<Entry> shown = Entries(table);
      // The slices below run up to the tenth entry of the model, so the table must be at least
      // that long; the ASSERT stops the test otherwise.
      ASSERT_GE(shown.size(), std::min<std::size_t>(walked.size(), 10));
      EXPECT_EQ(std::vector<Entry>(shown.begin(),
                                   shown.begin() + std::min<std::size_t>(shown.size(), 10)),
                std::vector<Entry>(walked.begin(),
                                   walked.begin() + std::min<std::size_t>(walked.size(), 10)));
      // Only the file's ten best stay, placed as the walk placed them.
      EXPECT_EQ(shown, InsertedOneByOne(before, TenBest(lines)));
      Destroy(table);
    }
  }
}

// Every heap budget in steps of 8 bytes (every block's size is a multiple of 8): the best
// lines made before it ran out are in the table as the walk places them, the status is false,
// and the table's entries are all that is left on the heap. Room for ten entries is enough,
// whatever the file's length.
TEST_F(RecordFile, HeapRunningOutKeepsTheBestLinesMadeSoFar) {
  std::mt19937 random(11);
  std::vector<Entry> lines;
  for (int line = 0; line < 150; ++line) {
    // Just four different scores for 150 lines, so most lines tie with others, and some tie with
    // the table's own zeros.
    lines.push_back({static_cast<std::uint16_t>(random() % 4), "n" + std::to_string(line)});
  }
  WriteFile(kFileName, FileOf(lines));
  const std::vector<Entry> best = TenBest(lines);
  // What one entry takes from the heap, the unit in which the expected results below are reckoned.
  const std::size_t entryBytes = EntryBytes();
  std::size_t room = 0;
  for (;; room += 8) {
    records::RecordTable table = MakeTable(true, kTableEntries);
    const std::vector<Entry> before = Entries(table);
    const std::size_t inUse = sim::HeapBytesInUse();
    // The budget is a total, so the bytes already taken by the table are added to the room under
    // test.
    platform::core::SetHeapBudget(inUse + room);
    const bool status = Load(table);
    // Lifted straight after the load, since the next round has to build a new table.
    platform::core::SetHeapBudget(SIZE_MAX);
    // Room for part of an entry is no use: two and a half entries' worth of bytes makes two. More
    // than the file's ten best are not needed.
    const std::size_t made = std::min(room / entryBytes, best.size());
    ASSERT_EQ(status, made == best.size()) << "with room for " << room << " bytes";
    // The entries must be the best ones, not the first ones read; the scores come in random order,
    // so the two differ.
    ASSERT_EQ(Entries(table), InsertedOneByOne(before, {best.begin(), best.begin() + made}))
        << "with room for " << room << " bytes";
    // Any block that the load took for its own work and didn't give back would show up here.
    ASSERT_EQ(sim::HeapBytesInUse(), inUse + made * entryBytes)
        << "with room for " << room << " bytes";
    Destroy(table);
    // Ends at the smallest room with which the load succeeds, and the check after the loop says
    // that this is exactly ten entries.
    if (status) break;
  }
  EXPECT_EQ(room, 10 * entryBytes);
}

TEST_F(RecordFile, SavingWritesTheFirstTenEntries) {
  const std::string fifty(50, 'x');
  std::vector<Entry> twelve;
  std::string firstTenOfTwelve;
  for (std::uint16_t score = 12; score >= 1; --score) {
    twelve.push_back({score, "p" + std::to_string(score)});
    // The scores run from 12 down to 1, so the ten that are saved are 12 to 3, and 2 and 1 are
    // left out.
    if (score > 2)
      firstTenOfTwelve += std::to_string(score) + " p" + std::to_string(score) + "\r\n";
  }
  struct Case {
    const char* name;
    bool placeholders;
    std::vector<Entry> added;
    std::string file;
  };
  const Case cases[] = {
      {"ten placeholders", true, {}, Repeated(kPlaceholderLine, 10)},
      {"empty table", false, {}, ""},
      {"empty name, leading space",
       true,
       {{300, "Ana"}, {7, ""}, {7, " Bo"}},
       "300 Ana\r\n7 \r\n7  Bo\r\n" + Repeated(kPlaceholderLine, 7)},
      {"twelve entries", false, twelve, firstTenOfTwelve},
      {"a name of all 50 characters", false, {{65535, fifty}}, "65535 " + fifty + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Longer than any of them, and with no entry that the save would merge in.
    WriteFile(kFileName, Repeated(" \t\r\n", 300));
    records::RecordTable table = MakeTable(c.placeholders, c.added);
    // The old file has 1200 bytes and the longest expected one 260, so a save that didn't shorten
    // the file would leave a tail of blanks.
    EXPECT_EQ(Save(table), c.file);
    Destroy(table);
  }
  // Two characters for the score and its space and two for the line end leave 22 for the
  // placeholder's name.
  EXPECT_EQ(kPlaceholderLine.size(), 26u);
}

TEST_F(RecordFile, SavedFileLoadsBackByteForByte) {
  const std::string fifty(50, 'x');
  // Covers the longest name, a leading space, an empty name and bytes above 127, all of which must
  // survive the trip. With the placeholders the table has 14 entries.
  table_ = MakeTable(true, {{65535, fifty}, {300, " Ana Luisa"}, {300, ""}, {1, "\x80\xA4\xFF"}});
  const std::string saved = Save(table_);
  const std::vector<Entry> shown = Entries(table_);
  // The load below goes into the same variable, so the old table has to be gone first; otherwise
  // its entries would stand beside the loaded ones.
  Destroy(table_);
  EXPECT_TRUE(Load(table_));
  // The file has room for ten of the 14: the four named entries and six placeholders.
  EXPECT_EQ(Entries(table_), std::vector<Entry>(shown.begin(), shown.begin() + 10));
  // This save finds its own entries in the file already, and must not add them a second time.
  EXPECT_EQ(Save(table_), saved);
}

// A game's table: the ten placeholders, then the file as it is at its start.
records::RecordTable StartedGame() {
  records::RecordTable table = MakeTable(true);
  // The status is ignored on purpose: with no file yet, the game starts with just the
  // placeholders.
  Load(table);
  return table;
}

void Add(records::RecordTable& table, std::uint16_t score, const char* name) {
  bool status = false;
  records::AddRecord(score, name, table, status);
  EXPECT_TRUE(status);
}

TEST_F(RecordFile, TwoGamesInOneFolderKeepBothScoresWhicheverSavesFirst) {
  for (const bool firstSavesFirst : {true, false}) {
    SCOPED_TRACE(firstSavesFirst ? "the 24 saves first" : "the 7 saves first");
    WriteFile(kFileName, FileOf({{50, "Vieja"}}));
    records::RecordTable first = StartedGame();
    // Both tables are loaded before either is saved, so neither knows of the other's new score.
    records::RecordTable second = StartedGame();
    Add(first, 24, "Ana");
    Add(second, 7, "Bo");
    Save(firstSavesFirst ? first : second);
    // The later save holds just its own score and the old 50, and has to pick up the other one
    // from the file.
    Save(firstSavesFirst ? second : first);
    std::vector<Entry> expected = {{50, "Vieja"}, {24, "Ana"}, {7, "Bo"}};
    for (const Entry& entry : Placeholders(7)) expected.push_back(entry);
    EXPECT_EQ(ReadFile(kFileName), FileOf(expected));
    Destroy(first);
    Destroy(second);
  }
}

TEST_F(RecordFile, SavingAgainAddsNoEntryTwiceAndKeepsWhatAnotherGameSavedBetween) {
  table_ = StartedGame();
  Add(table_, 24, "Ana");
  Save(table_);
  // Another game saves a better table meanwhile; this one's own 24 must not come back twice.
  WriteFile(kFileName, FileOf({{900, "Otra"}, {24, "Ana"}, {5, "Cris"}}));
  // Added after the other file was written, so this table hasn't seen the 900 or the 5 when it
  // saves. Dani ties with Ana and goes below her.
  Add(table_, 24, "Dani");
  Save(table_);
  std::vector<Entry> expected = {{900, "Otra"}, {24, "Ana"}, {24, "Dani"}, {5, "Cris"}};
  for (const Entry& entry : Placeholders(6)) expected.push_back(entry);
  EXPECT_EQ(ReadFile(kFileName), FileOf(expected));
}

// Another game's save, as the lock sees it: the lock file taken, records.txt written, let go.
class OtherGamesSave {
 public:
  // A flock lock belongs to the opened file, not to the process, so opening the lock file
  // separately here blocks a save made by this same test program.
  OtherGamesSave() : fd_(::open(".records.txt.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  void Finish(const std::string& file) {
    // The file must be written before the close, because the close lets go of the lock and the
    // waiting save reads at once.
    WriteFile(kFileName, file);
    ::close(fd_);
  }

 private:
  int fd_;
};

TEST_F(RecordFile, ASaveWaitsForAnotherGamesSaveAndTakesWhatItWrote) {
  table_ = StartedGame();
  Add(table_, 24, "Ana");
  // Takes the lock before the thread starts; the other way round the save could be done before
  // there was anything to wait for.
  OtherGamesSave other;
  std::thread save([&] { Save(table_); });
  // Long enough for a save that did not wait to have written its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // An ASSERT would return here with the thread still running, and destroying a thread that hasn't
  // been joined ends the whole program.
  EXPECT_FALSE(std::filesystem::exists(kFileName)) << "the save did not wait for the lock";
  other.Finish(FileOf({{7, "Bo"}}));
  // Until here the table belongs to the thread, so the file is looked at only after the join.
  save.join();
  std::vector<Entry> expected = {{24, "Ana"}, {7, "Bo"}};
  for (const Entry& entry : Placeholders(8)) expected.push_back(entry);
  EXPECT_EQ(ReadFile(kFileName), FileOf(expected));
}

TEST_F(RecordFile, AFileEmptiedOrRemovedByAnotherRunIsTakenAsItIsNow) {
  WriteFile(kFileName, FileOf({{300, "Ana"}}));
  table_ = StartedGame();
  // Ana came from the file, not from this game, so she goes when the file goes. Bo was added by
  // this game and stays, with nine placeholders below.
  std::filesystem::remove(kFileName);
  Add(table_, 3, "Bo");
  std::vector<Entry> expected = {{3, "Bo"}};
  for (const Entry& entry : Placeholders(9)) expected.push_back(entry);
  EXPECT_EQ(Save(table_), FileOf(expected));
}

TEST_F(RecordFile, ALoadTheHeapCutShortSavesEveryEntryOfTheFile) {
  std::vector<Entry> lines;
  // Gives 1200, 1100 and so on down to 300: ten lines, a full file.
  for (std::uint16_t score = 1200; score > 200; score -= 100) {
    lines.push_back({score, "p" + std::to_string(score)});
  }
  WriteFile(kFileName, FileOf(lines));
  table_ = MakeTable(true);
  // Room for three of the ten lines, so the load reports false and the other seven are in the file
  // but not in the table.
  RoomForEntries(3);
  EXPECT_FALSE(Load(table_));
  // AddRecord needs heap room for the new entry, so the limit is lifted in between.
  platform::core::SetHeapBudget(SIZE_MAX);
  Add(table_, 650, "Nueva");
  RoomForEntries(0);  // the save needs no heap room of its own
  // The 650 goes between 700 and 600. That makes eleven lines, so the 300 falls off the end.
  const std::vector<Entry> merged = InsertedOneByOne(lines, {{650, "Nueva"}});
  EXPECT_EQ(Save(table_), FileOf({merged.begin(), merged.begin() + 10}));
  // The budget outlives the test, so it is lifted again for whatever runs next.
  platform::core::SetHeapBudget(SIZE_MAX);
}

}  // namespace
}  // namespace records_testing
