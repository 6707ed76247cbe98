// bad_files_test.cpp -- damaged and hostile data files: every reader returns, and makes of them
// what it defines
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "decorations/adornos.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "records/records.h"
#include "tests/images/screen_check.h"
#include "tests/records/records_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::string_literals;
using records_testing::Entry;
using testing_support::WriteFile;

constexpr std::size_t kMegabyte = 1 << 20;
constexpr std::uint8_t kBackground = 5;

// Bytes 0x80..0xFF in a scrambled order: never a digit, blank, line end, NUL or byte 26.
std::string HighGarbage(std::size_t size, std::uint32_t seed = 1) {
  // The generator multiplies and adds in unsigned 32 bits, where overflow just wraps, so a seed
  // gives the same bytes on every run. Seed 1 steps to 1103527590; shifted right by 16 that is
  // 16838, its low seven bits are 0x46, and the first byte comes out as 0xC6.
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<char>(0x80 | (seed >> 16 & 0x7F));
  }
  return bytes;
}

std::string Repeated(std::string_view text, std::size_t times) {
  std::string repeated;
  repeated.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The reader runs as the game would run it: it must return, neither ending the program nor
// waiting past the simulator's time limit.
void RunReader(const std::function<void()>& reader) {
  const sim::RunResult result = sim::Run([&] {
    reader();
    return 0;
  });
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
  // RunReader call still run.
  ASSERT_EQ(result.end, sim::End::kReturned) << result.message;
}

class BadFiles : public ::testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
  void TearDown() override {
    // Tables that a test makes have to be destroyed in its body, since this runs after it and
    // counts whatever is still held.
    EXPECT_EQ(sim::HeapBytesInUse(), 0u);
    EXPECT_EQ(sim::OpenFiles(), 0u);
  }
  testing_support::TempDir dir_;
};

// records.txt ---------------------------------------------------------------------

constexpr const char* kRecordsFile = "records.txt";

// One file and the table it should give when loaded over ten placeholders: `above`, then the
// placeholders, then `below`.
struct RecordsCase {
  const char* what;
  std::string file;
  std::vector<Entry> above;  // the entries that land above the ten placeholders
  std::vector<Entry> below = {};
};

// Lines of garbage names under the scores 1..count, and the entries the ten best give: the
// first 50 bytes of each name, highest score first.
RecordsCase GarbageNames(std::uint16_t count) {
  RecordsCase garbage{"lines with names of binary garbage", "", {}};
  for (std::uint16_t score = 1; score <= count; ++score) {
    const std::string name = HighGarbage(80, score);
    garbage.file += std::to_string(score) + " " + name + "\r\n";
    // Scores rise from 1, so inserting at the front leaves the highest first.
    garbage.above.insert(garbage.above.begin(), {score, name.substr(0, records::NameLength)});
  }
  // With 100 lines this keeps scores 100 down to 91. The minimum stops resize from adding empty
  // entries when count is under ten.
  garbage.above.resize(std::min<std::size_t>(count, records::Places));
  return garbage;
}

std::vector<Entry> Load(records::RecordTable& table) {
  RunReader([&] {
    // Starts false, so the check below passes only if LoadRecords sets it.
    bool status = false;
    records::LoadRecords(kRecordsFile, table, status);
    EXPECT_TRUE(status);
  });
  return records_testing::Entries(table);
}

// What the game writes at exit, loaded into an empty table.
std::vector<Entry> SavedAndLoadedBack(records::RecordTable& table) {
  bool status = false;
  // The damaged file is still in place here. The status goes unchecked because reading the file
  // back is the real test of the save.
  records::SaveRecords(kRecordsFile, table, status);
  records::RecordTable reread = nullptr;
  std::vector<Entry> entries = Load(reread);
  // The entries are already copied out, and the table must go before the fixture checks the heap.
  records_testing::Destroy(reread);
  return entries;
}

