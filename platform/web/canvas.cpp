// canvas.cpp -- the game's screen on the page's canvas: the picture or the console, and the pointer
#include "platform/web/canvas.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/core/display.h"
#include "platform/web/browser.h"
#include "platform/web/pause.h"

namespace platform::web::canvas {
namespace {

namespace display = core::display;
using display::Frame;

constexpr display::Palette kPalette = display::PackedPalette(display::PixelOrder::kAbgr);

struct Canvas {
  std::vector<std::uint32_t> pixels =
      std::vector<std::uint32_t>(std::size_t{display::kWidth} * display::kHeight);
  std::vector<std::uint32_t> picture = pixels;  // the last picture drawn, without the pointer
  Frame shown;
  bool stale = true;
  bool presented = false;
  bool pointer_drawn = true;
  std::uint64_t last_present = 0;
};

Canvas state;

// The pointer goes over the picture, never into the framebuffer; it is clipped at the edges.
void DrawArrow(const Frame& frame) {
  for (int y = 0; y < display::kPointerHeight; ++y) {
    const int row = frame.pointer_y + y;
    if (row >= display::kHeight) break;
    for (int x = 0; x < display::kPointerWidth; ++x) {
      const int column = frame.pointer_x + x;
      if (column >= display::kWidth) break;
      const auto ink = display::PointerPixel(x, y);
      if (ink == display::PointerInk::kClear) continue;
      state.pixels[static_cast<std::size_t>(row * display::kWidth + column)] =
          kPalette[ink == display::PointerInk::kOutline ? 0 : 15];
    }
  }
}

// The pause sign at four times its size in the middle of the screen: white letters on the
// picture darkened to a quarter.
void DrawPauseSign() {
  constexpr int kScale = 4;
  constexpr int kLeft = (display::kWidth - display::kPauseSignWidth * kScale) / 2;
  constexpr int kTop = (display::kHeight - display::kPauseSignHeight * kScale) / 2;
  for (int y = 0; y < display::kPauseSignHeight * kScale; ++y) {
    for (int x = 0; x < display::kPauseSignWidth * kScale; ++x) {
      auto& pixel =
          state.pixels[static_cast<std::size_t>((kTop + y) * display::kWidth + kLeft + x)];
      pixel = display::PauseSignLetter(x / kScale, y / kScale)
                  ? kPalette[15]
                  : 0xFF000000u | (pixel >> 2 & 0x3F3F3F);
    }
  }
}

void Draw(const Frame& frame) {
  if (state.stale || !state.presented || !frame.SamePicture(state.shown)) {
    display::DrawPicture(frame, kPalette, state.picture.data(), display::kWidth);
  }
  state.pixels = state.picture;
  if (frame.pointer && state.pointer_drawn) DrawArrow(frame);
  if (pause::Paused()) DrawPauseSign();
}

}  // namespace

void Invalidate() {
  state.stale = true;
}

void DrawPointer(bool draw) {
  if (draw == state.pointer_drawn) return;
  state.pointer_drawn = draw;
  state.stale = true;
}

void PresentIfDue(std::uint64_t now) {
  const Frame frame = display::Wanted(now);
  if (!state.stale && frame == state.shown) return;
  if (state.presented && now < state.last_present + display::kFrameUs) return;
  // Its pixels stay as they are until the page has painted them.
  if (browser::PicturePending()) return;
  Draw(frame);
  browser::ShowPicture(state.pixels.data());
  state.shown = frame;
  state.stale = false;
  state.presented = true;
  state.last_present = now;
}

std::uint64_t NextFrameDue(std::uint64_t now) {
  if (browser::PicturePending()) return now + display::kFrameUs;
  const Frame frame = display::Wanted(now);
  if (state.stale || frame != state.shown) {
    return state.presented ? std::max(now, state.last_present + display::kFrameUs) : now;
  }
  return display::NextChange(frame, now);
}

}  // namespace platform::web::canvas
