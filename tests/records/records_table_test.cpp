// records_table_test.cpp -- the table in score order: placeholders, qualifying, adding, reading
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/sim.h"
#include "records/records.h"
#include "tests/records/records_fixture.h"

namespace records_testing {
namespace {

using RecordTable = RecordsTest;

// Takes the first list by value and appends to that copy, so calls can be nested to build an
// expected table from several runs of entries.
std::vector<Entry> Joined(std::vector<Entry> first, const std::vector<Entry>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(RecordTable, NewTableHoldsTenPlaceholders) {
  table_ = MakeTable(true);
  // Guards the literal itself: a hex escape takes in every hex digit after it, so the \xA1 before
  // "as" has to end its own string piece. Joined up, the 'a' would become part of the escape and
  // the length would no longer be 22.
  ASSERT_EQ(kPlaceholder.size(), 22u);
  EXPECT_EQ(Entries(table_), Placeholders(10));
}

TEST_F(RecordTable, GetRecordOutsideTheListWritesNothing) {
  struct Case {
    const char* name;
    bool placeholders;
    std::uint16_t position;
  };
  const Case cases[] = {
      {"position 0", true, 0},
      {"just past the tenth", true, 11},
      {"far past the end", true, 65535},
      {"empty table", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    records::RecordTable table = MakeTable(c.placeholders);
    // The three outputs start with values the call would not produce by chance. Only found may
    // change, which is why it starts as true; name and score must come back as they were.
    char name[30] = "untouched";
    bool found = true;
    std::uint16_t score = 777;
    records::GetRecord(c.position, table, name, found, score);
    EXPECT_FALSE(found);
    EXPECT_EQ(score, 777);
    EXPECT_STREQ(name, "untouched");
    Destroy(table);
  }
}

// A score qualifies if the table has fewer than ten entries or if it is strictly higher than the
// tenth. With 500 to 509 added, the tenth is 500: another 500 goes below it to place eleven, while
// a second 501 follows the nine scores from 509 down to 501 and takes place ten.
TEST_F(RecordTable, ScoreQualifiesWhenItLandsInTheFirstTen) {
  const std::vector<Entry> fiveHundreds = {{500, "a"}, {501, "b"}, {502, "c"}, {503, "d"},
                                           {504, "e"}, {505, "f"}, {506, "g"}, {507, "h"},
                                           {508, "i"}, {509, "j"}};
  struct Case {
    const char* name;
    bool placeholders;
    std::vector<Entry> added;
    std::uint16_t score;
    bool qualifies;
  };
  const Case cases[] = {
      {"0 ties ten placeholders", true, {}, 0, false},
      {"1 beats the placeholders", true, {}, 1, true},
      {"below ten scores of 500 and more", true, fiveHundreds, 499, false},
      {"500 goes below the ten equal or higher", true, fiveHundreds, 500, false},
      {"501 lands at place ten", true, fiveHundreds, 501, true},
      {"fewer than ten entries: anything", false, {{900, "a"}, {800, "b"}}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    records::RecordTable table = MakeTable(c.placeholders, c.added);
    // Starting from the opposite of the expected answer makes the test fail if the call leaves
    // qualifies unwritten.
    bool qualifies = !c.qualifies;
    bool status = false;
    records::ScoreQualifies(c.score, table, qualifies, status);
    EXPECT_TRUE(status);
    EXPECT_EQ(qualifies, c.qualifies);
    Destroy(table);
  }
}

TEST_F(RecordTable, NewTopScorePushesTheTenthPlaceholderToEleven) {
  table_ = MakeTable(true, {{1, "Ana"}});
  // Eleven entries are expected: adding to a full top ten moves the tenth down but doesn't drop
  // it.
  EXPECT_EQ(Entries(table_), Joined({{1, "Ana"}}, Placeholders(10)));
}

TEST_F(RecordTable, EqualScoresKeepTheOrderTheyCameIn) {
  table_ = MakeTable(true, {{5, "Ana"}, {9, "Bo"}, {5, "Cris"}, {0, "Dani"}, {9, "Eva"}});
  // A new entry goes after those with the same score. Eva's 9 lands behind Bo's, Cris's 5 behind
  // Ana's, and Dani's 0 behind all ten placeholders, which also score 0, so Dani is fourteenth.
  const std::vector<Entry> expected = Joined(
      Joined({{9, "Bo"}, {9, "Eva"}, {5, "Ana"}, {5, "Cris"}}, Placeholders(10)), {{0, "Dani"}});
  EXPECT_EQ(Entries(table_), expected);
}

TEST_F(RecordTable, NamesAreCutToFiftyAndToTheReadersBuffer) {
  const std::string forty(40, 'c');
  // The letter changes exactly at the limit, so one character too many in the stored name would
  // show up as a 'b'. The 60-character buffer leaves the cut to the table, not to the reader.
  const std::string sixty = std::string(50, 'a') + std::string(10, 'b');
  struct Case {
    const char* name;
    std::string_view added;
    std::size_t buffer;
    std::string read;
  };
  const Case cases[] = {
      {"40 characters stay whole", forty, 50, forty},
      {"a 30-character buffer takes the first 30", forty, 30, forty.substr(0, 30)},
      {"more than 50 are cut", sixty, 60, sixty.substr(0, 50)},
      {"empty", "", 10, ""},
      {"a NUL ends the name", std::string_view("Ana\0xyz", 7), 10, "Ana"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    records::RecordTable table = MakeTable(false, {{42, std::string(c.added)}});
    // The 'z' filling shows whether a name shorter than the buffer gets its NUL: without one, the
    // filling would be read as part of the name. A buffer filled to its last character needs no
    // NUL, because the length below is bounded by its size.
    std::vector<char> buffer(c.buffer, 'z');
    bool found = false;
    std::uint16_t score = 0;
    records::GetRecord(1, table, buffer, found, score);
    EXPECT_TRUE(found);
    EXPECT_EQ(score, 42);
    EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), c.read);
    Destroy(table);
  }
}

TEST_F(RecordTable, AddWithoutHeapRoomChangesNothing) {
  table_ = MakeTable(true);
  // This must follow MakeTable, since it limits the heap to what is in use at this moment.
  RoomForEntries(0);
  const std::size_t inUse = sim::HeapBytesInUse();
  bool status = true;
  records::AddRecord(300, "Ana", table_, status);
  EXPECT_FALSE(status);
  EXPECT_EQ(sim::HeapBytesInUse(), inUse);
  EXPECT_EQ(Entries(table_), Placeholders(10));
}

TEST_F(RecordTable, CreateWithoutRoomForTenKeepsThoseMade) {
  // The fifth placeholder finds no room. Creation then reports failure but leaves the first four
  // linked in table_, where TearDown can still free them.
  RoomForEntries(4);
  bool status = true;
  records::CreateRecordTable(table_, status);
  EXPECT_FALSE(status);
  EXPECT_EQ(Entries(table_), Placeholders(4));
}

}  // namespace
}  // namespace records_testing
