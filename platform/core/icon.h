// icon.h -- the game's icon: its sprite enlarged on a clear background
//
// Drawn for the desktop's icon files and for the window's own icon alike.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::core::icon {

// The sprite's side in pixels, the smallest icon.
inline constexpr int kSpriteSide = 24;
// A sprite: colour indices, row by row from the top.
using Sprite = std::span<const std::uint16_t, kSpriteSide * kSpriteSide>;

// RGBA pixels, size x size: the sprite scaled by the largest whole factor that fits, pixel
// for pixel, and centred; the black around it (black touching the border) is clear.
std::vector<std::uint8_t> Icon(Sprite sprite, int size);

}  // namespace platform::core::icon
