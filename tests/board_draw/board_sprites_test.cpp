// board_sprites_test.cpp -- the seven board pictures keep their colours and their likeness
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "board/sprite.h"
#include "board/sprites.h"

namespace {

using pantalla::Sprite;

// Colour numbers exactly as the pictures store them; the tests compare a pixel with these
// directly, with no palette in between.
constexpr std::uint16_t kBlack = 0, kBrown = 6, kLightGrey = 7, kDarkGrey = 8, kLightGreen = 10,
                        kLightRed = 12, kYellow = 14;

// The pixel at (row, column), both counted from 0 at the top-left.
std::uint16_t At(const Sprite& sprite, int row, int column) {
  // Rows lie one after another, 24 pixels each, so row 1, column 2 is entry 26. No range is
  // checked here: a caller must keep both numbers within 0 to 23.
  return sprite[static_cast<std::size_t>(row * 24 + column)];
}

// The set drops repeats, so comparing it with an expected set fails on a stray colour as well as
// on a missing one.
std::set<std::uint16_t> Colours(const Sprite& sprite) {
  return {sprite.begin(), sprite.end()};
}

TEST(BoardSprites, EachUsesItsOwnColours) {
  struct Case {
    const char* name;
    const Sprite& sprite;
    std::set<std::uint16_t> colours;
  };
  const Case cases[] = {
      {"empty", pantalla::EmptyCellSprite, {kBlack, kLightGrey, kDarkGrey}},
      {"computer", pantalla::ComputerSprite, {kBlack, kDarkGrey, kLightGreen, kLightRed}},
      {"spoiled 2", pantalla::SpoiledComputerSprite2, {kBlack, kDarkGrey, kLightRed, kYellow}},
      {"spoiled 3", pantalla::SpoiledComputerSprite3, {kBlack, kDarkGrey, kLightRed, kYellow}},
      {"spoiled 4",
       pantalla::SpoiledComputerSprite4,
       {kBlack, kDarkGrey, kLightGreen, kLightRed, kYellow}},
      {"girls", pantalla::GirlsSprite, {kBlack, kBrown, kLightRed}},
      {"boys", pantalla::BoysSprite, {kBlack, kBrown, kDarkGrey}},
  };
  for (const Case& c : cases) EXPECT_EQ(Colours(c.sprite), c.colours) << c.name;
}

TEST(BoardSprites, StarTilesMeetTheirNeighbours) {
  const Sprite& star = pantalla::EmptyCellSprite;
  // Its points touch all four edges at the middle, so that the tiles join up.
  for (const auto& [row, column] : {std::pair{0, 11}, {23, 12}, {11, 0}, {12, 23}}) {
    // With the mirror checks below, one pixel per edge is enough: (0, 11) dark grey makes (0, 12)
    // dark grey too, since 23 - 11 is 12. Both then meet the same two columns at the foot of the
    // tile above.
    EXPECT_EQ(At(star, row, column), kDarkGrey) << row << ", " << column;
  }
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 24; ++column) {
      // The middle 4 by 4 block, with 10 pixels left on each side. Light grey may appear only
      // here, but it need not fill the block.
      const bool centre = row >= 10 && row <= 13 && column >= 10 && column <= 13;
      if (At(star, row, column) == kLightGrey) {
        EXPECT_TRUE(centre) << row << ", " << column;
      }
      // Compares "is dark grey" on both sides, not the colours themselves, so the light grey
      // centre may be uneven while the dark shape must mirror left to right and top to bottom.
      EXPECT_EQ(At(star, row, column) == kDarkGrey, At(star, row, 23 - column) == kDarkGrey);
      EXPECT_EQ(At(star, row, column) == kDarkGrey, At(star, 23 - row, column) == kDarkGrey);
    }
  }
}

// The screen: the box around the intact computer's light-green pixels.
struct Box {
  // Starts inside out, so the first pixel found sets all four sides. If none is found, top stays
  // 24 and Holds is false for every pixel.
  int top = 24, left = 24, bottom = -1, right = -1;
  bool Holds(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

Box Screen() {
  Box box;
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 24; ++column) {
      if (At(pantalla::ComputerSprite, row, column) != kLightGreen) continue;
      // The four new values are worked out from the old box before it is assigned. A first pixel
      // at (5, 7) gives top 5, left 7, bottom 5, right 7.
      box = {std::min(box.top, row), std::min(box.left, column), std::max(box.bottom, row),
             std::max(box.right, column)};
    }
  }
  return box;
}

// The label: the pixels of the screen that differ from its background, with their colour.
std::map<std::pair<int, int>, std::uint16_t> Label(const Sprite& sprite, std::uint16_t background) {
  // Keyed by position with the colour as value, so two labels count as different when their shape,
  // place or colour differs.
  std::map<std::pair<int, int>, std::uint16_t> label;
  // The box comes from the intact computer whatever sprite is passed: a dead screen has no green
  // background to find it by, and the pictures share one layout.
  const Box screen = Screen();
  for (int row = screen.top; row <= screen.bottom; ++row) {
    for (int column = screen.left; column <= screen.right; ++column) {
      if (At(sprite, row, column) != background) label[{row, column}] = At(sprite, row, column);
    }
  }
  return label;
}

