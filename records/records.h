// records.h -- the high-score table and its file records.txt
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace records {

struct RecordEntry;                // private to records.cpp
using RecordTable = RecordEntry*;  // the first entry; none when empty

inline constexpr std::size_t NameLength = 50;  // characters kept of a name
inline constexpr std::uint16_t Places = 10;    // the places shown and competed for

// Ten placeholder entries; status false when the heap ran out (those made stay).
void CreateRecordTable(RecordTable& table, bool& status);
// Releases every entry; the table becomes none. status := true.
void DestroyRecordTable(RecordTable& table, bool& status);
// qualifies := the score would land within the first ten places. status := true.
void ScoreQualifies(std::uint16_t score, RecordTable& table, bool& qualifies, bool& status);
// A new entry in score order, below equal scores; status false when there was no room.
void AddRecord(std::uint16_t score, std::string_view name, RecordTable& table, bool& status);
// The entry at position (from 1): found, its score, and its name cut to the buffer
// (NUL-ended when shorter). Nothing is written when not found.
void GetRecord(std::uint16_t position, RecordTable& table, std::span<char> name, bool& found,
               std::uint16_t& score);

// Merges every line of the file into the table; status false when the file is
// missing or the heap ran out.
void LoadRecords(std::string_view fileName, RecordTable& table, bool& status);
// Under the file's lock, merges the entries added since the last save into the file as it
// is now (below equal scores) and writes its first ten, replacing it. status := true.
void SaveRecords(std::string_view fileName, RecordTable& table, bool& status);

}  // namespace records
