// fichgraf_test.cpp -- .rle pictures and .raw images as they land on the screen
#include "images/fichgraf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "platform/sim/sim.h"
#include "tests/images/screen_check.h"
#include "tests/support/tempdir.h"

namespace {

using screen_check::Area;
using screen_check::Row;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kBackground = 5;  // no fixture draws in this colour

Bytes Repeat(std::uint8_t byte, std::size_t count) {
  // Parentheses matter: with braces this would be a list of two bytes, the count and the value.
  return Bytes(count, byte);
}

// Lets a fixture mix long runs with single bytes written out in braces.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

class ImageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the painting, so that the background lands on the fresh simulator.
    sim::Reset();
    screen_check::PaintScreen(kBackground);
  }
  // Holds for the missing files too: a reader must close what it opened on every path.
  void TearDown() override { EXPECT_EQ(sim::OpenFiles(), 0u); }
  testing_support::TempDir dir_;
};

TEST_F(ImageFile, MissingFileGivesFalseAndDrawsNothing) {
  bool status = true;
  fichgraf::ShowRlePicture("nada.rle", 0, 0, status);
  EXPECT_FALSE(status);
  // Set back to true, so that the false checked next can only come from the second reader.
  status = true;
  fichgraf::ShowRawImage(24, 24, 0, 0, "nada.raw", status);
  EXPECT_FALSE(status);
  EXPECT_TRUE(screen_check::ScreenShows({}, kBackground));
}

struct RleCase {
  const char* what;
  // Each byte is a run: the high four bits plus one give its length, the low four its colour. 0x3E
  // is 3 + 1 = 4 pixels of colour 14, and 0x0C a single pixel of colour 12.
  Bytes file;
  std::uint16_t x;
  std::uint16_t y;
  // What should be visible, with both ends included. A Row gives y, first x, last x and colour; an
  // Area gives left, top, right, bottom and colour. The rest of the screen must still be
  // background.
  std::vector<Area> drawn;
};

// GoogleTest calls this to show the parameter, so a failure names its case instead of dumping the
// file's bytes.
void PrintTo(const RleCase& c, std::ostream* out) {
  *out << c.what;
}

class RlePicture : public ImageFile, public ::testing::WithParamInterface<RleCase> {};

TEST_P(RlePicture, DrawsItsRunsRowByRow) {
  const RleCase& c = GetParam();
  testing_support::WriteFile("dibujo.rle", c.file);
  bool status = false;
  fichgraf::ShowRlePicture("dibujo.rle", c.x, c.y, status);
  EXPECT_TRUE(status);
  EXPECT_TRUE(screen_check::ScreenShows(c.drawn, kBackground));
}

// Runs go on across row ends: 20 black runs cover 320 pixels, and 21 blue ones the other 320 and
// 16 of row 1. A row ends after 640 picture pixels, not at the screen's edge. From x 100, the 40
// runs show only 540 pixels, and the next byte lands at x 100 of the row below. The corner at
// 65000 also checks for wrapping: column 536 of the picture would be at 65536, which in 16 bits is
// 0, back on the screen.
INSTANTIATE_TEST_SUITE_P(
    Files, RlePicture,
    ::testing::Values(
        RleCase{"the byte 0x3E is four yellow pixels", {0x3E}, 10, 20, {Row(20, 10, 13, 14)}},
        RleCase{"black runs then blue ones fill row 0 and go on in row 1",
                Join({Repeat(0xF0, 20), Repeat(0xF1, 21)}),
                0,
                0,
                {Row(0, 0, 319, 0), Row(0, 320, 639, 1), Row(1, 0, 15, 1)}},
        RleCase{"a run of 8 from column 636 wraps to the next row",
                Join({Repeat(0xF0, 39), {0xB0, 0x7E}}),
                0,
                0,
                {Row(0, 0, 635, 0), Row(0, 636, 639, 14), Row(1, 0, 3, 14)}},
        RleCase{"rows are 640 wide wherever the picture starts",
                Join({Repeat(0xFE, 40), {0x0C}}),
                100,
                7,
                {Row(7, 100, 639, 14), Row(8, 100, 100, 12)}},
        RleCase{"rows below the screen are not shown",
                Repeat(0xF9, 120),
                0,
                478,
                {Row(478, 0, 639, 9), Row(479, 0, 639, 9)}},
        RleCase{"a corner far past the right edge shows nothing", Repeat(0xFE, 80), 65000, 0, {}},
        RleCase{"an empty file shows nothing", {}, 0, 0, {}}));

struct RawCase {
  const char* what;
  Bytes file;
  // Width and height come from the caller. The file is pixels from its first byte, with nothing in
  // it to give its size.
  std::uint16_t width;
  std::uint16_t height;
  std::vector<Area> drawn;  // the image's corner is at (100, 50)
};

void PrintTo(const RawCase& c, std::ostream* out) {
  *out << c.what;
}

class RawImage : public ImageFile, public ::testing::WithParamInterface<RawCase> {};

TEST_P(RawImage, DrawsOneBytePerPixel) {
  const RawCase& c = GetParam();
  testing_support::WriteFile("digito.raw", c.file);
  // False beforehand, so the reader itself must report success, even for the file that is too
  // short.
  bool status = false;
  fichgraf::ShowRawImage(c.width, c.height, 100, 50, "digito.raw", status);
  EXPECT_TRUE(status);
  EXPECT_TRUE(screen_check::ScreenShows(c.drawn, kBackground));
}

// The short file has 30 bytes: 24 fill the first row and 6 reach x 105 of the second. In the
// 700-wide case, row 0 takes bytes 0 to 639 and shows the 540 that fit from x 100. Row 1 starts at
// byte 640, so its 60 bytes of 6 cover x 100 to 159 and the 7s follow from 160. Had row 0 taken
// 700 bytes, no 6 would appear.
INSTANTIATE_TEST_SUITE_P(
    Files, RawImage,
    ::testing::Values(RawCase{"576 bytes of 14 are a yellow square",
                              Repeat(14, 576),
                              24,
                              24,
                              {Area{100, 50, 123, 73, 14}}},
                      RawCase{"24 black bytes then white are a black top row",
                              Join({Repeat(0, 24), Repeat(15, 552)}),
                              24,
                              24,
                              {Row(50, 100, 123, 0), Area{100, 51, 123, 73, 15}}},
                      RawCase{"pixels go left to right, rows top down",
                              {1, 2, 3, 4, 6, 7},
                              3,
                              2,
                              {Row(50, 100, 100, 1), Row(50, 101, 101, 2), Row(50, 102, 102, 3),
                               Row(51, 100, 100, 4), Row(51, 101, 101, 6), Row(51, 102, 102, 7)}},
                      RawCase{"a short file leaves the pixels it has no bytes for",
                              Join({Repeat(14, 24), Repeat(2, 6)}),
                              24,
                              24,
                              {Row(50, 100, 123, 14), Row(51, 100, 105, 2)}},
                      RawCase{"an image across the right edge is cut there",
                              Repeat(3, 600 * 2),
                              600,
                              2,
                              {Area{100, 50, 639, 51, 3}}},
                      // A row takes at most 640 bytes of the file: the next row goes on
                      // right after them, and nothing is written past the row buffer.
                      RawCase{"a row wider than 640 takes 640 bytes of the file",
                              Join({Repeat(5, 640), Repeat(6, 60), Repeat(7, 640)}),
                              700,
                              2,
                              {Row(50, 100, 639, 5), Row(51, 100, 159, 6), Row(51, 160, 639, 7)}}));

}  // namespace
