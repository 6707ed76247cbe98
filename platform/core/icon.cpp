// icon.cpp -- the game's icon: its sprite enlarged on a clear background
#include "platform/core/icon.h"

#include "platform/core/picture.h"

namespace platform::core::icon {
namespace {

constexpr int kSide = kSpriteSide;

// The sprite's pixels that belong to the background: black, and reached from the border
// through black.
std::vector<bool> Background(Sprite sprite) {
  std::vector<bool> clear(sprite.size(), false);
  std::vector<int> pending;
  // Marks a pixel as it is queued, so none is queued twice and the fill ends. Positions off the
  // sprite are ignored, which lets callers pass neighbours unchecked.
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
  // Spreads in four directions, not diagonally: black enclosed by other colours is never reached
  // and stays opaque in the icon.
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

}  // namespace

std::vector<std::uint8_t> Icon(Sprite sprite, int size) {
  const std::vector<bool> clear = Background(sprite);
  // Whole multiples only, the remainder split into margins: a size of 2.5 sides gives scale 2 and
  // margins of a quarter side. Below one side the scale is 0, the loops don't run and the icon
  // stays fully clear.
  const int scale = size / kSide;
  const int margin = (size - kSide * scale) / 2;
  // All zero is transparent, so margins and background pixels need no writing.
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

}  // namespace platform::core::icon
