// main.cpp -- sprite_preview: writes the ten sprites enlarged as PNG files, to look at them
//
// sprite_preview [folder]: one <name>.png per sprite, 12 screen pixels a sprite pixel,
// and sprites.png with all ten side by side.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/sprites.h"
#include "enemies/sprites.h"
#include "platform/sim/sim.h"

namespace {

constexpr int kScale = 12;
constexpr int kSide = 24;
constexpr int kGap = 1;  // sprite pixels of black between the sprites of the sheet

struct Named {
  const char* name;
  const pantalla::Sprite& sprite;
};

const Named Sprites[] = {
    {"empty_cell", pantalla::EmptyCellSprite},
    {"computer", pantalla::ComputerSprite},
    {"spoiled_computer_2", pantalla::SpoiledComputerSprite2},
    {"spoiled_computer_3", pantalla::SpoiledComputerSprite3},
    {"spoiled_computer_4", pantalla::SpoiledComputerSprite4},
    {"girls", pantalla::GirlsSprite},
    {"boys", pantalla::BoysSprite},
    {"enemy", enemigo::EnemySprite},
    {"busy_enemy", enemigo::BusyEnemySprite},
    {"smashed_enemy", enemigo::SmashedEnemySprite},
};

// A picture of colour indices, enlarged.
struct Picture {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;

  Picture(int columns, int rows)
      : width(columns * kScale),
        height(rows * kScale),
        pixels(static_cast<std::size_t>(width * height), 0) {}

  void Put(int left, int top, const pantalla::Sprite& sprite) {
    for (int y = 0; y < kSide * kScale; ++y) {
      for (int x = 0; x < kSide * kScale; ++x) {
        const std::uint16_t colour =
            sprite[static_cast<std::size_t>(y / kScale * kSide + x / kScale)];
        pixels[static_cast<std::size_t>((top * kScale + y) * width + left * kScale + x)] =
            static_cast<std::uint8_t>(colour);
      }
    }
  }

  bool Write(const std::string& path) const {
    const bool written = sim::WriteIndexedPng(path, pixels.data(), width, height);
    if (!written) std::fprintf(stderr, "sprite_preview: can't write %s\n", path.c_str());
    return written;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : "";
  const int count = static_cast<int>(std::size(Sprites));
  Picture sheet(count * (kSide + kGap) - kGap, kSide);
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    Picture one(kSide, kSide);
    one.Put(0, 0, Sprites[i].sprite);
    ok = one.Write(folder + Sprites[i].name + ".png") && ok;
    sheet.Put(i * (kSide + kGap), 0, Sprites[i].sprite);
  }
  ok = sheet.Write(folder + "sprites.png") && ok;
  return ok ? 0 : 1;
}
