// musica_test.cpp -- melody files as the speaker plays them, and the heap they take
#include "music/musica.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/sim/sim.h"
#include "tests/support/tempdir.h"

namespace {

// An audible tone, in milliseconds from the start of playing.
struct Sound {
  std::uint16_t frequency;
  // Both times are cut from microseconds down to whole milliseconds.
  std::uint64_t start_ms;
  std::uint64_t end_ms;
  // Lets EXPECT_EQ compare whole vectors of sounds.
  bool operator==(const Sound&) const = default;
};

// Makes a failed comparison list tones in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sound& s) {
  return out << s.frequency << " Hz " << s.start_ms << ".." << s.end_ms << " ms";
}

// Tones of 18 Hz or less are silence, as rests and multiplier 0 sound.
std::vector<Sound> HeardSince(std::uint64_t start_us) {
  std::vector<Sound> heard;
  for (const sim::Tone& tone : sim::Tones()) {
    // Skipping tones that began before start_us also keeps the unsigned subtractions below from
    // wrapping.
    if (tone.frequency <= 18 || tone.start_us < start_us) continue;
    heard.push_back(
        {tone.frequency, (tone.start_us - start_us) / 1000, (tone.end_us - start_us) / 1000});
  }
  return heard;
}

// Notes of 250 ms one after another, without a pause; 0 is a silent one.
std::vector<Sound> QuarterNotes(std::vector<std::uint16_t> frequencies) {
  std::vector<Sound> heard;
  for (std::uint64_t i = 0; i < frequencies.size(); ++i) {
    // The index counts silent notes too, so a 0 still takes its 250 ms: {0, 110} gives the single
    // sound 110 Hz from 250 to 500 ms.
    if (frequencies[i] != 0) heard.push_back({frequencies[i], 250 * i, 250 * i + 250});
  }
  return heard;
}

// The outcome of one LoadAndPlay. took_ms is kept beside the sounds because rests and a closing
// pause take time without leaving a sound.
struct Played {
  bool loaded = false;
  std::vector<Sound> heard;
  std::uint64_t took_ms = 0;
};

constexpr std::string_view kFile = "tono.mus";

// Creates, loads, plays and destroys a melody of that file, as a tune is played.
Played LoadAndPlay(std::string_view content, std::uint16_t repeats = 0) {
  testing_support::WriteFile(kFile, content);
  musica::Melody melody = nullptr;
  bool status = false;
  musica::CreateMelody(melody, status);
  EXPECT_TRUE(status);
  Played played;
  // The load result is handed back rather than checked here, so that each test states what it
  // expects of its file.
  musica::LoadMelody(kFile, melody, played.loaded);
  // Taken after loading, so that the times count from the first note.
  const std::uint64_t start = sim::NowUs();
  musica::PlayMelody(melody, repeats, status);
  EXPECT_TRUE(status);
  played.heard = HeardSince(start);
  played.took_ms = (sim::NowUs() - start) / 1000;
  musica::DestroyMelody(melody);
  // Destroying must both clear the caller's pointer and give back the record with its notes, which
  // the heap check on the next line shows.
  EXPECT_EQ(melody, nullptr);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  return played;
}

class Melody : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
  // Runs after each test, so a load that stops early, at a broken code or for lack of heap, must
  // still have closed its file.
  void TearDown() override { EXPECT_EQ(sim::OpenFiles(), 0u); }
  testing_support::TempDir dir_;
};

struct FileCase {
  const char* what;
  // The file's content, not its name. As a C string it ends at the first NUL, so no case can hold
  // that byte.
  const char* file;
  std::vector<Sound> heard;
  std::uint64_t took_ms;
};

// Names a failing case by its description.
void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.what;
}

class MelodyFile : public Melody, public ::testing::WithParamInterface<FileCase> {};

// The length is checked apart from the sounds, since a case such as a lone pause has an empty list
// either way.
TEST_P(MelodyFile, LoadsAndPlays) {
  const FileCase& c = GetParam();
  const Played played = LoadAndPlay(c.file);
  EXPECT_TRUE(played.loaded);
  EXPECT_EQ(played.heard, c.heard);
  EXPECT_EQ(played.took_ms, c.took_ms);
}

// "04_A4 08#c2" with a pause of 10 ms.
const std::vector<Sound> kAThenCSharp = {{440, 0, 250}, {138, 260, 385}};

