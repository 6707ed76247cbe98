// sprite.h -- the game's built-in 24 x 24 pictures and their drawing
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/ctes.h"

namespace pantalla {

// 576 colour indices, row by row from the top; drawn opaque (colour 0 included).
using Sprite = std::array<std::uint16_t, ctes::SpritePixels>;

// Draws the sprite with its top-left pixel at (x, y).
void DrawSprite(std::uint16_t x, std::uint16_t y, const Sprite& sprite);

// Along one axis: the first pixel of the square in line (row or column, from 1)
// of a board whose first square starts at origin.
constexpr std::uint16_t SquarePixel(std::uint16_t origin, std::uint16_t line) {
  return static_cast<std::uint16_t>(origin + (line - 1) * ctes::CellSize);
}

// The colour index that one hex digit of a sprite row stands for.
consteval std::uint16_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint16_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint16_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint16_t>(c - 'a' + 10);
  throw "a sprite pixel is one hex digit";
}

// The sprite drawn by 24 rows of 24 hex digits (one a pixel, its colour index),
// the top row first. A missing row or pixel, or a stray character, doesn't compile.
template <std::size_t... Length>
consteval Sprite SpriteFromRows(const char (&... rows)[Length]) {
  static_assert(sizeof...(rows) == ctes::CellSize, "a sprite has 24 rows");
  static_assert(((Length == ctes::CellSize + 1) && ...), "a sprite row has 24 pixels");
  const char* const lines[] = {rows...};
  Sprite sprite{};
  for (std::size_t row = 0; row < ctes::CellSize; ++row) {
    for (std::size_t column = 0; column < ctes::CellSize; ++column) {
      sprite[row * ctes::CellSize + column] = HexDigit(lines[row][column]);
    }
  }
  return sprite;
}

}  // namespace pantalla