TEST_F(BadFiles, RecordsFileLoadsAsDefinedAndSavesTenLinesThatReadBack) {
  const std::string a(kMegabyte, 'a');
  // Scores keep their low 16 bits, so 99999 becomes 99999 - 65536 = 34463, and the minus of -5 is
  // passed over. Garbage stuck to a score is dropped and gives an empty name. A NUL ends only the
  // name, and the next line still loads, whereas byte 26 ends the whole file. The s suffix on the
  // NUL case keeps the text after the NUL, which a plain literal would lose on becoming a string.
  const RecordsCase cases[] = {
      {"binary garbage after a score, without a blank or a line end",
       "12" + HighGarbage(4096),
       {{12, ""}}},
      GarbageNames(100),
      {"a NUL ends a name", "5 Ana\0Luis\r\n3 Bo\r\n"s, {{5, "Ana"}, {3, "Bo"}}},
      {"a line of 1 MB", "300 " + a + "\r\n5 Bo\r\n", {{300, a.substr(0, 50)}, {5, "Bo"}}},
      {"a score of 1 MB of leading zeros",
       std::string(kMegabyte, '0') + "12345 Ana\r\n",
       {{12345, "Ana"}}},
      {"1 MB without a line end", "300 " + a, {{300, a.substr(0, 50)}}},
      {"byte 26 inside a name ends the file",
       "300 Ana\r\n120 Lu\x1Ais\r\n50 Bo\r\n",
       {{300, "Ana"}, {120, "Lu"}}},
      {"scores of 99999 and -5", "99999 Max\r\n-5 Min\r\n", {{34463, "Max"}, {5, "Min"}}},
      {"names of 200 characters keep 50",
       "300 " + std::string(200, 'n') + "\r\n200 " + std::string(200, 'm') + "\r\n",
       {{300, std::string(50, 'n')}, {200, std::string(50, 'm')}}},
      {"a long name with score 0 goes below the placeholders",
       "0 " + std::string(200, 'c') + "\r\n",
       {},
       {{0, std::string(50, 'c')}}},
      {"1 MB of blanks and line ends", Repeated("\r\n \t", kMegabyte / 4), {}},
  };
  for (const RecordsCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(kRecordsFile, c.file);
    records::RecordTable table = records_testing::MakeTable(true);
    std::vector<Entry> expected = c.above;
    // The placeholders go between the two lists: "5 Ana" and "3 Bo" make twelve entries in all,
    // while a score of 0 comes after all ten placeholders.
    for (const Entry& entry : records_testing::Placeholders(records::Places)) {
      expected.push_back(entry);
    }
    expected.insert(expected.end(), c.below.begin(), c.below.end());
    EXPECT_EQ(Load(table), expected);
    // A save writes only the first ten. Two entries above leave room for eight placeholders, and
    // an entry below them is lost. The list has at least ten entries by now, so this never pads
    // it.
    expected.resize(records::Places);
    EXPECT_EQ(SavedAndLoadedBack(table), expected);
    records_testing::Destroy(table);
  }
}

// Melodies ------------------------------------------------------------------------

struct Heard {
  std::uint16_t frequency;
  std::uint64_t ms;
  // EXPECT_EQ needs this to compare whole vectors of tones.
  bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out) {
  *out << heard.frequency << " Hz for " << heard.ms << " ms";
}

struct MelodyCase {
  const char* what;
  std::string file;
  std::vector<Heard> heard;  // every tone, rests included
  // Simulated time for the whole call. It can exceed the sum of the tones, because the pause
  // passes on the clock without being a tone.
  std::uint64_t took_ms;
};

