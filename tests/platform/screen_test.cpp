// screen_test.cpp -- the graphics screen: modes, pixels, lines and text
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/core.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "tests/support/tempdir.h"

namespace {

// Draws through the platform calls and reads the result back as single pixels, text cells or a
// count of lit pixels. Each test starts in a freshly set graphics mode, so whatever is lit was
// drawn by the test itself. Lines reuses the same fixture with end points as its parameter. When a
// test has failed, TearDown saves the screen as a picture before the next reset wipes it.
class Screen : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    // A fatal failure in SetUp makes googletest skip the test body, so nothing is drawn without a
    // graphics mode.
    ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  }

  void TearDown() override {
    if (HasFailure()) sim::WritePng(testing_support::ArtifactPath(ArtifactName()));
  }

  // For the test VideoModes this gives "platform-Screen-VideoModes.png", so pictures of different
  // tests don't overwrite each other.
  static std::string ArtifactName() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string("platform-") + info->test_suite_name() + "-" + info->name() + ".png";
  }

  // Any colour but 0 counts as lit; pixels drawn in black can't be told from empty ones.
  static int LitPixels() {
    const auto pixels = platform::core::Framebuffer();
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](auto p) { return p; }));
  }
};

TEST_F(Screen, VideoModes) {
  EXPECT_TRUE(sim::GraphicsMode());
  platform::PlotPixel(5, 5, 14);
  // Setting the mode that is already on must clear the screen too.
  EXPECT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  EXPECT_EQ(sim::Pixel(5, 5), 0) << "a new graphics mode starts cleared";

  EXPECT_TRUE(platform::SetVideoMode(platform::kStartupMode));
  EXPECT_FALSE(sim::GraphicsMode());
  EXPECT_FALSE(platform::SetVideoMode(0x13));

  sim::Reset({.graphics_available = false});
  EXPECT_FALSE(platform::SetVideoMode(platform::kGraphicsMode));
  EXPECT_FALSE(sim::GraphicsMode());
}

TEST_F(Screen, PixelsOutsideTheScreenAreIgnoredAndColoursMasked) {
  platform::PlotPixel(640, 0, 15);
  platform::PlotPixel(0, 480, 15);
  platform::PlotPixel(65535, 65535, 15);
  EXPECT_EQ(LitPixels(), 0);
  // The last pixel of the screen. 0x1C is 16 + 12, and the low four bits that are kept give colour
  // 12.
  platform::PlotPixel(639, 479, 0x1C);
  EXPECT_EQ(sim::Pixel(639, 479), 12);
  EXPECT_EQ(LitPixels(), 1);
}

TEST_F(Screen, EveryDrawingChangesTheGeneration) {
  std::uint64_t generation = platform::core::ScreenGeneration();
  // Stores the value it has just compared, so each call answers for the one drawing since the call
  // before.
  const auto changed = [&generation] {
    const bool different = platform::core::ScreenGeneration() != generation;
    generation = platform::core::ScreenGeneration();
    return different;
  };
  platform::PlotPixel(1, 1, 1);
  EXPECT_TRUE(changed());
  platform::DrawLine(0, 0, 9, 9, 2);
  EXPECT_TRUE(changed());
  platform::WriteText("a");
  EXPECT_TRUE(changed());
  platform::ClearScreen();
  EXPECT_TRUE(changed());
  platform::ConsoleWrite("b");
  EXPECT_TRUE(changed());
  platform::SetVideoMode(platform::kStartupMode);
  EXPECT_TRUE(changed());
}

struct LineCase {
  std::uint16_t x1, y1, x2, y2;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
}

class Lines : public Screen, public testing::WithParamInterface<LineCase> {};

// Both end points, one pixel per step of the longer axis, each near the true line.
TEST_P(Lines, CoverBothEndPointsAndStayOnTheLine) {
  const LineCase& c = GetParam();
  platform::DrawLine(c.x1, c.y1, c.x2, c.y2, 10);
  EXPECT_EQ(sim::Pixel(c.x1, c.y1), 10);
  EXPECT_EQ(sim::Pixel(c.x2, c.y2), 10);
  const int dx = c.x2 - c.x1;
  const int dy = c.y2 - c.y1;
  // From (100, 100) to (103, 311) the longer axis has 211 steps, so 212 pixels. A gap or a doubled
  // step changes the count.
  EXPECT_EQ(LitPixels(), std::max(std::abs(dx), std::abs(dy)) + 1);
  const double length = std::hypot(dx, dy);
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      // The single-point line has length 0 and would divide by zero below; the count above already
      // covers it.
      if (sim::Pixel(x, y) == 0 || length == 0) continue;
      // Cross product of the line's direction and the vector to the pixel, divided by the length:
      // the distance at right angles to the line. Rounding to the nearest pixel is off by at most
      // 0.5, so 0.75 leaves some slack.
      const double distance = std::abs(dy * (x - c.x1) - dx * (y - c.y1)) / length;
      EXPECT_LE(distance, 0.75) << "pixel " << x << "," << y;
    }
  }
}