// A code is two digits of note value, a mark, a letter and a multiplier. In the common melody
// 04_A4 lasts 1000 / 4 = 250 ms at 110 * 4 = 440 Hz, the pause takes 10 ms, 08#c2 sounds from 260
// for 125 ms at 69 * 2 = 138 Hz, and the last pause ends at 395. Literals are split after \x1A
// because the hex escape would swallow the digits that follow.
INSTANTIATE_TEST_SUITE_P(
    Layout, MelodyFile,
    ::testing::Values(
        FileCase{"codes apart", "10\r\n04_A4 08#c2\r\n", kAThenCSharp, 395},
        FileCase{"codes back to back", "10\r\n04_A408#c2\r\n", kAThenCSharp, 395},
        FileCase{"letters in either case", "10\r\n04_a408#C2\r\n", kAThenCSharp, 395},
        FileCase{"spaces around codes", "10\r\n  04_A4   08#c2  \r\n", kAThenCSharp, 395},
        FileCase{"pause and notes on one line", "10 04_A4 08#c2\r\n", kAThenCSharp, 395},
        FileCase{"blanks before the pause", " \t\r\n10\r\n04_A4 08#c2\r\n", kAThenCSharp, 395},
        FileCase{"a second line is never read", "10\r\n04_A4 08#c2\r\n04_A4\r\n", kAThenCSharp,
                 395},
        FileCase{"a second line is never read, whatever it holds",
                 "10\r\n04_A4 08#c2\r\nabc04_A4\r\n", kAThenCSharp, 395},
        FileCase{"byte 26 ends the melody",
                 "10\r\n04_A4 08#c2\x1A"
                 "04_A4",
                 kAThenCSharp, 395},
        FileCase{"byte 26 after the pause ends the file",
                 "10\x1A"
                 "04_A4",
                 {},
                 0},
        FileCase{"byte 26 inside a code ends the file",
                 "0\r\n04_A\x1A"
                 "04_C1",
                 {},
                 0},
        FileCase{"a pause of 80 digits takes its line end",
                 "00000000000000000000000000000000000000000000000000000000000000000000000000000010"
                 "\r\n04_A4 08#c2",
                 kAThenCSharp, 395},
        FileCase{"the last code needs no line end", "10\r\n04_A4 08#c2", kAThenCSharp, 395},
        FileCase{"only the pause", "50\r\n", {}, 0}, FileCase{"an empty file", "", {}, 0},
        FileCase{"note values give 1000 DIV value ms",
                 "0\r\n01_A1 03_A1 16_A1 32_A1 99_A1",
                 {{110, 0, 1000},
                  {110, 1000, 1333},
                  {110, 1333, 1395},
                  {110, 1395, 1426},
                  {110, 1426, 1436}},
                 1436},
        FileCase{"natural notes", "0\r\n04_C1 04_D1 04_E1 04_F1 04_G1 04_A1 04_B1",
                 QuarterNotes({65, 73, 82, 87, 98, 110, 123}), 1750},
        FileCase{"sharp notes, any mark but _", "0\r\n04#C1 04+D1 04xF1 04#g1 04#A1",
                 QuarterNotes({69, 77, 92, 103, 116}), 1250},
        FileCase{"the multiplier scales the frequency", "0\r\n04_A2 04_A9 04_b9",
                 QuarterNotes({220, 990, 1107}), 750},
        FileCase{"rest H and multiplier 0 are silent",
                 "0\r\n02_H1 04_A0 04_A4",
                 {{440, 750, 1000}},
                 1000}));

// A code with a bad value or multiplier is skipped as five characters: of x4_A404_C1 only 04_C1 is
// left, 65 Hz. A code that is well formed but names no known note keeps the base frequency of the
// note before and applies its own multiplier, so 04#E2 after 04_A1 sounds at 110 * 2 = 220 Hz.
// With no note before it there is no base, and it is a rest of its full length.
INSTANTIATE_TEST_SUITE_P(
    BrokenCodes, MelodyFile,
    ::testing::Values(
        FileCase{"a first character not a digit skips five", "0\r\nx4_A404_C1", QuarterNotes({65}),
                 250},
        FileCase{"a second character not a digit", "0\r\n0x_A404_C1", QuarterNotes({65}), 250},
        FileCase{"a multiplier not a digit", "0\r\n04_Ax04_C1", QuarterNotes({65}), 250},
        FileCase{"the value 00", "0\r\n00_A404_C1", QuarterNotes({65}), 250},
        FileCase{"a skipped code leaves the note before", "0\r\n04_A1 0x_C1 04#E2",
                 QuarterNotes({110, 220}), 500},
        FileCase{"sharps not in the table and other letters keep the frequency",
                 "0\r\n04_A1 04#E2 04#B3 04#H4 04_Z5", QuarterNotes({110, 220, 330, 440, 550}),
                 1250},
        FileCase{"a first note without a frequency is a rest", "0\r\n04#E2 04_A1",
                 QuarterNotes({0, 110}), 500},
        FileCase{"a file that ends inside a code drops it", "0\r\n04_A404_C", QuarterNotes({440}),
                 250},
        FileCase{"a tab is skipped like a space", "0\r\n04_A4\t04_C1", QuarterNotes({440, 65}),
                 500},
        FileCase{"LF alone does not end the melody", "0\n04_A4\n04_C1\n", QuarterNotes({440, 65}),
                 500}));

