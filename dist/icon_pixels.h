// icon_pixels.h -- the game's icon: the enemy enlarged on a clear background
//
// Drawn for the desktop's icon files and for the window's own icon alike.
#pragma once

#include <cstdint>
#include <vector>

#include "enemies/sprites.h"

namespace icon {

// The sprite's side in pixels, the smallest icon.
inline constexpr int kSpriteSide = 24;

// RGBA pixels, size x size: the sprite scaled by the largest whole factor that fits, pixel
// for pixel, and centred; the black around it (black touching the border) is clear.
std::vector<std::uint8_t> Icon(const pantalla::Sprite& sprite, int size);

}  // namespace icon
