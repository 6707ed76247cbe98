// font_test.cpp -- the CP437 font made from the console font
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <map>
#include <tuple>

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

TEST(Font, EveryCodeHasAGlyphOfItsOwnButTheBlanks) {
  std::map<std::array<std::uint8_t, 16>, int> first_code;
  for (int c = 0; c < 256; ++c) {
    std::array<std::uint8_t, 16> bitmap;
    std::copy(std::begin(platform::kFont[c]), std::end(platform::kFont[c]), bitmap.begin());
    const auto [found, fresh] = first_code.emplace(bitmap, c);
    if (c != 32 && c != 255) {
      EXPECT_TRUE(fresh) << c << " looks like " << found->second;
    }
  }
}

// The box-drawing characters, by what each of their arms is: 0 none, 1 single, 2 double;
// in the order up, down, left, right.
struct BoxCase {
  int code;
  const char* arms;
};
constexpr BoxCase kBoxes[] = {
    {0xB3, "1100"}, {0xB4, "1110"}, {0xB5, "1120"}, {0xB6, "2210"}, {0xB7, "0210"}, {0xB8, "0120"},
    {0xB9, "2220"}, {0xBA, "2200"}, {0xBB, "0220"}, {0xBC, "2020"}, {0xBD, "2010"}, {0xBE, "1020"},
    {0xBF, "0110"}, {0xC0, "1001"}, {0xC1, "1011"}, {0xC2, "0111"}, {0xC3, "1101"}, {0xC4, "0011"},
    {0xC5, "1111"}, {0xC6, "1102"}, {0xC7, "2201"}, {0xC8, "2002"}, {0xC9, "0202"}, {0xCA, "2022"},
    {0xCB, "0222"}, {0xCC, "2202"}, {0xCD, "0022"}, {0xCE, "2222"}, {0xCF, "1022"}, {0xD0, "2011"},
    {0xD1, "0122"}, {0xD2, "0211"}, {0xD3, "2001"}, {0xD4, "1002"}, {0xD5, "0102"}, {0xD6, "0201"},
    {0xD7, "2211"}, {0xD8, "1122"}, {0xD9, "1010"}, {0xDA, "0101"},
};

// The pixels of a glyph's edge, as bits: a row of 8 for up and down, a column of 16 (top
// first) for left and right.
unsigned Edge(int c, int side) {
  const auto& glyph = platform::kFont[c];
  if (side < 2) return glyph[side == 0 ? 0 : 15];
  unsigned column = 0;
  for (const std::uint8_t row : glyph)
    column = column << 1 | ((row & (side == 2 ? 0x80 : 0x01)) != 0);
  return column;
}

// Side by side, every box-drawing glyph joins every other one: each arm meets the cell's
// edge exactly where the font's single line (│, ─) or the double line (║, ═) does.
TEST(Font, BoxDrawingArmsMeetTheEdgeWhereTheLinesDo) {
  // A double line is two strokes of the single line's weight, one either side of it.
  for (const auto& [line, double_line, side] :
       {std::tuple{0xB3, 0xBA, 0}, std::tuple{0xC4, 0xCD, 2}}) {
    EXPECT_EQ(Edge(double_line, side) & Edge(line, side), 0u) << double_line;
    EXPECT_EQ(std::popcount(Edge(double_line, side)), 2 * std::popcount(Edge(line, side)))
        << double_line;
  }
  for (const BoxCase& box : kBoxes) {
    for (int side = 0; side < 4; ++side) {
      const int line = side < 2 ? 0xB3 : 0xC4;
      const int double_line = side < 2 ? 0xBA : 0xCD;
      const char arm = box.arms[side];
      const unsigned expected = arm == '0' ? 0 : Edge(arm == '1' ? line : double_line, side);
      EXPECT_EQ(Edge(box.code, side), expected) << "glyph " << box.code << ", side " << side;
    }
  }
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
