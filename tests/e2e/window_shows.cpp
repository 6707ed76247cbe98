// window_shows.cpp -- whether a window's dump (xwd -id) shows the whole 640 x 480 picture
// Usage: window_shows DUMP.xwd PICTURE.png. The picture must fill the largest 4:3 rectangle
// centred in the window, scaled by whole multiples or smoothed, with black bars around it.
// Prints the share of pixels that show something else; exit status 0 when almost none do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/picture.h"

namespace {

// A ZPixmap dump at 32 bits a pixel, as X servers give one of depth 24.
struct Dump {
  int width = 0;
  int height = 0;
  std::vector<picture::Rgb> pixels;
};

std::uint32_t Card32(const std::vector<std::uint8_t>& bytes, std::size_t at, bool big_endian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t byte = bytes[at + (big_endian ? i : 3 - i)];
    value = value << 8 | byte;
  }
  return value;
}

// One colour channel of a pixel, by its mask.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while ((mask >> shift & 1) == 0) ++shift;
  return static_cast<std::uint8_t>((pixel & mask) >> shift);
}

bool ReadDump(const std::string& path, Dump& dump, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!picture::ReadBytes(path, picture::kMaxPngBytes, bytes, error)) return false;
  constexpr std::size_t kHeaderFields = 25;
  if (bytes.size() < kHeaderFields * 4) {
    error = path + ": too short for an xwd header";
    return false;
  }
  std::uint32_t field[kHeaderFields];
  for (std::size_t i = 0; i < kHeaderFields; ++i) field[i] = Card32(bytes, i * 4, true);
  const std::uint32_t header_size = field[0];
  const std::uint32_t format = field[2];
  const bool big_endian = field[7] != 0;
  const std::uint32_t bits_per_pixel = field[11];
  const std::uint32_t line = field[12];
  const std::uint32_t colours = field[19];
  dump.width = static_cast<int>(field[4]);
  dump.height = static_cast<int>(field[5]);
  const std::size_t start = header_size + colours * 12;
  if (format != 2 || bits_per_pixel != 32 ||
      bytes.size() < start + static_cast<std::size_t>(line) * field[5]) {
    error = path + ": not a whole ZPixmap dump of 32 bits a pixel";
    return false;
  }
  for (int y = 0; y < dump.height; ++y) {
    for (int x = 0; x < dump.width; ++x) {
      const std::uint32_t pixel =
          Card32(bytes, start + static_cast<std::size_t>(y) * line + x * 4u, big_endian);
      dump.pixels.push_back(
          {Channel(pixel, field[14]), Channel(pixel, field[15]), Channel(pixel, field[16])});
    }
  }
  return true;
}

// Smoothing blends neighbours, and renderers sample a little apart: a pixel of the window
// may take any colour between those of the picture's pixels around where it falls.
constexpr double kSlack = 0.5;
constexpr int kTolerance = 8;

bool Between(std::uint8_t value, int low, int high) {
  return value + kTolerance >= low && value <= high + kTolerance;
}

bool Shows(const picture::Image& image, double fx, double fy, picture::Rgb colour) {
  const auto range = [](double f, int size, int& low, int& high) {
    low = std::clamp(static_cast<int>(std::floor(f - kSlack)), 0, size - 1);
    high = std::clamp(static_cast<int>(std::ceil(f + kSlack)), 0, size - 1);
  };
  int x0, x1, y0, y1;
  range(fx, image.width, x0, x1);
  range(fy, image.height, y0, y1);
  int low[3] = {255, 255, 255};
  int high[3] = {0, 0, 0};
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const picture::Rgb c =
          picture::kPalette[image.pixels[static_cast<std::size_t>(y * image.width + x)]];
      const int channels[3] = {c.r, c.g, c.b};
      for (int i = 0; i < 3; ++i) {
        low[i] = std::min(low[i], channels[i]);
        high[i] = std::max(high[i], channels[i]);
      }
    }
  }
  return Between(colour.r, low[0], high[0]) && Between(colour.g, low[1], high[1]) &&
         Between(colour.b, low[2], high[2]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_shows DUMP.xwd PICTURE.png\n");
    return 2;
  }
  Dump dump;
  picture::Image image;
  std::string error;
  if (!ReadDump(argv[1], dump, error) ||
      !picture::ReadPng(argv[2], platform::kScreenWidth, platform::kScreenHeight, image, error)) {
    std::fprintf(stderr, "window_shows: %s\n", error.c_str());
    return 2;
  }
  const int width = std::min(dump.width, dump.height * image.width / image.height);
  const int height = width * image.height / image.width;
  const int left = (dump.width - width) / 2;
  const int top = (dump.height - height) / 2;
  std::size_t wrong = 0;
  for (int y = 0; y < dump.height; ++y) {
    for (int x = 0; x < dump.width; ++x) {
      const picture::Rgb colour = dump.pixels[static_cast<std::size_t>(y * dump.width + x)];
      const bool inside = x >= left && x < left + width && y >= top && y < top + height;
      const double fx = (x - left + 0.5) * image.width / width - 0.5;
      const double fy = (y - top + 0.5) * image.height / height - 0.5;
      const bool right =
          inside ? Shows(image, fx, fy, colour)
                 : colour.r <= kTolerance && colour.g <= kTolerance && colour.b <= kTolerance;
      if (!right) ++wrong;
    }
  }
  const double share = static_cast<double>(wrong) / static_cast<double>(dump.pixels.size());
  std::printf("%dx%d, the picture at %d,%d %dx%d: %.2f%% of the pixels show something else\n",
              dump.width, dump.height, left, top, width, height, 100 * share);
  // The pointer, where the window draws it, is the only thing over the picture.
  return share <= 0.01 ? 0 : 1;
}
