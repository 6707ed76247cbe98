// enemy_scan.h -- the board squares where a screenshot of a game shows an enemy
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/picture.h"

namespace enemy_scan {

enum class Look { kWalking, kBusy, kSmashed };

struct Square {
  int row;     // 1..13, 1 the top
  int column;  // 1..13, 1 the leftmost
  Look look;
  bool operator==(const Square&) const = default;
};

// Every square of the board whose 24 x 24 pixels are exactly one of the enemy's pictures, row
// by row. The screen is the game's 640 x 480.
std::vector<Square> Find(const picture::Image& screen);

// "walking", "busy" or "smashed".
std::string_view Name(Look look);

}  // namespace enemy_scan
