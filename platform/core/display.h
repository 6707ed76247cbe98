// display.h -- what a device's screen shows: the frame, its pixels and the pointer's arrow
//
// Shared by the devices that draw pixels themselves (the SDL window, the browser canvas), so
// both show the console, its cursor and the pointer alike.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/core/picture.h"
#include "platform/screen.h"

namespace platform::core::display {

inline constexpr int kWidth = kScreenWidth;
inline constexpr int kHeight = kScreenHeight;
// Frames are shown at most this often.
inline constexpr std::uint64_t kFrameUs = 16'667;
// Half a period of the console cursor's blink.
inline constexpr std::uint64_t kBlinkUs = 133'000;

// The 16 colours as 32-bit pixels, by colour index.
using Palette = std::array<std::uint32_t, 16>;

// How a device's 32-bit pixels hold a colour: 0xAARRGGBB (SDL's ARGB8888), or 0xAABBGGRR (a
// canvas's RGBA bytes read as little-endian words).
enum class PixelOrder { kArgb, kAbgr };

// The palette's colours as opaque pixels in that order.
constexpr Palette PackedPalette(PixelOrder order) {
  Palette packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const picture::Rgb c = picture::kPalette[i];
    const std::uint32_t first = order == PixelOrder::kArgb ? c.r : c.b;
    const std::uint32_t last = order == PixelOrder::kArgb ? c.b : c.r;
    packed[i] = 0xFF000000u | first << 16 | std::uint32_t{c.g} << 8 | last;
  }
  return packed;
}

// What a frame shows; a new one is drawn when this changes.
struct Frame {
  std::uint64_t generation = 0;
  bool graphics = false;
  bool cursor_on = false;
  bool pointer = false;
  int pointer_x = 0;
  int pointer_y = 0;
  bool operator==(const Frame&) const = default;
  // The same picture under the pointer.
  bool SamePicture(const Frame& other) const {
    return generation == other.generation && graphics == other.graphics &&
           cursor_on == other.cursor_on;
  }
};

// The frame the screen should show at that time.
Frame Wanted(std::uint64_t now);
// When a frame that shows the picture of `shown` next changes by itself (the cursor's blink),
// or never (the largest time).
std::uint64_t NextChange(const Frame& shown, std::uint64_t now);

// The picture without the pointer: the graphics screen, or the console and its cursor.
// Rows are stride pixels apart.
void DrawPicture(const Frame& frame, const Palette& palette, std::uint32_t* pixels, int stride);

// The classic arrow, its hot spot at the tip.
inline constexpr int kPointerWidth = 11;
inline constexpr int kPointerHeight = 19;
enum class PointerInk { kClear, kOutline, kBody };
PointerInk PointerPixel(int x, int y);

// The pause sign: "PAUSA" in the font on a dark box a few pixels wider all round.
inline constexpr int kPauseSignWidth = 5 * 8 + 8;
inline constexpr int kPauseSignHeight = 16 + 8;
// A pixel of the sign's letters, not of its box.
bool PauseSignLetter(int x, int y);

}  // namespace platform::core::display
