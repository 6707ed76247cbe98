// enemy_scan.cpp -- the board squares where a screenshot of a game shows an enemy
#include "tools/measure/enemy_scan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "board/sprite.h"
#include "common/ctes.h"
#include "enemies/sprites.h"

namespace enemy_scan {
namespace {

// Compares a screenshot with the enemy's sprites at each board square and lists the squares that
// match. Find walks the squares, LookAt turns one into its top-left pixel and tries this table in
// order, and Shows compares the pixels. The first picture that matches gives the look, and a
// single differing pixel rules a picture out.
constexpr std::array<std::pair<Look, const pantalla::Sprite*>, 3> kPictures{{
    {Look::kWalking, &enemigo::EnemySprite},
    {Look::kBusy, &enemigo::BusyEnemySprite},
    {Look::kSmashed, &enemigo::SmashedEnemySprite},
}};

// The sprite drawn opaque with its top-left pixel at (left, top), pixel for pixel.
bool Shows(const picture::Image& screen, int left, int top, const pantalla::Sprite& sprite) {
  // The sprite is stored row by row: with cells of 24 pixels, i = 25 is one right and one down.
  // The pixel index isn't checked, so the whole square must lie on the screen.
  for (std::size_t i = 0; i < sprite.size(); ++i) {
    const int x = left + static_cast<int>(i % ctes::CellSize);
    const int y = top + static_cast<int>(i / ctes::CellSize);
    if (screen.pixels[static_cast<std::size_t>(y * screen.width + x)] != sprite[i]) return false;
  }
  return true;
}

std::optional<Look> LookAt(const picture::Image& screen, int row, int column) {
  const int left = pantalla::SquarePixel(ctes::BoardX, static_cast<std::uint16_t>(column));
  const int top = pantalla::SquarePixel(ctes::BoardY, static_cast<std::uint16_t>(row));
  for (const auto& [look, sprite] : kPictures) {
    if (Shows(screen, left, top, *sprite)) return look;
  }
  return std::nullopt;
}

}  // namespace

std::vector<Square> Find(const picture::Image& screen) {
  std::vector<Square> squares;
  for (int row = 1; row <= ctes::BoardSize; ++row) {
    for (int column = 1; column <= ctes::BoardSize; ++column) {
      if (const auto look = LookAt(screen, row, column)) squares.push_back({row, column, *look});
    }
  }
  return squares;
}

std::string_view Name(Look look) {
  switch (look) {
    case Look::kWalking:
      return "walking";
    case Look::kBusy:
      return "busy";
    case Look::kSmashed:
      return "smashed";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

}  // namespace enemy_scan
