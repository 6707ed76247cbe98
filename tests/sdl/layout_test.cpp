// layout_test.cpp -- the picture's place and size in windows and screens of many sizes
#include "platform/sdl/layout.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::layout::Fit;
using platform::sdl::layout::Layout;
using platform::sdl::layout::Rect;
using platform::sdl::options::Scaling;

// Fits the picture, 640 x 480 at its own size, into windows and screens of many sizes, and
// compares the whole multiple and the rectangle with a table for both scalings.
TEST(Layout, EachScalingFillsWhatItMayAndCentres) {
  struct Case {
    int width;
    int height;
    Scaling scaling;
    int multiple;
    Rect picture;
  };
  // Each offset is half of what is left over, rounded down: 1366 x 768 with integer scaling leaves
  // 726 and 288, so the picture starts at 363, 144. Sharp scaling there takes the full height, 768
  // * 4 / 3 = 1024 wide, and the multiple stays 1 because 1024 is less than twice 640. A window
  // smaller than the picture shrinks it to 4:3 in both scalings, with the multiple still 1.
  const Case cases[] = {
      {640, 480, Scaling::kInteger, 1, {0, 0, 640, 480}},
      {640, 480, Scaling::kSharp, 1, {0, 0, 640, 480}},
      {1366, 768, Scaling::kInteger, 1, {363, 144, 640, 480}},
      {1366, 768, Scaling::kSharp, 1, {171, 0, 1024, 768}},
      {1920, 1080, Scaling::kInteger, 2, {320, 60, 1280, 960}},
      {1920, 1080, Scaling::kSharp, 2, {240, 0, 1440, 1080}},
      {1280, 1024, Scaling::kSharp, 2, {0, 32, 1280, 960}},  // taller than 4:3
      {1280, 960, Scaling::kInteger, 2, {0, 0, 1280, 960}},
      {3840, 2160, Scaling::kInteger, 4, {640, 120, 2560, 1920}},
      {3840, 2160, Scaling::kSharp, 4, {480, 0, 2880, 2160}},
      {1919, 1439, Scaling::kInteger, 2, {319, 239, 1280, 960}},  // just short of 3
      {1919, 1439, Scaling::kSharp, 2, {0, 0, 1918, 1438}},
      {500, 400, Scaling::kInteger, 1, {0, 12, 500, 375}},  // smaller than the picture
      {500, 400, Scaling::kSharp, 1, {0, 12, 500, 375}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height
                                    << (c.scaling == Scaling::kSharp ? " sharp" : " integer"));
    const Layout layout = Fit(c.width, c.height, c.scaling);
    EXPECT_EQ(layout.multiple, c.multiple);
    EXPECT_EQ(layout.picture, c.picture) << layout.picture.x << "," << layout.picture.y << " "
                                         << layout.picture.w << " x " << layout.picture.h;
  }
}

}  // namespace
