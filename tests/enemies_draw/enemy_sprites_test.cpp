// enemy_sprites_test.cpp -- the three enemy pictures: colour counts, eyes, head and splash
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "board/sprite.h"
#include "enemies/sprites.h"

namespace {

using pantalla::Sprite;

// Pins down the three 24 by 24 enemy pictures by their properties instead of a full copy of their
// pixels. Colour totals catch a changed pixel count, while position checks catch pixels that moved
// without altering the totals. The busy picture is also compared with the walking one pixel by
// pixel, so an intended change to either usually means updating the totals and the table of
// differences together. The helpers below take rows and columns from 1 to 24.
constexpr std::uint16_t kBlack = 0, kRed = 4, kBrown = 6, kLightGrey = 7, kDarkGrey = 8,
                        kLightRed = 12, kWhite = 15;

// The pixel at (row, column), both counted from 1 at the top-left.
std::uint16_t At(const Sprite& sprite, int row, int column) {
  // Pixels are stored row after row, so row 12, column 11 is index 11 * 24 + 10 = 274. Nothing
  // checks the range.
  return sprite[static_cast<std::size_t>((row - 1) * 24 + (column - 1))];
}

// Colours that do not occur get no entry, so comparing whole maps also rejects an unexpected
// colour.
std::map<std::uint16_t, int> ColourCounts(const Sprite& sprite) {
  std::map<std::uint16_t, int> counts;
  for (const std::uint16_t colour : sprite) ++counts[colour];
  return counts;
}

// Every pixel of the colour lies within rows and columns first..last (from 1).
bool ColourWithin(const Sprite& sprite, std::uint16_t colour, int firstRow, int lastRow,
                  int firstColumn, int lastColumn) {
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 24; ++column) {
      const bool inside =
          row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
      // A colour that is absent passes, so this check relies on ColourCounts to show that the
      // colour is there at all.
      if (At(sprite, row, column) == colour && !inside) return false;
    }
  }
  return true;
}

