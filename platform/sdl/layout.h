// layout.h -- where the 640 x 480 picture goes in the window, and at what size
#pragma once

#include "platform/sdl/options.h"

namespace platform::sdl::layout {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

struct Layout {
  // The picture is first drawn this many times its size, pixel by pixel (at least once)...
  int multiple = 1;
  // ...and shown here, centred, with black bars around it.
  Rect picture;
  bool operator==(const Layout&) const = default;
};

// Integer scaling shows the largest whole multiple that fits; sharp scaling smooths that
// multiple up to the largest 4:3 that fits. An output smaller than 640 x 480 gets the
// largest 4:3 either way.
Layout Fit(int output_width, int output_height, options::Scaling scaling);

}  // namespace platform::sdl::layout
