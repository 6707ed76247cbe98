// fichgraf.h -- run-length pictures (.rle) and raw digit images (.raw) from files
#pragma once

#include <cstdint>
#include <string_view>

namespace fichgraf {

// Draws the .rle picture with its top-left corner at (x, y); status := the file exists.
void ShowRlePicture(std::string_view name, std::uint16_t x, std::uint16_t y, bool& status);
// Draws a width x height .raw image (width at most 640) at (x, y); status := the file exists.
void ShowRawImage(std::uint16_t width, std::uint16_t height, std::uint16_t x, std::uint16_t y,
                  std::string_view name, bool& status);

}  // namespace fichgraf
