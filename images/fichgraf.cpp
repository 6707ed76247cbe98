// fichgraf.cpp -- run-length pictures and raw digit images, drawn while they are read
#include "images/fichgraf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "platform/screen.h"
#include "platform/system.h"

namespace fichgraf {
namespace {

// A picture row is always as wide as the screen, wherever the picture starts.
constexpr std::size_t RowWidth = platform::kScreenWidth;

bool ImageFileExists(std::string_view name) {
  return platform::FileExists(name);
}

// Positions are summed wide so that a far-off corner can't wrap back onto the screen.
void PlotOnScreen(std::size_t x, std::size_t y, std::uint8_t colour) {
  if (x < platform::kScreenWidth && y < platform::kScreenHeight) {
    platform::PlotPixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), colour);
  }
}

// Where the next pixel of a run-length picture goes, inside the picture.
struct RunCursor {
  std::size_t column = 0;
  std::size_t row = 0;
};

// Length pixels of one picture row from (x, y) on, those that fall on the screen.
void PlotRowPart(std::size_t x, std::size_t y, std::size_t length, std::uint8_t colour) {
  if (y >= platform::kScreenHeight) return;
  const std::size_t end = std::min<std::size_t>(x + length, platform::kScreenWidth);
  for (; x < end; ++x) {
    platform::PlotPixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), colour);
  }
}

// One byte of the file: the high four bits are the run length minus 1, the low four the colour.
// A run that passes the end of a row goes on at the start of the next.
void DrawRun(std::uint8_t run, std::uint16_t x, std::uint16_t y, RunCursor& cursor) {
  std::size_t left = (run >> 4) + 1u;
  const std::uint8_t colour = run & 0x0F;
  while (left > 0) {
    const std::size_t length = std::min(left, RowWidth - cursor.column);
    PlotRowPart(x + cursor.column, y + cursor.row, length, colour);
    left -= length;
    cursor.column += length;
    if (cursor.column == RowWidth) {
      cursor.column = 0;
      ++cursor.row;
    }
  }
}

}  // namespace

void ShowRlePicture(std::string_view name, std::uint16_t x, std::uint16_t y, bool& status) {
  status = ImageFileExists(name);
  if (!status) return;
  platform::File* file = platform::OpenFile(name);
  RunCursor cursor;
  std::uint8_t run = 0;
  while (platform::FileReadBytes(*file, std::span(&run, 1)) == 1) DrawRun(run, x, y, cursor);
  platform::CloseFile(file);
}

void ShowRawImage(std::uint16_t width, std::uint16_t height, std::uint16_t x, std::uint16_t y,
                  std::string_view name, bool& status) {
  status = ImageFileExists(name);
  if (!status) return;
  platform::File* file = platform::OpenFile(name);
  std::array<std::uint8_t, RowWidth> row{};
  // Widths past 640 (never passed) would overrun the row buffer: reads stop at its size.
  const std::size_t columns = std::min<std::size_t>(width, row.size());
  for (std::size_t r = 0; r < height; ++r) {
    // A short file leaves the pixels it has no bytes for as they were, never stale buffer bytes.
    const std::size_t read = platform::FileReadBytes(*file, std::span(row.data(), columns));
    for (std::size_t c = 0; c < read; ++c) PlotOnScreen(x + c, y + r, row[c]);
  }
  platform::CloseFile(file);
}

}  // namespace fichgraf
