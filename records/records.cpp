// records.cpp -- the high-score table in score order, and its file records.txt
#include "records/records.h"

#include <algorithm>
#include <iterator>

#include "platform/cp437.h"
#include "platform/system.h"

namespace records {

struct RecordEntry {
  char name[NameLength];  // NUL-ended when shorter
  std::uint16_t score;
  RecordEntry* next;
};

namespace {

constexpr auto PlaceholderName = CP437("Aquí podrías estar tú.");

// What FileReadChar gives at the end of the text.
constexpr char EndOfText = 26;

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
  for (; !IsBlank(c) && c != EndOfText; c = platform::FileReadChar(file)) {
    inDigits = inDigits && c >= '0' && c <= '9';
    if (inDigits) score = static_cast<std::uint16_t>(score * 10 + (c - '0'));
  }
  return c;
}

// The rest of the line, CRs dropped; what goes past NameLength is skipped with the line.
void ReadName(platform::File& file, RecordEntry& entry) {
  std::size_t length = 0;
  for (char c = platform::FileReadChar(file); c != '\n' && c != EndOfText;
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

// Merges every line into the table; stops at the end of the text or of the heap room.
void ReadEntries(platform::File& file, RecordTable& table, bool& status) {
  RecordEntry* last = nullptr;  // the entry inserted last
  for (char first = SkipBlanks(file); first != EndOfText; first = SkipBlanks(file)) {
    RecordEntry* entry = nullptr;
    NewRecordEntry(entry, status);
    if (!status) return;
    ReadEntry(file, first, *entry);
    // Mended: files come in score order, so walking on from the last entry keeps loading linear.
    InsertRecord(table, entry, last);
    last = entry;
  }
}

void WriteEntry(platform::File& file, const RecordEntry& entry) {
  platform::FileWriteNumber(file, entry.score);
  platform::FileWriteChar(file, ' ');
  platform::FileWriteText(file, NameOf(entry));
  platform::FileWriteLineEnd(file);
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
  platform::File* file = platform::OpenFile(fileName);
  ReadEntries(*file, table, status);
  platform::CloseFile(file);
}

void SaveRecords(std::string_view fileName, RecordTable& table, bool& status) {
  status = true;
  platform::File* file = platform::CreateFile(fileName);
  // Mended: only the ten places shown are kept; the whole list grew by ten placeholders a run.
  std::uint16_t written = 0;
  for (const RecordEntry* entry = table; entry != nullptr && written < Places;
       entry = entry->next, ++written) {
    WriteEntry(*file, *entry);
  }
  platform::CloseFile(file);
}

}  // namespace records
