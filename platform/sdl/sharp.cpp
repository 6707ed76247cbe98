// sharp.cpp -- the picture scaled as sharp scaling shows it, drawn again only where it changed
#include "platform/sdl/sharp.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/core/display.h"

namespace platform::sdl::sharp {
namespace {

constexpr int kOne = 256;  // a weight of the whole second pixel

// The two colours mixed, `weight` 256ths of the second; alpha stays opaque.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  // With no share of the second colour, or two equal ones, a comes back untouched, its own alpha
  // byte included.
  if (weight == 0 || a == b) return a;
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t v = kOne - w;
  // Red and blue share one multiplication: the weights add up to 256, so blue peaks at 0xFF00,
  // below red's bits, and red at 0xFF000000, which still fits 32 bits. The shift drops the
  // fraction: 0 and 255 at weight 64 give 63.
  const std::uint32_t red_blue = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
  const std::uint32_t green = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8 & 0x00FF00u;
  return 0xFF000000u | red_blue | green;
}

// The first and one past the last pixel shown whose taps touch picture pixels first..last.
void ReachAlong(const std::vector<Tap>& taps, int first, int last, int& from, int& to) {
  const auto touches = [&](const Tap& tap) {
    return (tap.first >= first && tap.first <= last) ||
           (tap.weight > 0 && tap.second >= first && tap.second <= last);
  };
  const auto begin = std::find_if(taps.begin(), taps.end(), touches);
  // Searching from the back, base() lands one past the last match. Positions along an axis never
  // go back, so everything between the two matches touches the range as well.
  const auto end = std::find_if(taps.rbegin(), taps.rend(), touches).base();
  from = static_cast<int>(begin - taps.begin());
  // With no match, begin is the size and end is 0; the max turns that into an empty range.
  to = std::max(from, static_cast<int>(end - taps.begin()));
}

}  // namespace

// With 640 pixels doubled to 1280 and shown as 1440, pixel 2 sits at 440, that is 184/256 past
// enlarged pixel 1. Enlarged pixels 1 and 2 belong to picture pixels 0 and 1, so its tap is {0, 1,
// 184}. picture and multiple must be at least 1 when shown is positive.
std::vector<Tap> Taps(int picture, int multiple, int shown) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(0, shown)));
  const int enlarged = picture * multiple;
  for (int i = 0; i < shown; ++i) {
    // The centre of pixel i on the enlarged picture, in 256ths of its pixels, less half a pixel:
    // bilinear smoothing mixes the two enlarged pixels either side of it.
    const std::int64_t at = (std::int64_t{2 * i + 1} * enlarged * kOne / shown - kOne) / 2;
    // The outermost centres can fall before the first enlarged pixel (pixel 0 above gives -14) and
    // would otherwise index outside the picture.
    const std::int64_t clamped = std::clamp<std::int64_t>(at, 0, std::int64_t{enlarged - 1} * kOne);
    const int low = static_cast<int>(clamped / kOne);
    const int high = std::min(low + 1, enlarged - 1);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.first = low / multiple;
    tap.second = high / multiple;
    // Between two copies of the same picture pixel there is nothing to mix, and weight 0 lets Mix
    // and Draw skip the work.
    tap.weight = tap.first == tap.second ? 0 : static_cast<int>(clamped % kOne);
  }
  return taps;
}

Scaler For(const layout::Layout& fit) {
  // Only the rectangle's size counts, so shown coordinates start at the picture's own top left,
  // not the window's.
  return {Taps(core::display::kWidth, fit.multiple, fit.picture.w),
          Taps(core::display::kHeight, fit.multiple, fit.picture.h)};
}

layout::Rect Reach(const Scaler& scaler, const layout::Rect& changed) {
  if (changed.w <= 0 || changed.h <= 0) return {};
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  ReachAlong(scaler.across, changed.x, changed.x + changed.w - 1, left, right);
  ReachAlong(scaler.down, changed.y, changed.y + changed.h - 1, top, bottom);
  if (right == left || bottom == top) return {};
  return {left, top, right - left, bottom - top};
}

void Draw(const Scaler& scaler, const std::uint32_t* picture, int picture_stride,
          const layout::Rect& region, std::uint32_t* target, int target_stride) {
  for (int y = 0; y < region.h; ++y) {
    // The taps are indexed unchecked: region must lie within the scaler's shown size, as what
    // Reach returns does.
    const Tap& row = scaler.down[static_cast<std::size_t>(region.y + y)];
    const std::uint32_t* upper = picture + std::ptrdiff_t{row.first} * picture_stride;
    const std::uint32_t* lower = picture + std::ptrdiff_t{row.second} * picture_stride;
    std::uint32_t* out = target + std::ptrdiff_t{y} * target_stride;
    for (int x = 0; x < region.w; ++x) {
      const Tap& column = scaler.across[static_cast<std::size_t>(region.x + x)];
      const std::uint32_t top = Mix(upper[column.first], upper[column.second], column.weight);
      // An unmixed row needs no second horizontal mix.
      if (row.weight == 0) {
        out[x] = top;
        continue;
      }
      const std::uint32_t bottom = Mix(lower[column.first], lower[column.second], column.weight);
      out[x] = Mix(top, bottom, row.weight);
    }
  }
}

layout::Rect Changed(const std::uint32_t* before, const std::uint32_t* after, int width,
                     int height) {
  const auto row_bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  // Both pictures are read as tightly packed, width pixels to a row.
  const auto same_row = [&](int y) {
    return std::memcmp(before + std::ptrdiff_t{y} * width, after + std::ptrdiff_t{y} * width,
                       row_bytes) == 0;
  };
  int top = 0;
  while (top < height && same_row(top)) ++top;
  if (top == height) return {};
  // Row top is known to differ, so the upward search stops there at the latest and needs no bound.
  int bottom = height;
  while (same_row(bottom - 1)) --bottom;
  int left = width;
  int right = 0;
  // Each row is searched only outside the span found so far, so left can only shrink and right
  // only grow; an unchanged row between changed ones alters neither.
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* a = before + std::ptrdiff_t{y} * width;
    const std::uint32_t* b = after + std::ptrdiff_t{y} * width;
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    int end = width;
    while (end > right && a[end - 1] == b[end - 1]) --end;
    right = std::max(right, end);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace platform::sdl::sharp