TEST(BoardSprites, SpoiledComputersAreTheComputerWithItsScreenDead) {
  const Box screen = Screen();
  // Stops the test unless the screen spans at least six rows. With no green pixel the difference
  // would be -1 - 24 = -25, and the comparison below would have no screen to leave out.
  ASSERT_GT(screen.bottom - screen.top, 4);
  const Sprite* spoiled[] = {&pantalla::SpoiledComputerSprite2, &pantalla::SpoiledComputerSprite3,
                             &pantalla::SpoiledComputerSprite4};
  int cracks = 0;
  for (const Sprite* sprite : spoiled) {
    for (int row = 0; row < 24; ++row) {
      for (int column = 0; column < 24; ++column) {
        // The screen may differ freely. Yellow outside it is passed over because a crack covers
        // the case; the loop further down looks at yellow below the screen.
        if (screen.Holds(row, column) || At(*sprite, row, column) == kYellow) continue;
        EXPECT_EQ(At(*sprite, row, column), At(pantalla::ComputerSprite, row, column))
            << row << ", " << column;
      }
    }
  }
  // Only the last one is cracked: yellow beside the drive slot and at the foot, off the screen.
  for (int row = screen.bottom + 1; row < 24; ++row) {
    for (int column = 0; column < 24; ++column) {
      // The comparison adds 1 for a yellow pixel and 0 otherwise.
      cracks += At(pantalla::SpoiledComputerSprite4, row, column) == kYellow;
      EXPECT_NE(At(pantalla::SpoiledComputerSprite2, row, column), kYellow);
      EXPECT_NE(At(pantalla::SpoiledComputerSprite3, row, column), kYellow);
    }
  }
  EXPECT_GT(cracks, 0);
}

TEST(BoardSprites, FourDifferentLabels) {
  // The background passed must suit the picture: light green while the screen is lit, black once
  // it is dead. With the wrong one, the background itself would be counted as label.
  const auto intact = Label(pantalla::ComputerSprite, kLightGreen);
  const auto second = Label(pantalla::SpoiledComputerSprite2, kBlack);
  const auto third = Label(pantalla::SpoiledComputerSprite3, kBlack);
  const auto fourth = Label(pantalla::SpoiledComputerSprite4, kBlack);
  // Checked first because a picture with no label at all could still differ from the other three.
  for (const auto* label : {&intact, &second, &third, &fourth}) EXPECT_FALSE(label->empty());
  EXPECT_NE(intact, second);
  EXPECT_NE(intact, third);
  EXPECT_NE(intact, fourth);
  EXPECT_NE(second, third);
  EXPECT_NE(second, fourth);
  EXPECT_NE(third, fourth);
}

// The boys are brown with a black outline one pixel wide; around them the star shows whole.
TEST(BoardSprites, BoysStandInFrontOfTheStar) {
  const Sprite& boys = pantalla::BoysSprite;
  // The range test must come before At: the outline check asks about neighbours off the picture,
  // and row -1, column 5 would read entry -19. Outside counts as not brown.
  const auto brown = [&](int row, int column) {
    return row >= 0 && row < 24 && column >= 0 && column < 24 && At(boys, row, column) == kBrown;
  };
  bool reachesTop = false;
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 24; ++column) {
      const std::uint16_t pixel = At(boys, row, column);
      reachesTop = reachesTop || (row == 0 && pixel == kBrown);
      // Only the four direct neighbours count. A black pixel touching brown just at a corner is
      // not outline and has to match the star, which keeps the outline one pixel wide.
      const bool outline = pixel == kBlack && (brown(row - 1, column) || brown(row + 1, column) ||
                                               brown(row, column - 1) || brown(row, column + 1));
      if (pixel == kBrown || outline) continue;
      EXPECT_EQ(pixel, At(pantalla::EmptyCellSprite, row, column)) << row << ", " << column;
    }
  }
  EXPECT_TRUE(reachesTop);
}

TEST(BoardSprites, GirlsBustHasBlackCornersAndOneNippleEachSide) {
  const Sprite& girls = pantalla::GirlsSprite;
  for (const auto& [row, column] : {std::pair{0, 0}, {0, 23}, {23, 0}, {23, 23}}) {
    EXPECT_EQ(At(girls, row, column), kBlack) << row << ", " << column;
  }
  int left = 0, right = 0;
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 24; ++column) {
      // Columns 0 to 11 are the left half and 12 to 23 the right; the conditional picks which
      // counter is raised.
      if (At(girls, row, column) == kLightRed) ++(column < 12 ? left : right);
    }
  }
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
}

}  // namespace
