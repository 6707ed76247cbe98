// screenshot_file.cpp -- the screen as numbered PNG files in the current directory
//
// Apart from the rest of the core: it needs libpng, which the browser build has not.
#include <cstdio>

#include "platform/core/picture.h"
#include "platform/core/screenshot.h"
#include "platform/screen.h"

namespace platform::core {
namespace {

std::string ShotName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "zurpiloneros-%03d.png", number);
  return name;
}

}  // namespace

std::string SaveScreenshot(std::string& error) {
  const picture::Image image{kScreenWidth, kScreenHeight, ScreenPicture()};
  const std::vector<std::uint8_t> bytes = picture::EncodePng(image, error);
  if (bytes.empty()) return "";
  for (int number = 1;; ++number) {
    std::string name = ShotName(number);
    const picture::NewFile written = picture::WriteNewFile(name, bytes, error);
    if (written == picture::NewFile::kWritten) return name;
    if (written == picture::NewFile::kFailed) return "";
  }
}

}  // namespace platform::core
