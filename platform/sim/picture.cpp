// picture.cpp -- reading text back from the framebuffer, and screens written as PNG
#include <png.h>

#include <array>
#include <cstdio>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/font.h"
#include "platform/sim/sim.h"

namespace sim {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr std::uint8_t kConsoleColour = 7;

// The 16 colours of the standard VGA palette.
constexpr std::array<png_color, 16> kPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

bool GlyphPixel(char c, int x, int y) {
  return (platform::kFont[static_cast<std::uint8_t>(c)][y] & (0x80 >> x)) != 0;
}

// The text console as the text screen shows it: grey on black, 640 x 400.
std::vector<std::uint8_t> ConsolePicture() {
  using platform::core::kConsoleColumns;
  const int width = kConsoleColumns * kCellWidth;
  std::vector<std::uint8_t> pixels(
      static_cast<std::size_t>(width * platform::core::kConsoleRows * kCellHeight));
  const auto cells = platform::core::ConsoleCells();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int x = static_cast<int>(i) % width;
    const int y = static_cast<int>(i) / width;
    const char c =
        cells[static_cast<std::size_t>(y / kCellHeight * kConsoleColumns + x / kCellWidth)];
    pixels[i] = GlyphPixel(c, x % kCellWidth, y % kCellHeight) ? kConsoleColour : 0;
  }
  return pixels;
}

bool WritePngRows(FILE* out, const std::uint8_t* pixels, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, kPalette.data(), static_cast<int>(kPalette.size()));
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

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
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!TextCellIs(row, column + static_cast<int>(i), text[i], colour)) return false;
  }
  return true;
}

bool WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = WritePngRows(out, pixels, width, height);
  return std::fclose(out) == 0 && written;
}

bool WritePng(const std::string& path) {
  if (platform::core::GraphicsMode()) {
    return WriteIndexedPng(path, platform::core::Framebuffer().data(), platform::kScreenWidth,
                           platform::kScreenHeight);
  }
  const std::vector<std::uint8_t> console = ConsolePicture();
  return WriteIndexedPng(path, console.data(), platform::core::kConsoleColumns * kCellWidth,
                         platform::core::kConsoleRows * kCellHeight);
}

}  // namespace sim
