// sprite.h -- the game's built-in 24 x 24 pictures and their drawing
#pragma once

#include <array>
#include <cstdint>

#include "common/ctes.h"

namespace pantalla {

// 576 colour indices, row by row from the top; drawn opaque (colour 0 included).
using Sprite = std::array<std::uint16_t, ctes::SpritePixels>;

// Draws the sprite with its top-left pixel at (x, y).
void DrawSprite(std::uint16_t x, std::uint16_t y, const Sprite& sprite);

}  // namespace pantalla
