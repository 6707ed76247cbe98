// layout.cpp -- where the 640 x 480 picture goes in the window, and at what size
#include "platform/sdl/layout.h"

#include <algorithm>

#include "platform/core/display.h"

namespace platform::sdl::layout {
namespace {

using core::display::kHeight;
using core::display::kWidth;

Rect Centred(int width, int height, int output_width, int output_height) {
  // An odd leftover pixel goes to the right or bottom bar, since the halves round down.
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

// The largest 4:3 that fits.
Rect FourByThree(int output_width, int output_height) {
  // Multiplying before dividing keeps the ratio in whole numbers: 1920 x 1080 gives min(1920,
  // 1440), so 1440 x 1080.
  const int width = std::min(output_width, output_height * kWidth / kHeight);
  return Centred(width, width * kHeight / kWidth, output_width, output_height);
}

}  // namespace

Layout Fit(int output_width, int output_height, options::Scaling scaling) {
  const int multiple = std::min(output_width / kWidth, output_height / kHeight);
  // Zero means one side is too short; the multiple stays 1 and the rectangle shrinks instead.
  if (multiple < 1) return {1, FourByThree(output_width, output_height)};
  if (scaling == options::Scaling::kSharp) {
    return {multiple, FourByThree(output_width, output_height)};
  }
  // At 1920 x 1080 the multiple is min(3, 2) = 2: 1280 x 960 at 320, 60.
  return {multiple, Centred(kWidth * multiple, kHeight * multiple, output_width, output_height)};
}

}  // namespace platform::sdl::layout
