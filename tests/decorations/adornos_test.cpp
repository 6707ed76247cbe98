// adornos_test.cpp -- pictures, numbers in digit images, the hit chirp and tunes
#include "decorations/adornos.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "tests/images/screen_check.h"
#include "tests/support/tempdir.h"

namespace {

using screen_check::Area;

// Exercises adornos on the simulated screen, speaker and heap, using small picture, digit and tune
// files written under relative names. The fixture resets the simulator, paints the screen in one
// colour and writes ten flat digit images, so a drawn digit can be told by its colour alone.
// Drawing tests then compare the screen with a list of coloured areas, while sound tests compare
// the recorded tones and the clock. The background, 15, lies outside 0 to 9, so an untouched cell
// differs from any digit.
constexpr std::uint8_t kBackground = 15;  // digit d is drawn in colour d

// Indexed by the digit itself, so the order must stay from zero to nine.
constexpr std::array<const char*, 10> kDigitFiles = {
    "cero.raw",  "uno.raw",  "dos.raw",   "tres.raw", "cuatro.raw",
    "cinco.raw", "seis.raw", "siete.raw", "ocho.raw", "nueve.raw"};

void WriteDigit(int digit, std::uint8_t colour) {
  // One byte per pixel, 576 in all. The digit must be 0 to 9, as the index is not checked.
  testing_support::WriteFile(kDigitFiles[static_cast<std::size_t>(digit)],
                             std::vector<std::uint8_t>(24 * 24, colour));
}

// The cells of five digits from (x, y); a blank in digits is a cell left as it was.
std::vector<Area> NumberCells(const std::string& digits, int x, int y) {
  std::vector<Area> cells;
  for (int k = 0; k < 5; ++k) {
    const char d = digits[static_cast<std::size_t>(k)];
    if (d == ' ') continue;
    // Cells are 24 pixels apart with inclusive corners. "6  3 " at (490, 454) gives two: columns
    // 490 to 513 in colour 6 and 562 to 585 in colour 3, both over rows 454 to 477.
    cells.push_back({x + 24 * k, y, x + 24 * k + 23, y + 23, static_cast<std::uint8_t>(d - '0')});
  }
  return cells;
}

class Decorations : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    screen_check::PaintScreen(kBackground);
    for (int digit = 0; digit < 10; ++digit) WriteDigit(digit, static_cast<std::uint8_t>(digit));
  }
  // Checked after each test, so the missing-file and no-heap cases must not leave a file open
  // either.
  void TearDown() override { EXPECT_EQ(sim::OpenFiles(), 0u); }
  testing_support::TempDir dir_;
};

TEST_F(Decorations, PictureFillsTheScreenFromTheCorner) {
  testing_support::WriteFile("menu.rle", std::vector<std::uint8_t>{0x3E});
  EXPECT_TRUE(adornos::ShowPicture("menu.rle"));
  EXPECT_TRUE(screen_check::ScreenShows({screen_check::Row(0, 0, 3, 14)}, kBackground));
}

TEST_F(Decorations, MissingPictureGivesFalseAndDrawsNothing) {
  EXPECT_FALSE(adornos::ShowPicture("fin.rle"));
  EXPECT_TRUE(screen_check::ScreenShows({}, kBackground));
}

struct NumberCase {
  std::uint16_t value;
  std::uint16_t x;
  std::uint16_t y;
  const char* digits;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << c.value << " at (" << c.x << ", " << c.y << ")";
}

class Number : public Decorations, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(Number, IsFiveDigitImagesEdgeToEdge) {
  const NumberCase& c = GetParam();
  EXPECT_TRUE(adornos::ShowNumber(c.value, c.x, c.y));
  EXPECT_TRUE(screen_check::ScreenShows(NumberCells(c.digits, c.x, c.y), kBackground));
}

// The blanks must number five because NumberCells reads five characters. In 16 bits the second
// digit of the last case would start at 65530 + 24 = 65554, which wraps to 18 and would show on
// the screen.
INSTANTIATE_TEST_SUITE_P(Values, Number,
                         ::testing::Values(NumberCase{0, 185, 454, "00000"},
                                           NumberCase{7, 185, 454, "00007"},
                                           NumberCase{42, 0, 0, "00042"},
                                           NumberCase{65535, 490, 454, "65535"},
                                           // past the right edge nothing wraps back
                                           NumberCase{12345, 65530, 100, "     "}));