// A single point, level and upright lines, both diagonals' directions, and shallow and steep
// slopes, some drawn leftwards or upwards.
INSTANTIATE_TEST_SUITE_P(Slopes, Lines,
                         testing::Values(LineCase{10, 10, 10, 10}, LineCase{10, 20, 200, 20},
                                         LineCase{200, 20, 10, 20}, LineCase{30, 5, 30, 400},
                                         LineCase{0, 0, 479, 479}, LineCase{600, 10, 100, 60},
                                         LineCase{5, 470, 50, 7}, LineCase{639, 479, 0, 0},
                                         LineCase{100, 100, 103, 311}));

TEST_F(Screen, ALineLeavingTheScreenIsClipped) {
  // Columns 630 to 639 are on the screen, ten pixels; 640 to 700 are dropped.
  platform::DrawLine(630, 10, 700, 10, 9);
  EXPECT_EQ(LitPixels(), 10);
  EXPECT_EQ(sim::Pixel(639, 10), 9);
  EXPECT_EQ(sim::Pixel(0, 11), 0) << "nothing wraps onto the next row";
}

TEST_F(Screen, TextIsDrawnInItsColourOnBlackCells) {
  platform::DrawLine(0, 0, 7, 15, 4);  // something under the first cell
  EXPECT_EQ(platform::SetTextColour(14), 7) << "light grey at start";
  // The explicit length carries the NUL and the xyz into WriteText; a plain literal would already
  // end at the NUL.
  platform::WriteText(std::string_view("Hola\0xyz", 8));
  EXPECT_TRUE(sim::TextAt(1, 1, "Hola", 14));
  EXPECT_TRUE(sim::TextCellIs(1, 5, ' ', 0)) << "the text stops at the NUL";
  EXPECT_FALSE(sim::TextCellIs(1, 1, 'H', 15));
  // SetTextColour returns the colour it replaces. 0x1B is 16 + 11, so the x is drawn in 11.
  EXPECT_EQ(platform::SetTextColour(0x1B), 14);
  platform::WriteText("x");
  EXPECT_TRUE(sim::TextCellIs(1, 5, 'x', 11)) << "the colour is masked";
}

TEST_F(Screen, CarriageReturnAndLineFeedMoveTheCursor) {
  platform::SetTextCursor(3, 10);
  // The carriage return goes to column 1 and the C moves on to column 2. The line feed goes down a
  // row and keeps the column, so the D lands at row 4, column 2.
  platform::WriteText("AB\rC\nD");
  EXPECT_TRUE(sim::TextAt(3, 1, "C", 7));
  EXPECT_TRUE(sim::TextAt(3, 10, "AB", 7));
  EXPECT_TRUE(sim::TextCellIs(4, 2, 'D', 7));
}

TEST_F(Screen, TextWrapsPastTheLastColumn) {
  platform::SetTextCursor(2, 79);
  // Rows have 80 columns: x and y fill 79 and 80, and z starts the next row.
  platform::WriteText("xyz");
  EXPECT_TRUE(sim::TextAt(2, 79, "xy", 7));
  EXPECT_TRUE(sim::TextCellIs(3, 1, 'z', 7));
}

TEST_F(Screen, ALineFeedOnTheBottomRowScrollsTheWholeScreenUpOneRow) {
  platform::PlotPixel(100, 5, 3);  // in the top row of cells: scrolled away
  platform::SetTextCursor(29, 1);
  // "bottom" is written on row 30, the last one. The line feed after it moves everything up a row
  // and keeps the column, so the X stands at row 30, column 7.
  platform::WriteText("top\r\nbottom\nX");
  EXPECT_TRUE(sim::TextAt(28, 1, "top", 7));
  EXPECT_TRUE(sim::TextAt(29, 1, "bottom", 7));
  EXPECT_TRUE(sim::TextCellIs(30, 7, 'X', 7));
  EXPECT_TRUE(sim::TextAt(30, 1, "      ", 0)) << "the new bottom row is black";
  EXPECT_EQ(sim::Pixel(100, 5), 0);
}

TEST_F(Screen, ClearScreenBlanksAndHomesTheCursor) {
  platform::SetTextCursor(10, 10);
  platform::WriteText("abc");
  platform::ClearScreen();
  EXPECT_EQ(LitPixels(), 0);
  platform::WriteText("Z");
  EXPECT_TRUE(sim::TextCellIs(1, 1, 'Z', 7));
}

TEST_F(Screen, WritePngOfBothModes) {
  testing_support::TempDir folder;
  platform::WriteText("PNG");
  ASSERT_TRUE(sim::WritePng("graphics.png"));
  platform::SetVideoMode(platform::kStartupMode);
  platform::ConsoleWrite("console");
  ASSERT_TRUE(sim::WritePng("console.png"));
  for (const char* name : {"graphics.png", "console.png"}) {
    // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(testing_support::ReadFile(name).substr(1, 3), "PNG") << name;
  }
  EXPECT_FALSE(sim::WritePng("no-such-folder/x.png"));
}

}  // namespace
