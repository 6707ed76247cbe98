// records_fuzz.cpp -- any records.txt loads, saves and loads back the same first ten
#include <cstdlib>
#include <cstring>

#include "records/records.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void ExpectSameTopTen(records::RecordTable& a, records::RecordTable& b) {
  for (std::uint16_t position = 1; position <= records::Places; ++position) {
    // Zeroed afresh for each position, since the memcmp below covers all the bytes of both
    // buffers, including those after the end of a name.
    char name_a[records::NameLength + 1]{};
    char name_b[records::NameLength + 1]{};
    bool found_a = false, found_b = false;
    std::uint16_t score_a = 0, score_b = 0;
    records::GetRecord(position, a, {name_a, records::NameLength}, found_a, score_a);
    records::GetRecord(position, b, {name_b, records::NameLength}, found_b, score_b);
    if (found_a != found_b || score_a != score_b || std::memcmp(name_a, name_b, sizeof name_a))
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareFile("records.txt", data, size);
  // Never checked: any outcome of a call is accepted, as long as the two tables agree and nothing
  // stays allocated.
  bool status = false;
  records::RecordTable loaded = nullptr;
  records::CreateRecordTable(loaded, status);
  records::LoadRecords("records.txt", loaded, status);
  // Overwrites the fuzz input, so the second load reads what the save wrote.
  records::SaveRecords("records.txt", loaded, status);

  records::RecordTable reloaded = nullptr;
  records::CreateRecordTable(reloaded, status);
  records::LoadRecords("records.txt", reloaded, status);
  ExpectSameTopTen(loaded, reloaded);

  // Both tables must go before the heap check, which aborts on anything left.
  records::DestroyRecordTable(loaded, status);
  records::DestroyRecordTable(reloaded, status);
  fuzz::ExpectNothingAllocated();
  return 0;
}
