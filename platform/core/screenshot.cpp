// screenshot.cpp -- the screen as the player sees it: a picture and its hash
#include "platform/core/screenshot.h"

#include "platform/core/core.h"
#include "platform/core/font.h"
#include "platform/screen.h"

namespace platform::core {
namespace {

// Builds a picture of whichever screen is showing, and hashes it. In graphics mode it copies the
// framebuffer; otherwise it draws the console's character cells into a fresh black picture, so
// both modes give the same size.
constexpr int kConsoleTop = (kScreenHeight - kConsoleRows * kCellHeight) / 2;
constexpr std::uint8_t kConsoleInk = 7;

void DrawConsoleCell(std::vector<std::uint8_t>& pixels, int row, int column, char c) {
  const auto* glyph = kFont[static_cast<std::uint8_t>(c)];
  for (int line = 0; line < kCellHeight; ++line) {
    // With 25 rows of 16 lines the console is 400 high, so row 0 starts at y = 40.
    const int y = kConsoleTop + row * kCellHeight + line;
    for (int x = 0; x < kCellWidth; ++x) {
      // Unlit pixels can be skipped because the picture starts out all 0.
      if ((glyph[line] & (0x80 >> x)) == 0) continue;
      pixels[static_cast<std::size_t>(y * kScreenWidth + column * kCellWidth + x)] = kConsoleInk;
    }
  }
}

std::vector<std::uint8_t> ConsolePicture() {
  std::vector<std::uint8_t> pixels(std::size_t{kScreenWidth} * kScreenHeight, 0);
  const auto cells = ConsoleCells();
  for (int row = 0; row < kConsoleRows; ++row) {
    for (int column = 0; column < kConsoleColumns; ++column) {
      DrawConsoleCell(pixels, row, column,
                      cells[static_cast<std::size_t>(row * kConsoleColumns + column)]);
    }
  }
  return pixels;
}

}  // namespace

std::vector<std::uint8_t> ScreenPicture() {
  if (!GraphicsMode()) return ConsolePicture();
  const auto framebuffer = Framebuffer();
  return {framebuffer.begin(), framebuffer.end()};
}

// FNV-1a over the colour indices.
std::uint64_t ScreenHash() {
  std::uint64_t hash = 14695981039346656037ull;
  // The exclusive or comes before the multiplication, as FNV-1a demands, and the unsigned product
  // wraps modulo 2^64.
  for (const std::uint8_t colour : ScreenPicture()) hash = (hash ^ colour) * 1099511628211ull;
  return hash;
}

}  // namespace platform::core
