// records_fixture.h -- a table per test on a fresh simulator, and its entries read back
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "records/records.h"
#include "tests/support/tempdir.h"

namespace records_testing {

struct Entry {
  std::uint16_t score;
  std::string name;
  bool operator==(const Entry&) const = default;
};

inline void PrintTo(const Entry& entry, std::ostream* out) {
  *out << entry.score << " \"" << entry.name << "\"";
}

// The placeholder name, byte for byte in code page 437.
inline const std::string kPlaceholder =
    "Aqu\xA1 podr\xA1"
    "as estar t\xA3.";

// Every entry of the table from position 1 on, names read through a 50-character buffer.
std::vector<Entry> Entries(records::RecordTable& table);
// n placeholder entries, as a new table holds them.
std::vector<Entry> Placeholders(std::size_t n);
// A table of the ten placeholders or none, with the entries added to it.
records::RecordTable MakeTable(bool placeholders, const std::vector<Entry>& added = {});
void Destroy(records::RecordTable& table);
// The heap bytes one entry takes.
std::size_t EntryBytes();
// From now on the heap has room for n more entries and no more.
void RoomForEntries(std::size_t n);

// A fresh simulator and current directory; the table is destroyed afterwards and the
// heap must be empty then.
class RecordsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  testing_support::TempDir dir_;
  records::RecordTable table_ = nullptr;
};

}  // namespace records_testing
