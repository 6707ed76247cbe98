// icon.cpp -- zurpiloneros_icon: the desktop icon, the enemy enlarged on a clear background
//
// zurpiloneros_icon SIZE FILE.png: the sprite scaled by the largest whole factor that fits,
// pixel for pixel, and centred; the black around it (black touching the border) is clear.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "enemies/sprites.h"
#include "tools/picture/picture.h"

namespace {

constexpr int kSide = 24;

// The sprite's pixels that belong to the background: black, and reached from the border
// through black.
std::vector<bool> Background(const pantalla::Sprite& sprite) {
  std::vector<bool> clear(sprite.size(), false);
  std::vector<int> pending;
  const auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
    const auto i = static_cast<std::size_t>(y * kSide + x);
    if (clear[i] || sprite[i] != 0) return;
    clear[i] = true;
    pending.push_back(y * kSide + x);
  };
  for (int k = 0; k < kSide; ++k) {
    visit(k, 0);
    visit(k, kSide - 1);
    visit(0, k);
    visit(kSide - 1, k);
  }
  while (!pending.empty()) {
    const int x = pending.back() % kSide;
    const int y = pending.back() / kSide;
    pending.pop_back();
    visit(x - 1, y);
    visit(x + 1, y);
    visit(x, y - 1);
    visit(x, y + 1);
  }
  return clear;
}

// RGBA pixels of the icon, size x size.
std::vector<std::uint8_t> Icon(const pantalla::Sprite& sprite, int size) {
  const std::vector<bool> clear = Background(sprite);
  const int scale = size / kSide;
  const int margin = (size - kSide * scale) / 2;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size) * 4, 0);
  for (int y = 0; y < kSide * scale; ++y) {
    for (int x = 0; x < kSide * scale; ++x) {
      const auto from = static_cast<std::size_t>(y / scale * kSide + x / scale);
      if (clear[from]) continue;
      const picture::Rgb colour = picture::kPalette[sprite[from] & 15];
      std::uint8_t* out = &rgba[static_cast<std::size_t>((margin + y) * size + margin + x) * 4];
      out[0] = colour.r;
      out[1] = colour.g;
      out[2] = colour.b;
      out[3] = 255;
    }
  }
  return rgba;
}

bool WriteRgbaPng(const char* path, const std::vector<std::uint8_t>& rgba, int size) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(size);
  png.height = static_cast<png_uint_32>(size);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, path, 0, rgba.data(), 0, nullptr)) return true;
  std::fprintf(stderr, "zurpiloneros_icon: %s: %s\n", path, png.message);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < kSide || size > 1024) {
    std::fputs("usage: zurpiloneros_icon SIZE FILE.png   (SIZE from 24 to 1024 pixels)\n", stderr);
    return 2;
  }
  return WriteRgbaPng(argv[2], Icon(enemigo::EnemySprite, size), size) ? 0 : 1;
}