TEST_F(BadFiles, MelodyPlaysTheCodesItCanReadAndSkipsTheRest) {
  // The number before the codes is the pause in milliseconds. A code takes five characters: 04_C1
  // is 65 Hz for 250 ms and 99_H1 a rest of 10 ms, which fits 1000 divided by the value, rounded
  // down. A bad code is passed over whole, so in 00_A404_C1 reading resumes at 04_C1. The 1 MB
  // line holds 1048576 / 5 = 209715 codes.
  const MelodyCase cases[] = {
      {"the value 00 is skipped with its five characters", "0\r\n00_A404_C1", {{65, 250}}, 250},
      {"letters for the value", "0\r\nAB_A4 04_C1", {{65, 250}}, 250},
      {"a letter for the multiplier", "0\r\n04_AX04_C1", {{65, 250}}, 250},
      {"a code cut short by the end of the file is dropped", "0\r\n04_C1 04_A", {{65, 250}}, 250},
      {"binary garbage without a digit plays nothing", "0\r\n" + HighGarbage(4096), {}, 0},
      {"garbage for the pause counts as 0", HighGarbage(3) + " 04_C1", {{65, 250}}, 250},
      {"a pause of 99999 is 34463 ms", "99999 04_C1", {{65, 250}}, 250 + 34463},
      {"a line of 1 MB plays every note", "0 " + Repeated("99_H1", kMegabyte / 5),
       std::vector<Heard>(kMegabyte / 5, {0, 10}), kMegabyte / 5 * 10},
  };
  for (const MelodyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own list of tones, because the loop below takes every tone the simulator
    // holds.
    sim::Reset();
    WriteFile("muerto.mus", c.file);
    const std::uint64_t start_ms = sim::NowMs();
    RunReader([] { EXPECT_TRUE(adornos::PlayTune("muerto.mus", 0)); });
    std::vector<Heard> heard;
    for (const sim::Tone& tone : sim::Tones()) {
      heard.push_back({tone.frequency, (tone.end_us - tone.start_us) / 1000});
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(sim::NowMs() - start_ms, c.took_ms);
  }
}

// Pictures and digit images -----------------------------------------------------------

::testing::AssertionResult ScreenIs(const std::function<std::uint8_t(int x, int y)>& expected) {
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      // Stops at the first wrong pixel. The int braces in the message make the colours print as
      // numbers, not as characters.
      if (sim::Pixel(x, y) == expected(x, y)) continue;
      return ::testing::AssertionFailure()
             << "(" << x << ", " << y << ") is " << int{sim::Pixel(x, y)} << ", not "
             << int{expected(x, y)};
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(BadFiles, PictureOfTenMegabytesIsReadToItsEndAndShowsItsFirst480Rows) {
  // 0xF3 is a run of 16 pixels in colour 3, so 19200 of them fill the screen exactly. The 0xFC
  // runs after them are colour 12 and would show up if rows past the last one landed on the
  // screen.
  constexpr std::size_t kScreenRuns = 640 * 480 / 16;
  WriteFile("fondo.rle",
            std::string(kScreenRuns, '\xF3') + std::string(10 * kMegabyte - kScreenRuns, '\xFC'));
  screen_check::PaintScreen(kBackground);
  RunReader([] { EXPECT_TRUE(adornos::ShowPicture("fondo.rle")); });
  EXPECT_TRUE(ScreenIs([](int, int) { return std::uint8_t{3}; }));
}

struct DigitCase {
  const char* what;
  std::string file;
};

// Every byte read is a pixel in its low four bits; pixels without a byte keep what was there.
std::uint8_t DigitPixel(const std::string& file, int x, int y) {
  constexpr int kLeft = 100;
  constexpr int kTop = 50;
  // The number is drawn as five digits of 24 by 24 side by side, covering x 100 to 219 and y 50 to
  // 73. Leaving early outside that box keeps the subtractions below from going negative.
  if (x < kLeft || x >= kLeft + 5 * 24 || y < kTop || y >= kTop + 24) return kBackground;
  // All five digits are the same image, so the column repeats every 24 pixels: (130, 52) is row 2,
  // column 6, byte 54. The highest index is 575, so the bytes after it in a longer file are never
  // expected on the screen.
  const auto byte = static_cast<std::size_t>((y - kTop) * 24 + (x - kLeft) % 24);
  return byte < file.size() ? static_cast<std::uint8_t>(file[byte] & 15) : kBackground;
}

std::string EveryByteValue(std::size_t size) {
  std::string bytes(size, '\0');
  // 37 is odd, so any 256 bytes in a row hold every value once. Bytes 24 apart differ by 120
  // modulo 256, so neighbouring image rows differ in colour and a shifted row shows.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 37 % 256);
  return bytes;
}

TEST_F(BadFiles, DigitImageOfTheWrongSizeOrColoursDrawsTheBytesItHas) {
  const DigitCase cases[] = {
      {"a short file: 100 of 576 bytes", std::string(100, '\x0E')},
      {"an empty file", ""},
      {"a long file: only the first 576 bytes count", EveryByteValue(1000)},
      {"bytes past colour 15", EveryByteValue(576)},
  };
  for (const DigitCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("cero.raw", c.file);
    // Painted again for each case, or pixels the file has no bytes for would keep the digits of
    // the case before. With 100 bytes, four rows and four pixels of the fifth are drawn.
    screen_check::PaintScreen(kBackground);
    RunReader([] { EXPECT_TRUE(adornos::ShowNumber(0, 100, 50)); });
    EXPECT_TRUE(ScreenIs([&](int x, int y) { return DigitPixel(c.file, x, y); }));
  }
}

}  // namespace
