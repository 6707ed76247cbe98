// display.cpp -- what a device's screen shows: the frame, its pixels and the pointer's arrow
#include "platform/core/display.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>

#include "platform/core/core.h"
#include "platform/core/font.h"
#include "platform/core/screenshot.h"

namespace platform::core::display {
namespace {

// The 80 x 25 console is 640 x 400: centred, with black bars above and below.
constexpr int kConsoleTop = (kHeight - kConsoleRows * kCellHeight) / 2;
// Counted from 0 at the top of a 16-line cell, so the cursor is a bar two pixels high with one
// line free below it.
constexpr int kCursorFirstLine = 13;  // the VGA's underline cursor
constexpr int kCursorLastLine = 14;
constexpr std::uint8_t kConsoleInk = 7;

// 'X' outline, 'o' body.
constexpr std::array<std::string_view, kPointerHeight> kPointer = {
    "X          ", "XX         ", "XoX        ", "XooX       ", "XoooX      ",
    "XooooX     ", "XoooooX    ", "XooooooX   ", "XoooooooX  ", "XooooooooX ",
    "XoooooXXXXX", "XooXooX    ", "XoX XooX   ", "XX  XooX   ", "X    XooX  ",
    "     XooX  ", "      XooX ", "      XooX ", "       XX  ",
};

// A picture of colour indices, the whole screen, through the palette.
void DrawIndexed(std::span<const std::uint8_t> picture, const Palette& palette,
                 std::uint32_t* pixels, int stride) {
  for (int y = 0; y < kHeight; ++y) {
    const auto row = picture.subspan(static_cast<std::size_t>(y * kWidth), kWidth);
    // The picture's rows are packed kWidth apart, while the target's are stride pixels apart, not
    // bytes. The mask keeps a colour index inside the 16-entry palette.
    std::transform(row.begin(), row.end(), pixels + static_cast<std::ptrdiff_t>(y) * stride,
                   [&palette](std::uint8_t colour) { return palette[colour & 15]; });
  }
}

void DrawCursor(const Palette& palette, std::uint32_t* pixels, int stride) {
  const int row = ConsoleCursorRow();
  const int column = ConsoleCursorColumn();
  // A cursor outside the console is not drawn; the fill below has no bounds check of its own.
  if (row < 0 || row >= kConsoleRows || column < 0 || column >= kConsoleColumns) return;
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
    const int y = kConsoleTop + row * kCellHeight + line;
    std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * stride + column * kCellWidth, kCellWidth,
                palette[kConsoleInk]);
  }
}

}  // namespace

Frame Wanted(std::uint64_t now) {
  Frame frame;
  frame.generation = ScreenGeneration();
  frame.graphics = GraphicsMode();
  // Even blink periods show the cursor, odd ones hide it: on at 0, off from 133,000, on again from
  // 266,000.
  frame.cursor_on = !frame.graphics && (now / kBlinkUs) % 2 == 0;
  frame.pointer = PointerVisible();
  // A hidden pointer's position stays 0, so its moves don't make two frames unequal.
  if (frame.pointer) {
    frame.pointer_x = PointerX();
    frame.pointer_y = PointerY();
  }
  return frame;
}

std::uint64_t NextChange(const Frame& shown, std::uint64_t now) {
  // The next multiple of kBlinkUs strictly after now, where the parity in Wanted flips: 133,000
  // gives 266,000, not itself.
  if (!shown.graphics) return (now / kBlinkUs + 1) * kBlinkUs;
  return std::numeric_limits<std::uint64_t>::max();
}

// The frame only selects the screen and the cursor; the pixels come from the current screen
// contents, whatever the frame's generation.
void DrawPicture(const Frame& frame, const Palette& palette, std::uint32_t* pixels, int stride) {
  if (frame.graphics) {
    DrawIndexed(Framebuffer(), palette, pixels, stride);
    return;
  }
  // The console as a screenshot shows it, and the blinking cursor on it.
  DrawIndexed(ScreenPicture(), palette, pixels, stride);
  if (frame.cursor_on) DrawCursor(palette, pixels, stride);
}

// Coordinates count from the arrow's top left corner and must lie within kPointerWidth by
// kPointerHeight: they index the table unchecked.
PointerInk PointerPixel(int x, int y) {
  const char c = kPointer[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  return c == 'X' ? PointerInk::kOutline : c == 'o' ? PointerInk::kBody : PointerInk::kClear;
}

bool PauseSignLetter(int x, int y) {
  constexpr std::string_view kWord = "PAUSA";
  constexpr int kBorder = (kPauseSignHeight - kCellHeight) / 2;
  const int column = x - kBorder;
  const int row = y - kBorder;
  // Outside the letters there is only box. The test comes before the division below, which would
  // round a column of -3 to letter 0.
  if (column < 0 || row < 0 || row >= kCellHeight ||
      column >= static_cast<int>(kWord.size()) * kCellWidth) {
    return false;
  }
  const auto glyph =
      static_cast<std::uint8_t>(kWord[static_cast<std::size_t>(column / kCellWidth)]);
  // With the border of 4, x = 13 gives column 9: the second letter, bit 0x80 >> 1.
  return (kFont[glyph][row] & (0x80 >> (column % kCellWidth))) != 0;
}

}  // namespace platform::core::display
