// ctes.h -- constants shared by the board, the enemies, the decorations and the shell
#pragma once

#include <cstdint>

namespace ctes {

inline constexpr std::uint16_t BoardSize = 13;  // rows and columns
inline constexpr std::uint16_t CellSize = 24;   // pixels, across and down
inline constexpr std::uint16_t BoardX = 164;    // the board's top-left pixel
inline constexpr std::uint16_t BoardY = 84;
inline constexpr std::uint16_t SpritePixels = CellSize * CellSize;

// Colours of the 16-colour palette that the game uses by name.
inline constexpr std::uint16_t LightGrey = 7;
inline constexpr std::uint16_t LightRed = 12;
inline constexpr std::uint16_t Yellow = 14;
inline constexpr std::uint16_t White = 15;

inline constexpr char Escape = 27;

}  // namespace ctes
