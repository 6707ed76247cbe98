// main.cpp -- assetgen: draws the game's pictures and digit images into a folder
//
// usage: assetgen OUTPUT_DIR [PNG_DIR]
// With PNG_DIR it also writes every picture as PNG and the ten digits on one sheet.
#include <array>
#include <cstdio>
#include <string>

#include "platform/core/picture.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/digits.h"
#include "tools/assetgen/pictures.h"

namespace {

constexpr std::array<const char*, 10> kDigitNames = {"cero",  "uno",  "dos",   "tres", "cuatro",
                                                     "cinco", "seis", "siete", "ocho", "nueve"};

// The ten digits on a grey strip, four times their size.
picture::Image DigitSheet() {
  constexpr int kScale = 4, kCell = picture::kDigitSize * kScale;
  assetgen::Canvas sheet(10 * (kCell + 8) + 8, kCell + 16, 8);
  for (int digit = 0; digit < 10; ++digit) {
    sheet.Paste({8 + digit * (kCell + 8), 8}, assetgen::DigitImage(digit), kScale);
  }
  return sheet.image();
}

bool WriteAll(const std::string& out, const std::string& png) {
  std::string error;
  bool ok = true;
  const auto check = [&](bool written) {
    if (!written) std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    ok = ok && written;
  };
  for (const assetgen::PictureFile& file : assetgen::Pictures()) {
    const picture::Image image = file.draw();
    const std::string name(file.name);
    check(picture::WriteRle(out + "/" + name, image, error));
    if (!png.empty()) check(picture::WritePng(png + "/" + name + ".png", image, error));
  }
  for (int digit = 0; digit < 10; ++digit) {
    check(picture::WriteRaw(out + "/" + kDigitNames[digit] + ".raw", assetgen::DigitImage(digit),
                            error));
  }
  if (!png.empty()) check(picture::WritePng(png + "/digits.png", DigitSheet(), error));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: assetgen OUTPUT_DIR [PNG_DIR]\n", stderr);
    return 2;
  }
  return WriteAll(argv[1], argc == 3 ? argv[2] : "") ? 0 : 1;
}