// The fifth cell starts at 185 + 4 * 24 = 281 and ends at 304. Column 280 still belongs to the
// fourth digit, a 0.
TEST_F(Decorations, LastDigitOfSevenStartsAtX281) {
  adornos::ShowNumber(7, 185, 454);
  EXPECT_EQ(sim::Pixel(280, 454), 0);
  EXPECT_EQ(sim::Pixel(281, 454), 7);
  EXPECT_EQ(sim::Pixel(304, 477), 7);
  EXPECT_EQ(sim::Pixel(305, 454), kBackground);
}

TEST_F(Decorations, MissingDigitImageLeavesItsCell) {
  // File names now resolve in this directory, which hides the fixture's ten images. The digits 5
  // find no file, yet the call still returns true.
  testing_support::TempDir elsewhere;  // only some digits here
  WriteDigit(6, 6);
  WriteDigit(3, 3);
  EXPECT_TRUE(adornos::ShowNumber(65535, 490, 454));
  EXPECT_TRUE(screen_check::ScreenShows(NumberCells("6  3 ", 490, 454), kBackground));
}

TEST_F(Decorations, DigitImagesAreReadAgainEveryTime) {
  adornos::ShowNumber(7, 185, 454);
  // Same file name, new colour: an image kept from the first call would still show 7 at column
  // 281.
  WriteDigit(7, 12);
  adornos::ShowNumber(7, 185, 454);
  EXPECT_EQ(sim::Pixel(281, 454), 12);
}

TEST_F(Decorations, HitSoundIsFiveBeepsBackToBack) {
  const std::uint64_t start = sim::NowUs();
  adornos::PlayHitSound();
  const std::vector<sim::Tone>& tones = sim::Tones();
  const std::array<std::uint16_t, 5> chirp = {440, 540, 640, 540, 440};
  // Stops here on a wrong count, since the loop indexes tones by the chirp's length.
  ASSERT_EQ(tones.size(), chirp.size());
  for (std::size_t i = 0; i < chirp.size(); ++i) {
    EXPECT_EQ(tones[i].frequency, chirp[i]);
    EXPECT_EQ(tones[i].start_us, start + 1000 * i);
    EXPECT_EQ(tones[i].end_us, tones[i].start_us + 1000);
  }
  EXPECT_EQ(sim::NowUs(), start + 5000);
}

TEST_F(Decorations, TunePlaysOnceAndOnceMorePerRepeat) {
  testing_support::WriteFile("muerto.mus", "20\r\n04_A4 08_E2\r\n");
  for (std::uint16_t repeats : {0, 1}) {
    SCOPED_TRACE(repeats);
    const std::uint64_t start = sim::NowMs();
    // The simulator is not reset between rounds, so tones and time are measured as differences: 2
    // tones and 415 ms without a repeat, 4 tones and 830 ms with one.
    const std::size_t before = sim::Tones().size();
    EXPECT_TRUE(adornos::PlayTune("muerto.mus", repeats));
    EXPECT_EQ(sim::Tones().size() - before, 2u * (repeats + 1));
    EXPECT_EQ(sim::NowMs() - start, 415u * (repeats + 1));
    EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  }
}

TEST_F(Decorations, MissingTuneIsSilentAndTrue) {
  EXPECT_TRUE(adornos::PlayTune("barbq.mus", 0));
  EXPECT_TRUE(sim::Tones().empty());
  EXPECT_EQ(sim::NowMs(), 0u);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

TEST_F(Decorations, TuneWithoutHeapRoomIsFalseAndSilent) {
  sim::Options options;
  options.heap_budget = 0;
  sim::Reset(options);
  // The tune has to exist: a missing one returns true, so only a present file shows that false
  // comes from the lack of heap.
  testing_support::WriteFile("starwars.mus", "20\r\n04_A4\r\n");
  EXPECT_FALSE(adornos::PlayTune("starwars.mus", 0));
  EXPECT_TRUE(sim::Tones().empty());
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

}  // namespace
