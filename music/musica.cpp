// musica.cpp -- melody files read into a list of notes, and played on the speaker
#include "music/musica.h"

#include <array>
#include <cstddef>
#include <optional>

#include "platform/cp437.h"
#include "platform/system.h"

namespace musica {

struct Note {
  std::uint16_t baseFrequency = 0;  // Hz; 0 for a rest
  std::uint16_t duration = 0;       // milliseconds the note sounds
  std::uint16_t multiplier = 0;     // the sounding frequency is multiplier x baseFrequency
  Note* next = nullptr;
};

struct MelodyRecord {
  std::uint16_t pause = 0;  // milliseconds of silence after every note
  Note* firstNote = nullptr;
};

namespace {

// CreateMelody asks for room for a note before it allocates the record.
static_assert(sizeof(MelodyRecord) <= sizeof(Note));

constexpr std::size_t CodeLength = 5;
using NoteCode = std::array<char, CodeLength>;

// The octave from C = 65.41 Hz cut to whole numbers, letters A..H; H is the rest.
constexpr std::array<std::uint16_t, 8> Natural = {110, 123, 65, 73, 82, 87, 98, 0};
constexpr std::array<std::optional<std::uint16_t>, 8> Sharp = {
    116, std::nullopt, 69, 77, std::nullopt, 92, 103, std::nullopt};

bool MelodyFileExists(std::string_view name) {
  return platform::FileExists(name);
}
bool RoomForNote() {
  return platform::HeapHasRoom(sizeof(Note));
}
bool MelodyExists(const Melody melody) {
  return melody != nullptr;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
std::uint16_t DigitValue(char c) {
  return static_cast<std::uint16_t>(c - '0');
}

// Nothing for a letter outside A..H or a sharp that the table doesn't hold.
std::optional<std::uint16_t> BaseFrequency(char letter, bool sharp) {
  if (letter < 'A' || letter > 'H') return std::nullopt;
  const auto index = static_cast<std::size_t>(letter - 'A');
  return sharp ? Sharp[index] : Natural[index];
}

// Decodes over the note of the code before; false for a code that can't be a note.
bool DecodeNote(const NoteCode& code, Note& note) {
  // Non-digits in the value or the multiplier, or the value 00 (1000 / 0): the code is skipped.
  if (!IsDigit(code[0]) || !IsDigit(code[1]) || !IsDigit(code[4])) return false;
  const auto value = static_cast<std::uint16_t>(10 * DigitValue(code[0]) + DigitValue(code[1]));
  if (value == 0) return false;
  note.duration = static_cast<std::uint16_t>(1000 / value);
  note.multiplier = DigitValue(code[4]);
  // Without a frequency of its own the note keeps the one decoded before it.
  if (const auto base = BaseFrequency(cp437::UpperCase(code[3]), code[2] != '_')) {
    note.baseFrequency = *base;
  }
  return true;
}

Note* LastNote(const MelodyRecord& melody) {
  Note* last = melody.firstNote;
  while (last != nullptr && last->next != nullptr) last = last->next;
  return last;
}

// Links a copy of the note after last (the melody's last note, nullptr when it has none).
// Keeping last makes a long file load in linear time; the list is the same.
bool AppendNote(MelodyRecord& melody, const Note& decoded, Note*& last) {
  // Out of heap in the middle of a file: loading stops, keeping the notes it has.
  if (!RoomForNote()) return false;
  Note* note = platform::HeapNew<Note>();
  *note = decoded;
  note->next = nullptr;
  (last == nullptr ? melody.firstNote : last->next) = note;
  last = note;
  return true;
}

// A tab or LF where a code would begin is skipped like a space.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// The four characters after first; false when the file ends inside the code, which is dropped.
bool ReadCode(platform::File& file, char first, NoteCode& code) {
  code[0] = first;
  for (std::size_t i = 1; i < CodeLength; ++i) code[i] = platform::FileReadChar(file);
  return !platform::FileAtEnd(file);
}

// The note line, up to a CR, a byte 26 or the end of the file where a code would begin.
void ReadNotes(platform::File& file, MelodyRecord& melody) {
  Note decoded{};  // starts as a rest, so a first code without a frequency sounds as one
  Note* last = LastNote(melody);
  for (;;) {
    const char first = platform::FileReadChar(file);
    if (first == platform::kEndOfText || first == '\r') return;
    if (IsBlank(first)) continue;
    NoteCode code;
    if (!ReadCode(file, first, code)) return;
    if (DecodeNote(code, decoded) && !AppendNote(melody, decoded, last)) return;
  }
}

void PlayPass(const MelodyRecord& melody) {
  for (const Note* note = melody.firstNote; note != nullptr; note = note->next) {
    platform::Beep(static_cast<std::uint16_t>(note->multiplier * note->baseFrequency),
                   note->duration);
    platform::Delay(melody.pause);
  }
}

}  // namespace

void CreateMelody(Melody& melody, bool& status) {
  status = RoomForNote();
  if (!status) return;
  melody = platform::HeapNew<MelodyRecord>();
}

void LoadMelody(std::string_view fileName, Melody& melody, bool& status) {
  status = MelodyFileExists(fileName);
  // A none melody has nowhere to keep the notes; no room for a note means nothing is read.
  if (!status || !MelodyExists(melody) || !RoomForNote()) return;
  platform::File* file = platform::OpenFile(fileName);
  melody->pause = platform::FileReadNumber(*file);
  ReadNotes(*file, *melody);
  platform::CloseFile(file);
}

void DestroyMelody(Melody& melody) {
  if (!MelodyExists(melody)) return;
  while (melody->firstNote != nullptr) {
    Note* note = melody->firstNote;
    melody->firstNote = note->next;
    platform::HeapDelete(note);
  }
  platform::HeapDelete(melody);
}

void PlayMelody(Melody& melody, std::uint16_t repeats, bool& status) {
  status = MelodyExists(melody);
  if (!status) return;
  // Counted wide: repeats + 1 must not wrap to 0 at 65535.
  for (std::uint32_t pass = 0; pass <= repeats; ++pass) PlayPass(*melody);
}

}  // namespace musica