// One pass takes 250 + 50 + 250 + 50 = 600 ms, the pause after the last note included.
TEST_F(Melody, EveryNoteThenThePauseForEachPass) {
  // Two notes of 250 ms, pause 50: tone, 50 ms silence, tone, 50 ms silence, per pass.
  const std::vector<Sound> pass = {{440, 0, 250}, {260, 300, 550}};
  for (std::uint16_t repeats : {0, 1, 2}) {
    SCOPED_TRACE(repeats);
    std::vector<Sound> expected;
    // Inclusive, because repeats counts the passes after the first: 2 repeats make 3 passes and
    // 1800 ms.
    for (std::uint64_t k = 0; k <= repeats; ++k) {
      for (const Sound& s : pass)
        expected.push_back({s.frequency, s.start_ms + 600 * k, s.end_ms + 600 * k});
    }
    const Played played = LoadAndPlay("50\r\n04_A4 04_C4\r\n", repeats);
    EXPECT_EQ(played.heard, expected);
    EXPECT_EQ(played.took_ms, 600u * (repeats + 1));
  }
}

// The rest takes 500 ms and its pause 30, so the tone starts at 530, ends at 780, and the last
// pause brings the total to 810.
TEST_F(Melody, RestIsSilenceThenThePause) {
  const Played played = LoadAndPlay("30\r\n02_H1 04_A4\r\n");
  EXPECT_EQ(played.heard, (std::vector<Sound>{{440, 530, 780}}));
  EXPECT_EQ(played.took_ms, 810u);
}

// A failed load leaves a melody that can still be played: PlayMelody reports success, sounds
// nothing and doesn't move the clock, even with repeats.
TEST_F(Melody, MissingFileLoadsNothingAndPlaysSilence) {
  musica::Melody melody = nullptr;
  bool status = false;
  musica::CreateMelody(melody, status);
  musica::LoadMelody("nada.mus", melody, status);
  EXPECT_FALSE(status);
  musica::PlayMelody(melody, 3, status);
  EXPECT_TRUE(status);
  EXPECT_TRUE(sim::Tones().empty());
  EXPECT_EQ(sim::NowMs(), 0u);
  musica::DestroyMelody(melody);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

TEST_F(Melody, NoneIsSilentAndLeftAlone) {
  musica::Melody melody = nullptr;
  // Starts true, so that the check below proves PlayMelody set it to false for a null melody.
  bool status = true;
  musica::PlayMelody(melody, 0, status);
  EXPECT_FALSE(status);
  musica::DestroyMelody(melody);
  EXPECT_EQ(melody, nullptr);
  EXPECT_TRUE(sim::Tones().empty());
  EXPECT_EQ(sim::NowMs(), 0u);
}

// What a melody record and one note take on the heap, read from the ledger.
struct HeapSizes {
  std::size_t record = 0;
  std::size_t note = 0;
};

// The record is what is in use after CreateMelody, and the note is what loading a file of one note
// adds to it. The sizes are measured rather than written down, so the budgets below follow any
// change to the structures.
HeapSizes MeasureHeap() {
  testing_support::WriteFile(kFile, "0\r\n04_A4");
  musica::Melody melody = nullptr;
  bool status = false;
  musica::CreateMelody(melody, status);
  HeapSizes sizes;
  sizes.record = sim::HeapBytesInUse();
  musica::LoadMelody(kFile, melody, status);
  sizes.note = sim::HeapBytesInUse() - sizes.record;
  musica::DestroyMelody(melody);
  return sizes;
}

class MelodyHeap : public Melody {
 protected:
  void SetUp() override {
    sim::Reset();
    // Measured without a budget of the test's own; the sizes stay in the fixture when
    // ResetWithBudget resets the simulator afterwards.
    sizes_ = MeasureHeap();
    // A note size of 0 would make the unsigned budget of sizes_.note - 1 wrap to a huge one.
    ASSERT_GT(sizes_.note, 0u);
  }
  void ResetWithBudget(std::size_t bytes) {
    sim::Options options;
    options.heap_budget = bytes;
    sim::Reset(options);
  }
  HeapSizes sizes_;
};

TEST_F(MelodyHeap, NoRoomLeavesTheMelodyUntouched) {
  ResetWithBudget(sizes_.note - 1);
  int elsewhere = 0;
  // A recognisable value that is not null and is only compared, never followed: a CreateMelody
  // that fails must leave the caller's pointer as it was.
  auto* const untouched = reinterpret_cast<musica::Melody>(&elsewhere);
  musica::Melody melody = untouched;
  bool status = true;
  musica::CreateMelody(melody, status);
  EXPECT_FALSE(status);
  EXPECT_EQ(melody, untouched);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

TEST_F(MelodyHeap, NoRoomBeforeTheFirstNoteReadsNothing) {
  // Room for the record but one byte short of the first note. Loading still reports success, with
  // an empty melody.
  ResetWithBudget(sizes_.record + sizes_.note - 1);
  const Played played = LoadAndPlay("10\r\n04_A4 04_C4\r\n");
  EXPECT_TRUE(played.loaded);
  EXPECT_TRUE(played.heard.empty());
}

TEST_F(MelodyHeap, RunningOutMidFileKeepsTheNotesSoFar) {
  // Exactly two notes fit, so the first two of the four codes are kept and played, and the load
  // still counts as good.
  ResetWithBudget(sizes_.record + 2 * sizes_.note);
  const Played played = LoadAndPlay("0\r\n04_A4 04_C4 04_A1 04_C1\r\n");
  EXPECT_TRUE(played.loaded);
  EXPECT_EQ(played.heard, QuarterNotes({440, 260}));
}

}  // namespace
