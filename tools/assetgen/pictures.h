// pictures.h -- the six full-screen pictures of the game
#pragma once

#include <span>
#include <string_view>

#include "platform/core/picture.h"

namespace assetgen {

struct PictureFile {
  std::string_view name;  // the .rle file the game reads
  picture::Image (*draw)();
};

std::span<const PictureFile> Pictures();

}  // namespace assetgen
