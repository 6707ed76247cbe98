// records_fixture.cpp -- reading a table back, and measuring and limiting its heap room
#include "tests/records/records_fixture.h"

#include <cstring>

#include "platform/core/core.h"
#include "platform/sim/sim.h"

namespace records_testing {

// Asks for positions 1, 2, 3 and so on until GetRecord answers that nothing was found, so the
// table's length is never needed and an empty table gives an empty vector.
std::vector<Entry> Entries(records::RecordTable& table) {
  std::vector<Entry> entries;
  for (std::uint16_t position = 1;; ++position) {
    char name[records::NameLength];
    bool found = false;
    std::uint16_t score = 0;
    records::GetRecord(position, table, name, found, score);
    if (!found) return entries;
    // A name that fills the buffer may have no NUL after it, so the search for its end stops at
    // the buffer's size.
    entries.push_back({score, std::string(name, strnlen(name, sizeof name))});
  }
}

std::vector<Entry> Placeholders(std::size_t n) {
  return std::vector<Entry>(n, {0, kPlaceholder});
}

records::RecordTable MakeTable(bool placeholders, const std::vector<Entry>& added) {
  records::RecordTable table = nullptr;
  bool status = true;
  // Without placeholders the table stays null, and the first AddRecord starts the list from there.
  if (placeholders) records::CreateRecordTable(table, status);
  EXPECT_TRUE(status);
  for (const Entry& entry : added) {
    records::AddRecord(entry.score, entry.name, table, status);
    EXPECT_TRUE(status);
  }
  return table;
}

void Destroy(records::RecordTable& table) {
  bool status = false;
  records::DestroyRecordTable(table, status);
  EXPECT_TRUE(status);
  EXPECT_EQ(table, nullptr);
}

std::size_t EntryBytes() {
  const std::size_t before = sim::HeapBytesInUse();
  records::RecordTable scratch = nullptr;
  bool status = false;
  records::AddRecord(0, "", scratch, status);
  const std::size_t bytes = sim::HeapBytesInUse() - before;
  records::DestroyRecordTable(scratch, status);
  return bytes;
}

void RoomForEntries(std::size_t n) {
  // The budget is a total, not an amount still free, so the bytes already in use are added.
  // EntryBytes frees its scratch entry before returning and so doesn't disturb that sum.
  platform::core::SetHeapBudget(sim::HeapBytesInUse() + n * EntryBytes());
}

void RecordsTest::SetUp() {
  sim::Reset();
}

void RecordsTest::TearDown() {
  // The table goes first, so that bytes still in use afterwards are a leak. Tests that never set
  // table_ pass null here, which must also be destroyed with success.
  Destroy(table_);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  EXPECT_EQ(sim::OpenFiles(), 0u);
}

}  // namespace records_testing
