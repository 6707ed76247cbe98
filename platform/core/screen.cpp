// screen.cpp -- the 640 x 480 framebuffer of colour indices, lines and text in the 8 x 16 font
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/font.h"
#include "platform/core/internal.h"
#include "platform/core/teletype.h"
#include "platform/screen.h"

namespace platform {
namespace {

// Drawing calls write colour indices into one static array, then step a generation number that
// tells a reader of Framebuffer() the picture has changed. Lines, points and glyphs go through
// SetPixel, which clips them; clearing and scrolling work on the array directly. Text runs through
// TeletypeWrite, which moves the shared cursor and calls back to draw a cell or scroll.
constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;
constexpr std::uint16_t kDefaultTextColour = 7;

struct ScreenState {
  std::array<std::uint8_t, kWidth * kHeight> pixels{};
  bool graphics = false;
  core::Teletype text{kTextRows, kTextColumns};
  std::uint16_t text_colour = kDefaultTextColour;
  std::uint64_t generation = 0;
};

ScreenState screen;

// Points off the screen are dropped, so callers need not clip. The generation is left to them, to
// step once per finished shape or string.
void SetPixel(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  screen.pixels[static_cast<std::size_t>(y * kWidth + x)] = colour;
}

void ClearPixels() {
  screen.pixels.fill(0);
  screen.text.row = 0;
  screen.text.column = 0;
  core::TouchScreen();
}

// Bit 7 of a font byte is the leftmost pixel. Unlit pixels are written as 0, so a character wholly
// replaces what its cell held.
void DrawGlyph(int row, int column, std::uint8_t c) {
  const auto colour = static_cast<std::uint8_t>(screen.text_colour & 15);
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint8_t bits = kFont[c][y];
    for (int x = 0; x < kCellWidth; ++x) {
      const bool lit = (bits & (0x80 >> x)) != 0;
      SetPixel(column * kCellWidth + x, row * kCellHeight + y, lit ? colour : 0);
    }
  }
}

// The whole text area moves up one row of cells; the bottom row becomes black.
void ScrollText() {
  constexpr std::size_t kRowBytes = static_cast<std::size_t>(kWidth) * kCellHeight;
  // Source and destination overlap, which memmove allows and memcpy does not.
  std::memmove(screen.pixels.data(), screen.pixels.data() + kRowBytes,
               screen.pixels.size() - kRowBytes);
  std::fill(screen.pixels.end() - kRowBytes, screen.pixels.end(), std::uint8_t{0});
}

void PutTextChar(char c) {
  const auto glyph = [](int row, int column, char ch) {
    DrawGlyph(row, column, static_cast<std::uint8_t>(ch));
  };
  core::TeletypeWrite(screen.text, c, glyph, ScrollText);
}

}  // namespace

bool SetVideoMode(std::uint16_t mode) {
  if (mode == kStartupMode) {
    core::ShowConsole();
    return true;
  }
  // A refused switch returns before the mode flag or the pixels change.
  if (mode != kGraphicsMode || !device::SetGraphics(true)) return false;
  screen.graphics = true;
  ClearPixels();
  return true;
}

void ClearScreen() {
  ClearPixels();
}

void PlotPixel(std::uint16_t x, std::uint16_t y, std::uint16_t colour) {
  SetPixel(x, y, static_cast<std::uint8_t>(colour & 15));
  core::TouchScreen();
}

// Bresenham's algorithm for all directions, both ends included. From (0,0) to (3,1), error starts
// at 3 - 1 = 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
void DrawLine(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::uint16_t colour) {
  const auto c = static_cast<std::uint8_t>(colour & 15);
  int x = x1;
  int y = y1;
  const int dx = std::abs(x2 - x);
  const int dy = -std::abs(y2 - y);
  const int sx = x < x2 ? 1 : -1;
  const int sy = y < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    SetPixel(x, y, c);
    if (x == x2 && y == y2) break;
    // Taken once, so that the x step's change to error cannot sway the y test.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  core::TouchScreen();
}

void SetTextCursor(std::uint16_t row, std::uint16_t column) {
  // Callers count from 1, the cursor from 0: rows 0 and 1 both give 0, and a row too large gives
  // the last.
  screen.text.row = std::clamp<int>(row, 1, kTextRows) - 1;
  screen.text.column = std::clamp<int>(column, 1, kTextColumns) - 1;
}

std::uint16_t SetTextColour(std::uint16_t colour) {
  // Kept unmasked, so the caller gets back exactly the value set before; DrawGlyph takes the low
  // four bits.
  return std::exchange(screen.text_colour, colour);
}

void WriteText(std::string_view text) {
  for (const char c : text) {
    if (c == '\0') break;
    PutTextChar(c);
  }
  core::TouchScreen();
}

namespace core {

std::span<const std::uint8_t> Framebuffer() {
  return screen.pixels;
}
bool GraphicsMode() {
  return screen.graphics;
}
std::uint64_t ScreenGeneration() {
  return screen.generation;
}
void TouchScreen() {
  ++screen.generation;
}

void ShowConsole() {
  device::SetGraphics(false);
  screen.graphics = false;
  TouchScreen();
}

void ResetScreen() {
  screen.pixels.fill(0);
  screen.graphics = false;
  screen.text = core::Teletype{kTextRows, kTextColumns};
  screen.text_colour = kDefaultTextColour;
  // The generation never goes back, so a device always sees the change.
  TouchScreen();
}

}  // namespace core
}  // namespace platform
