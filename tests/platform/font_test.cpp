// font_test.cpp -- the CP437 font made from the console font
#include <gtest/gtest.h>

#include <bit>

#include "platform/core/font.h"

namespace {

int Lit(int c) {
  int lit = 0;
  for (const std::uint8_t row : platform::kFont[c]) lit += std::popcount(row);
  return lit;
}

int LitInRows(int c, int from, int to) {
  int lit = 0;
  for (int row = from; row < to; ++row) lit += std::popcount(platform::kFont[c][row]);
  return lit;
}

TEST(Font, BlanksAreEmptyAndEveryOtherGlyphIsDrawn) {
  for (const int c : {0, 32, 255}) EXPECT_EQ(Lit(c), 0) << c;
  for (int c = 1; c < 255; ++c) {
    if (c != 32) {
      EXPECT_GT(Lit(c), 0) << "glyph " << c;
    }
  }
}

TEST(Font, LettersLookLikeLetters) {
  // 'A': a peak on top, a bar across, two legs; nothing above or below the cell's text band.
  EXPECT_EQ(LitInRows('A', 0, 2) + LitInRows('A', 13, 16), 0);
  EXPECT_EQ(std::popcount(platform::kFont['A'][7]), 7) << "the bar";
  EXPECT_EQ(platform::kFont['A'][11], 0xC6) << "the legs";
  EXPECT_EQ(platform::kFont['I'][5] & 0x81, 0) << "a narrow letter keeps off the cell's edges";
  EXPECT_GT(LitInRows('g', 12, 16), 0) << "a descender";
}

TEST(Font, ShadesAndBlocks) {
  EXPECT_LT(Lit(176), Lit(177));
  EXPECT_LT(Lit(177), Lit(178));
  EXPECT_GT(Lit(178), 64) << "dark shade is more lit than not";
  EXPECT_EQ(Lit(219), 128);
  EXPECT_EQ(LitInRows(220, 8, 16), 64);
  EXPECT_EQ(LitInRows(220, 0, 8), 0);
  EXPECT_EQ(LitInRows(223, 0, 8), 64);
  EXPECT_EQ(LitInRows(223, 8, 16), 0);
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(platform::kFont[221][row], 0xF0);
    EXPECT_EQ(platform::kFont[222][row], 0x0F);
  }
}

}  // namespace
