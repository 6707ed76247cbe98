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
#include "platform/core/icon.h"

namespace {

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
  if (size < platform::core::icon::kSpriteSide || size > 1024) {
    std::fputs("usage: zurpiloneros_icon SIZE FILE.png   (SIZE from 24 to 1024 pixels)\n", stderr);
    return 2;
  }
  return WriteRgbaPng(argv[2], platform::core::icon::Icon(enemigo::EnemySprite, size), size) ? 0
                                                                                             : 1;
}
