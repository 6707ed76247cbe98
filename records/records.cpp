// records.cpp -- the high-score table in score order, and its file records.txt
#include "records/records.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/cp437.h"
#include "platform/system.h"

namespace records {

// Where an entry came from, which decides what a save takes from the table.
enum class Origin : std::uint8_t {
  Made,    // a placeholder the table was created with
  InFile,  // read from the file, or added and saved since: the file now keeps it or dropped it
  Added,   // added since the last save
};

struct RecordEntry {
  char name[NameLength];  // NUL-ended when shorter
  std::uint16_t score;
  Origin origin;
  RecordEntry* next;
};

namespace {

constexpr auto PlaceholderName = CP437("Aquí podrías estar tú.");

bool RoomForRecord() {
  return platform::HeapHasRoom(sizeof(RecordEntry));
}

// Stores the name up to its first NUL, cut after NameLength characters.
void SetName(RecordEntry& entry, std::string_view name) {
  name = name.substr(0, std::min(name.find('\0'), NameLength));
  std::fill(std::copy(name.begin(), name.end(), entry.name), std::end(entry.name), '\0');
}

// The stored name, without its NUL.
std::string_view NameOf(const RecordEntry& entry) {
  const std::string_view stored(entry.name, NameLength);
  return stored.substr(0, stored.find('\0'));
}

// A placeholder entry, linked to nothing; status false (and nothing made) without room.
void NewRecordEntry(RecordEntry*& entry, bool& status) {
  status = RoomForRecord();
  if (!status) return;
  entry = platform::HeapNew<RecordEntry>();
  SetName(*entry, PlaceholderName);
}

// Links the entry below every entry scoring as much or more. A hint (an entry of the
// table) that scores as much or more lets the walk start there: all above it score
// as much or more too, so the place found is the same as from the first entry.
void InsertRecord(RecordTable& table, RecordEntry* entry, RecordEntry* hint = nullptr) {
  RecordEntry* before = hint != nullptr && hint->score >= entry->score ? hint : nullptr;
  RecordEntry* current = before != nullptr ? before->next : table;
  while (current != nullptr && current->score >= entry->score) {
    before = current;
    current = current->next;
  }
  entry->next = current;
  (before != nullptr ? before->next : table) = entry;
}

bool RecordFileExists(std::string_view fileName) {
  return platform::FileExists(fileName);
}

// Reading records.txt --------------------------------------------------------------

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first character after blanks, tabs and line ends.
char SkipBlanks(platform::File& file) {
  char c = platform::FileReadChar(file);
  while (IsBlank(c)) c = platform::FileReadChar(file);
  return c;
}

// The word that starts with `first`, converted as ReadNumber does: a sign skipped, then
// its leading digits modulo 65536, 0 without any. Gives the character that ended it.
char ReadScore(platform::File& file, char first, std::uint16_t& score) {
  char c = first == '+' || first == '-' ? platform::FileReadChar(file) : first;
  bool inDigits = true;
  score = 0;
  for (; !IsBlank(c) && c != platform::kEndOfText; c = platform::FileReadChar(file)) {
    inDigits = inDigits && c >= '0' && c <= '9';
    if (inDigits) score = static_cast<std::uint16_t>(score * 10 + (c - '0'));
  }
  return c;
}

// The rest of the line, CRs dropped; what goes past NameLength is skipped with the line.
void ReadName(platform::File& file, RecordEntry& entry) {
  std::size_t length = 0;
  for (char c = platform::FileReadChar(file); c != '\n' && c != platform::kEndOfText;
       c = platform::FileReadChar(file)) {
    if (c != '\r' && length < NameLength) entry.name[length++] = c;
  }
  std::fill(entry.name + length, std::end(entry.name), '\0');
}

// One line from its first character: the score, then the name after a space or tab.
void ReadEntry(platform::File& file, char first, RecordEntry& entry) {
  const char end = ReadScore(file, first, entry.score);
  // Mended: a score that ends its line has an empty name, not the next line as its name.
  if (end == ' ' || end == '\t') {
    ReadName(file, entry);
  } else {
    SetName(entry, {});
  }
}

void WriteEntry(platform::File& file, const RecordEntry& entry) {
  platform::FileWriteNumber(file, entry.score);
  platform::FileWriteChar(file, ' ');
  platform::FileWriteText(file, NameOf(entry));
  platform::FileWriteLineEnd(file);
}

// The ten best entries of a file or a save, held apart from the heap: neither a load nor a save
// needs room for more than ten.
struct BestTen {
  RecordEntry entries[Places]{};
  std::uint16_t count = 0;
};

// Puts the entry below every one scoring as much or more; beyond the tenth it drops out.
void Keep(BestTen& best, const RecordEntry& entry) {
  RecordEntry* const end = best.entries + best.count;
  RecordEntry* const place = std::find_if(
      best.entries, end, [&](const RecordEntry& kept) { return kept.score < entry.score; });
  if (place == best.entries + Places) return;
  if (best.count < Places) ++best.count;
  std::copy_backward(place, best.entries + best.count - 1, best.entries + best.count);
  *place = entry;
}

void KeepFromTable(BestTen& best, const RecordEntry* table, Origin origin) {
  for (; table != nullptr; table = table->next) {
    if (table->origin == origin) Keep(best, *table);
  }
}

// Every line of the file as it is now, in file order.
void KeepFromFile(BestTen& best, std::string_view fileName) {
  if (!RecordFileExists(fileName)) return;
  platform::File* file = platform::OpenFile(fileName);
  for (char first = SkipBlanks(*file); first != platform::kEndOfText; first = SkipBlanks(*file)) {
    RecordEntry entry{};
    ReadEntry(*file, first, entry);
    Keep(best, entry);
  }
  platform::CloseFile(file);
}

// The added entries are in the file now, or were pushed out of its ten places.
void MarkSaved(RecordEntry* table) {
  for (; table != nullptr; table = table->next) {
    if (table->origin == Origin::Added) table->origin = Origin::InFile;
  }
}

// The entry at position (from 1); none when the list doesn't reach it.
const RecordEntry* EntryAt(const RecordEntry* entry, std::uint16_t position) {
  if (position == 0) return nullptr;
  for (; entry != nullptr && position > 1; --position) entry = entry->next;
  return entry;
}

}  // namespace

void CreateRecordTable(RecordTable& table, bool& status) {
  for (std::uint16_t made = 0; made < Places; ++made) {
    RecordEntry* entry = nullptr;
    NewRecordEntry(entry, status);
    if (!status) return;
    InsertRecord(table, entry);
  }
}

void DestroyRecordTable(RecordTable& table, bool& status) {
  while (table != nullptr) {
    RecordEntry* next = table->next;
    platform::HeapDelete(table);
    table = next;
  }
  status = true;
}

void ScoreQualifies(std::uint16_t score, RecordTable& table, bool& qualifies, bool& status) {
  std::uint16_t counted = 0;
  for (const RecordEntry* entry = table; entry != nullptr && entry->score >= score;
       entry = entry->next) {
    if (++counted == Places) break;
  }
  qualifies = counted < Places;
  status = true;
}

void AddRecord(std::uint16_t score, std::string_view name, RecordTable& table, bool& status) {
  RecordEntry* entry = nullptr;
  NewRecordEntry(entry, status);
  if (!status) return;
  SetName(*entry, name);
  entry->score = score;
  entry->origin = Origin::Added;
  InsertRecord(table, entry);
}

void GetRecord(std::uint16_t position, RecordTable& table, std::span<char> name, bool& found,
               std::uint16_t& score) {
  const RecordEntry* entry = EntryAt(table, position);
  found = entry != nullptr;
  if (!found) return;
  score = entry->score;
  const std::string_view stored = NameOf(*entry).substr(0, name.size());
  std::copy(stored.begin(), stored.end(), name.begin());
  if (stored.size() < name.size()) name[stored.size()] = '\0';
}

void LoadRecords(std::string_view fileName, RecordTable& table, bool& status) {
  status = RecordFileExists(fileName);
  if (!status) return;
  // Mended: only the file's ten best lines are kept, in file order among equal scores, as a
  // walk of every line would have placed them: only ten places are ever shown or saved, and
  // a file of any length loads in one pass with no more memory. The heap running out keeps
  // the best of them made so far.
  BestTen best;
  KeepFromFile(best, fileName);
  RecordEntry* last = nullptr;  // each goes below the one before it: the walk starts there
  for (std::uint16_t i = 0; i < best.count; ++i) {
    RecordEntry* entry = nullptr;
    NewRecordEntry(entry, status);
    if (!status) return;
    *entry = best.entries[i];
    entry->origin = Origin::InFile;
    InsertRecord(table, entry, last);
    last = entry;
  }
}

void SaveRecords(std::string_view fileName, RecordTable& table, bool& status) {
  status = true;
  // Mended: the file as it is now, not as it was loaded, takes this run's new entries, in
  // the order the table's own load and adds would give, under a lock: two games in one
  // folder keep each other's scores, and a load the heap cut short loses none of the file's.
  // Only the ten places shown are kept; the whole list grew by ten placeholders a run.
  platform::LockFile(fileName);
  BestTen best;
  KeepFromTable(best, table, Origin::Made);
  KeepFromFile(best, fileName);
  KeepFromTable(best, table, Origin::Added);
  platform::File* file = platform::CreateFile(fileName);
  for (std::uint16_t written = 0; written < best.count; ++written) {
    WriteEntry(*file, best.entries[written]);
  }
  platform::CloseFile(file);
  platform::UnlockFile(fileName);
  MarkSaved(table);
}

}  // namespace records
