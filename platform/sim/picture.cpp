// picture.cpp -- reading text back from the framebuffer, and screens written as PNG
#include <string>
#include <vector>

#include "platform/core/font.h"
#include "platform/core/picture.h"
#include "platform/core/screenshot.h"
#include "platform/sim/sim.h"

namespace sim {
namespace {

using platform::kCellHeight;
using platform::kCellWidth;

// A font row is one byte with its leftmost pixel in the top bit, so x = 3 tests 0x10. The cast
// keeps characters above 127 from becoming a negative index.
bool GlyphPixel(char c, int x, int y) {
  return (platform::kFont[static_cast<std::uint8_t>(c)][y] & (0x80 >> x)) != 0;
}

}  // namespace

// The whole cell has to match, background included: a pixel outside the glyph must be 0, so a
// glyph over a coloured ground fails. Rows and columns count from 1, so row 2, column 1 starts at
// pixel (0, kCellHeight).
bool TextCellIs(int row, int column, char c, std::uint8_t colour) {
  if (row < 1 || column < 1 || row > platform::kTextRows || column > platform::kTextColumns) {
    return false;
  }
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const std::uint8_t expected = GlyphPixel(c, x, y) ? colour : 0;
      if (Pixel((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y) != expected) {
        return false;
      }
    }
  }
  return true;
}

bool TextAt(int row, int column, std::string_view text, std::uint8_t colour) {
  // An empty text matches at any position, and a text that runs past the right edge fails, because
  // TextCellIs refuses the column.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!TextCellIs(row, column + static_cast<int>(i), text[i], colour)) return false;
  }
  return true;
}

bool WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height) {
  // pixels must hold width * height bytes, row by row; they are copied into the image.
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const picture::Image image{width, height, {pixels, pixels + size}};
  std::string error;
  return picture::WritePng(path, image, error);
}

// The screen as the player sees it: the framebuffer, or the console as the window shows it.
bool WritePng(const std::string& path) {
  const std::vector<std::uint8_t> screen = platform::core::ScreenPicture();
  return WriteIndexedPng(path, screen.data(), platform::kScreenWidth, platform::kScreenHeight);
}

}  // namespace sim
