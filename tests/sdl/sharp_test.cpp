// sharp_test.cpp -- the picture scaled sharp: whole multiples kept whole, smoothing in between,
// and a region drawn again joining the rest without a seam
#include "platform/sdl/sharp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace sharp = platform::sdl::sharp;
using platform::sdl::layout::Layout;
using platform::sdl::layout::Rect;

// Checks the sharp scaler, which makes each pixel shown from one pixel of the picture or from two
// neighbours mixed by weight. The first test looks at these taps along one side. The second draws
// a patterned picture whole, changes a rectangle of it, draws again only the region which that
// change reaches, and expects the same pixels as a whole new drawing. The width below also serves
// as the row length of the source picture.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

TEST(Sharp, AWholeMultipleRepeatsEachPixelAndSmoothingMixesNeighbours) {
  struct Case {
    int multiple;
    int shown;
    bool smoothed;
  };
  // A row is smooth when the size shown is no whole multiple: 1024 is 1.6 times 640 and needs
  // mixing, while 1280 is exactly twice and must have none.
  const Case cases[] = {{1, 640, false}, {2, 1280, false}, {3, 1920, false},
                        {1, 1024, true}, {2, 1440, true},  {1, 800, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.multiple << " times, shown at " << c.shown);
    const std::vector<sharp::Tap> taps = sharp::Taps(kWidth, c.multiple, c.shown);
    ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.shown));
    int mixed = 0;
    for (int i = 0; i < c.shown; ++i) {
      const sharp::Tap& tap = taps[static_cast<std::size_t>(i)];
      // Each pixel shown lies over its own place of the picture, or between it and the next.
      const int under = i * kWidth / c.shown;
      // With 1024 shown, pixel 5 lies over 5 * 640 / 1024 = 3, so its first tap may be 2 or 3: a
      // mix of 2 and 3 is named by the lower one.
      EXPECT_GE(tap.first, under - 1) << i;
      EXPECT_LE(tap.first, under) << i;
      EXPECT_LE(tap.second - tap.first, 1) << i;
      if (tap.weight > 0) ++mixed;
    }
    if (c.smoothed) {
      EXPECT_GT(mixed, 0);
    } else {
      EXPECT_EQ(mixed, 0);
    }
  }
}

// A picture of the 16 colours in a pattern, so that every pixel has neighbours unlike it.
std::vector<std::uint32_t> Pattern() {
  std::vector<std::uint32_t> picture(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // A step to the right adds 7, or 8 where x / 5 goes up, and a step down adds 3. None is a
      // multiple of 16, so adjoining pixels always differ.
      const auto index = static_cast<std::uint32_t>((x * 7 + y * 3 + x / 5) % 16);
      picture[static_cast<std::size_t>(y * kWidth + x)] = 0xFF000000u | index * 0x0F0B07u;
    }
  }
  return picture;
}

// Draws everything shown into a buffer of its own, with rows packed end to end. Only the size in
// the layout counts here, not the picture's place in the window.
std::vector<std::uint32_t> Whole(const sharp::Scaler& scaler, const Layout& fit,
                                 const std::vector<std::uint32_t>& picture) {
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(fit.picture.w * fit.picture.h));
  sharp::Draw(scaler, picture.data(), kWidth, {0, 0, fit.picture.w, fit.picture.h}, shown.data(),
              fit.picture.w);
  return shown;
}

TEST(Sharp, ARegionDrawnAgainWhereThePictureChangedEqualsAWholeDrawing) {
  const Layout layouts[] = {{1, {0, 0, 640, 480}},
                            {2, {0, 0, 1280, 960}},
                            {1, {171, 0, 1024, 768}},
                            {2, {240, 0, 1440, 1080}}};
  // A single pixel, two opposite corners, a block inside, a full row and a full column: at the
  // edges the reach has to stay within the picture.
  const Rect changes[] = {{320, 240, 1, 1},  {0, 0, 3, 2},     {637, 477, 3, 3},
                          {164, 84, 24, 24}, {0, 100, 640, 1}, {5, 0, 1, 480}};
  const std::vector<std::uint32_t> before = Pattern();
  for (const Layout& fit : layouts) {
    const sharp::Scaler scaler = sharp::For(fit);
    const std::vector<std::uint32_t> shown_before = Whole(scaler, fit, before);
    for (const Rect& change : changes) {
      SCOPED_TRACE(testing::Message()
                   << "shown at " << fit.picture.w << ", change at " << change.x << ", " << change.y
                   << " of " << change.w << " x " << change.h);
      std::vector<std::uint32_t> after = before;
      for (int y = change.y; y < change.y + change.h; ++y) {
        for (int x = change.x; x < change.x + change.w; ++x) {
          // Inverting the colour bits changes every pixel of the rectangle, so the rectangle found
          // must equal it exactly.
          after[static_cast<std::size_t>(y * kWidth + x)] ^= 0x00FFFFFFu;
        }
      }
      const Rect changed = sharp::Changed(before.data(), after.data(), kWidth, kHeight);
      EXPECT_EQ(changed, change);
      // When smoothing, a pixel shown can mix a changed pixel with an unchanged neighbour, so the
      // region to draw must take in such pixels too.
      const Rect reach = sharp::Reach(scaler, changed);
      // Starts from the old drawing, so whatever the reach leaves out keeps its old colour and
      // fails the comparison.
      std::vector<std::uint32_t> shown = shown_before;
      // The target is the first pixel of the region, while the row length stays that of the whole
      // drawing.
      sharp::Draw(scaler, after.data(), kWidth, reach,
                  shown.data() + reach.y * fit.picture.w + reach.x, fit.picture.w);
      EXPECT_EQ(shown, Whole(scaler, fit, after));
    }
  }
  // Two equal pictures give the default rectangle, which means nothing to draw.
  EXPECT_EQ(sharp::Changed(before.data(), before.data(), kWidth, kHeight), Rect{});
}

}  // namespace