TEST(EnemySprites, ColourCounts) {
  struct Case {
    const char* name;
    const Sprite& sprite;
    std::map<std::uint16_t, int> counts;
  };
  // Each set of counts adds up to 576, the number of pixels in a picture. Recolouring one pixel
  // therefore changes two entries.
  const Case cases[] = {
      {"walking",
       enemigo::EnemySprite,
       {{kBlack, 124},
        {kRed, 1},
        {kBrown, 141},
        {kLightGrey, 39},
        {kDarkGrey, 20},
        {kLightRed, 216},
        {kWhite, 35}}},
      {"busy",
       enemigo::BusyEnemySprite,
       {{kBlack, 156},
        {kRed, 1},
        {kBrown, 140},
        {kLightGrey, 32},
        {kDarkGrey, 24},
        {kLightRed, 218},
        {kWhite, 5}}},
      {"smashed", enemigo::SmashedEnemySprite, {{kBlack, 256}, {kDarkGrey, 69}, {kLightRed, 251}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourCounts(c.sprite), c.counts) << c.name;
}

TEST(EnemySprites, WalkingEnemyIsASkullOnALightRedDisc) {
  const Sprite& enemy = enemigo::EnemySprite;
  EXPECT_EQ(At(enemy, 12, 11), kBlack);  // the eyes
  EXPECT_EQ(At(enemy, 12, 15), kBlack);
  EXPECT_EQ(At(enemy, 19, 12), kRed);  // the only red pixel, in the mark under the head
  for (const auto& [row, column] : {std::pair{1, 1}, {1, 24}, {24, 1}, {24, 24}}) {
    EXPECT_EQ(At(enemy, row, column), kBlack) << row << ", " << column;
  }
  // The disc fills the square down to row 23, its rim brown; light red nowhere else.
  EXPECT_TRUE(ColourWithin(enemy, kLightRed, 1, 23, 1, 24));
  for (const auto& [row, column] : {std::pair{1, 12}, {23, 12}, {12, 1}, {12, 24}}) {
    EXPECT_EQ(At(enemy, row, column), kBrown) << row << ", " << column;
  }
  // The box has 6 * 8 = 48 pixels and the picture 35 white ones, so the face does not fill it.
  EXPECT_TRUE(ColourWithin(enemy, kWhite, 10, 15, 9, 16));     // the face
  EXPECT_TRUE(ColourWithin(enemy, kLightGrey, 7, 18, 1, 24));  // cap and jaw
  EXPECT_TRUE(ColourWithin(enemy, kDarkGrey, 7, 18, 1, 24));
}

TEST(EnemySprites, BottomRowIsOneShortBrownLine) {
  std::vector<std::uint16_t> row;
  for (int column = 1; column <= 24; ++column) row.push_back(At(enemigo::EnemySprite, 24, column));
  int changes = 0;
  // Counts the places where neighbouring pixels differ. A black start, two changes and brown at
  // column 13 leave the last pixel's colour open; the corner check in the skull test makes it
  // black.
  for (std::size_t i = 1; i < row.size(); ++i) changes += row[i] != row[i - 1];
  EXPECT_EQ(row.front(), kBlack);
  EXPECT_EQ(changes, 2) << "black, one run of brown, black";
  EXPECT_EQ(row[12], kBrown);
}

TEST(EnemySprites, MarkUnderTheHeadStaysInItsBox) {
  // Between the rims, rows 19 to 21 are light red except in columns 11 to 15.
  for (int row = 19; row <= 21; ++row) {
    for (int column = 6; column <= 19; ++column) {
      // Skips the mark's own columns. The single red pixel, at row 19, column 12, falls inside
      // them.
      if (column >= 11 && column <= 15) continue;
      EXPECT_EQ(At(enemigo::EnemySprite, row, column), kLightRed) << row << ", " << column;
    }
  }
}

TEST(EnemySprites, BusyEnemyDiffersIn42PixelsOfTheFace) {
  std::map<std::pair<std::uint16_t, std::uint16_t>, int> changes;  // (from, to) -> pixels
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 24; ++column) {
      const std::uint16_t from = At(enemigo::EnemySprite, row, column);
      const std::uint16_t to = At(enemigo::BusyEnemySprite, row, column);
      // Equal pixels must stay out of the map, or they would add pairs that the expected table
      // does not have.
      if (from == to) continue;
      EXPECT_TRUE(row >= 9 && row <= 17 && column >= 9 && column <= 17)
          << "changed at " << row << ", " << column;
      ++changes[{from, to}];
    }
  }
  // These add up to 42 and agree with the colour totals: white goes from 35 to 35 - 31 - 1 + 2 =
  // 5, and black from 124 to 124 + 31 + 3 - 2 = 156.
  const std::map<std::pair<std::uint16_t, std::uint16_t>, int> expected{
      {{kWhite, kBlack}, 31},    {{kLightGrey, kBlack}, 3},    {{kBlack, kLightRed}, 2},
      {{kLightGrey, kWhite}, 2}, {{kLightGrey, kDarkGrey}, 2}, {{kBrown, kDarkGrey}, 1},
      {{kWhite, kDarkGrey}, 1}};
  EXPECT_EQ(changes, expected);
  // These two are the whole black to light red entry above, as both pixels are black in the
  // walking picture.
  EXPECT_EQ(At(enemigo::BusyEnemySprite, 12, 11), kLightRed);  // the eyes glow
  EXPECT_EQ(At(enemigo::BusyEnemySprite, 12, 15), kLightRed);
}

TEST(EnemySprites, SplashReachesAllFourEdges) {
  const Sprite& splash = enemigo::SmashedEnemySprite;
  bool top = false, bottom = false, left = false, right = false;
  for (int i = 1; i <= 24; ++i) {
    // Each flag stays true once a coloured pixel is met, so one pass serves all four edges. A
    // corner pixel counts for both edges it lies on.
    top = top || At(splash, 1, i) != kBlack;
    bottom = bottom || At(splash, 24, i) != kBlack;
    left = left || At(splash, i, 1) != kBlack;
    right = right || At(splash, i, 24) != kBlack;
  }
  EXPECT_TRUE(top && bottom && left && right);
}

}  // namespace
