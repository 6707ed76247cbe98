// sharp.h -- the picture scaled as sharp scaling shows it, drawn again only where it changed
//
// Sharp scaling enlarges each pixel to a whole multiple and smooths that up to the size shown.
// Each pixel shown is worked out from the picture alone, the same way whatever is drawn around
// it, so a region drawn again joins the rest without a seam. Plain code with no SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/layout.h"

namespace platform::sdl::sharp {

// For one pixel shown along an axis: the two picture pixels it lies between, and the share of
// the second in 256ths.
struct Tap {
  int first = 0;
  int second = 0;
  int weight = 0;
};

// Every pixel's taps along an axis of `picture` pixels enlarged `multiple` times, then smoothed
// to `shown` pixels.
std::vector<Tap> Taps(int picture, int multiple, int shown);

struct Scaler {
  std::vector<Tap> across;
  std::vector<Tap> down;
};

// The 640 x 480 picture for a layout: whole multiples, smoothed up to the picture's rectangle.
Scaler For(const layout::Layout& fit);
// The rectangle of pixels shown that the picture's pixels in `changed` reach (empty for none).
layout::Rect Reach(const Scaler& scaler, const layout::Rect& changed);
// Draws the pixels shown in `region` from the picture (0xAARRGGBB, rows picture_stride pixels
// apart) into target, whose first pixel is the region's top left, rows target_stride apart.
void Draw(const Scaler& scaler, const std::uint32_t* picture, int picture_stride,
          const layout::Rect& region, std::uint32_t* target, int target_stride);

// The rectangle of pixels that differ between two pictures of the same size (empty for none).
layout::Rect Changed(const std::uint32_t* before, const std::uint32_t* after, int width,
                     int height);

}  // namespace platform::sdl::sharp
