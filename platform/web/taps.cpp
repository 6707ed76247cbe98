// taps.cpp -- a finger off the board: the key it stands for where the game waits for one
#include "platform/web/taps.h"

#include <cstddef>

#include "platform/core/core.h"
#include "platform/core/display.h"
#include "platform/web/menu_caps.h"

namespace platform::web {
namespace {

constexpr DosKey kAnyKey = {' ', 57};
// The colours of a key cap's edges: its frame, its lit and shaded sides, its face.
constexpr std::uint8_t kFrame = 0;
constexpr std::uint8_t kLit = 15;
constexpr std::uint8_t kShade = 8;
constexpr std::uint8_t kFace = 7;

std::uint8_t PixelAt(int x, int y) {
  return core::Framebuffer()[static_cast<std::size_t>(y * core::display::kWidth + x)];
}

// The cap is on the screen now: its frame, edges and face are where the menu draws them.
bool Shown(const MenuCap& cap) {
  const int top = MenuRowY(cap.row);
  const int right = cap.x + cap.width - 1;
  const int bottom = top + kMenuCapHeight - 1;
  return core::GraphicsMode() && PixelAt(cap.x - 1, top - 1) == kFrame &&
         PixelAt(right + 1, bottom + 1) == kFrame && PixelAt(cap.x, top) == kLit &&
         PixelAt(right, bottom) == kShade && PixelAt(cap.x + 2, top + 2) == kFace;
}

std::optional<DosKey> CapUnder(int x, int y) {
  for (const MenuCap& cap : kMenuCaps) {
    const int top = MenuRowY(cap.row);
    const bool under = x >= cap.x && x < cap.x + cap.width && y >= top && y < top + kMenuCapHeight;
    if (under && Shown(cap)) return cap.key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<DosKey> KeyOfTap(int x, int y) {
  const core::AwaitedKey awaited = core::Awaited();
  if (awaited != core::AwaitedKey::kPolled && awaited != core::AwaitedKey::kAny)
    return std::nullopt;
  if (const auto cap = CapUnder(x, y)) return cap;
  if (awaited == core::AwaitedKey::kAny) return kAnyKey;
  return std::nullopt;
}

bool GameOn() {
  return core::PointerInPlay() && core::Awaited() == core::AwaitedKey::kNone;
}

}  // namespace platform::web
