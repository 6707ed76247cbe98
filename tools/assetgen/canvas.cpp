// canvas.cpp -- the drawing surface of the picture generator
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include "platform/core/font.h"
#include "platform/screen.h"

namespace assetgen {
namespace {

// Draws shapes, dithers, character pictures, sprites and enlarged text into an image of one byte
// per pixel. The drawing methods end in Plot, directly or through Fill, and the clipping is done
// there, so shapes may lie partly or wholly outside the image. Nothing is blended: a later call
// overwrites an earlier one, and the order of calls decides what lies on top. Drawing and
// measuring text both take their advances from Span, which keeps centred text in step with what is
// drawn.
constexpr int kGlyphWidth = platform::kCellWidth;
constexpr int kGlyphHeight = platform::kCellHeight;
constexpr int kTightSpace = 4;  // the width of a blank in tight text, in font pixels

// The 4 x 4 ordered-dither thresholds 0..15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Where the polygon's edges cross the horizontal line at height y.
std::vector<double> Crossings(std::span<const Point> corners, double y) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point a = corners[i], b = corners[(i + 1) % corners.size()];
    // Skips edges with both ends on the same side of the line. That includes horizontal edges, so
    // the division below has a nonzero divisor, and a closed outline yields an even number of
    // crossings.
    if ((a.y <= y) == (b.y <= y)) continue;
    // Linear interpolation along the edge: from (0, 0) to (10, 4), the line y = 1.5 is crossed at
    // x = 3.75.
    xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

// The font columns a glyph is set in: all eight, or in tight text its ink and a gap.
struct GlyphSpan {
  int first;
  int advance;
};

GlyphSpan Span(char c, bool tight) {
  if (!tight) return {0, kGlyphWidth};
  // The rows are merged into one byte whose set bits are the columns with ink in at least one row;
  // the highest bit is the leftmost column.
  std::uint8_t ink = 0;
  for (const std::uint8_t row : platform::kFont[static_cast<unsigned char>(c)]) ink |= row;
  // Without this case a blank would give first 8, last -1 and an advance of -7, moving the text
  // backwards.
  if (ink == 0) return {0, kTightSpace};
  // For ink 0x3C, first is 2 and last is 5, so the advance is 5: four columns of ink and one of
  // gap.
  const int first = std::countl_zero(ink), last = kGlyphWidth - 1 - std::countr_zero(ink);
  return {first, last - first + 2};
}

// The sprite's pixels that are black and joined to its border through black pixels.
std::vector<bool> Background(const pantalla::Sprite& sprite) {
  constexpr int kSize = ctes::CellSize;
  std::vector<bool> background(sprite.size(), false);
  std::vector<int> pending;
  for (int i = 0; i < kSize; ++i) {
    // Seeds the fill with the top, bottom, left and right border pixels. Corners are pushed twice,
    // which the test on popping absorbs.
    for (const int edge : {i, kSize * (kSize - 1) + i, i * kSize, i * kSize + kSize - 1}) {
      pending.push_back(edge);
    }
  }
  while (!pending.empty()) {
    const int i = pending.back();
    pending.pop_back();
    // A coloured pixel stops the spread, so black enclosed by colour stays part of the sprite.
    // Skipping marked pixels is what lets the loop end.
    if (background[i] || sprite[i] != 0) continue;
    background[i] = true;
    const int x = i % kSize, y = i / kSize;
    // The column tests stop a step sideways from wrapping into the neighbouring row; the row tests
    // keep the index inside the sprite.
    if (x > 0) pending.push_back(i - 1);
    if (x < kSize - 1) pending.push_back(i + 1);
    if (y > 0) pending.push_back(i - kSize);
    if (y < kSize - 1) pending.push_back(i + kSize);
  }
  return background;
}

}  // namespace

Canvas::Canvas(int width, int height, std::uint8_t colour)
    : image_{width, height,
             std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), colour)} {}

void Canvas::Plot(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  image_.pixels[static_cast<std::size_t>(y * image_.width + x)] = colour;
}

void Canvas::Fill(Rect r, std::uint8_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) Plot(x, y, colour);
  }
}

void Canvas::Frame(Rect r, int thickness, std::uint8_t colour) {
  Fill({r.x, r.y, r.w, thickness}, colour);
  Fill({r.x, r.y + r.h - thickness, r.w, thickness}, colour);
  Fill({r.x, r.y, thickness, r.h}, colour);
  Fill({r.x + r.w - thickness, r.y, thickness, r.h}, colour);
}

void Canvas::Line(Point a, Point b, std::uint8_t colour, int thickness) {
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  // An even pen cannot be centred and reaches further right and down: thickness 2 gives half 0,
  // thickness 3 gives half 1.
  const int half = (thickness - 1) / 2;
  // Bresenham's algorithm with dy kept negative, so one error term serves every direction. From
  // (0, 0) to (3, 1) it visits (0, 0), (1, 0), (2, 1) and (3, 1).
  for (int error = dx + dy;;) {
    Fill({a.x - half, a.y - half, thickness, thickness}, colour);
    if (a.x == b.x && a.y == b.y) return;
    // Both tests use the value from before either step, which allows a diagonal move in one round.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      a.x += sx;
    }
    if (twice <= dx) {
      error += dx;
      a.y += sy;
    }
  }
}

void Canvas::Disc(Point centre, int radius, std::uint8_t colour) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      // In whole numbers this is the same as lying within radius + 0.5 of the centre, which rounds
      // the disc off. For radius 3 the limit is 12: offset (3, 1) is inside, (3, 2) is not.
      if (dx * dx + dy * dy <= radius * radius + radius) Plot(centre.x + dx, centre.y + dy, colour);
    }
  }
}

void Canvas::Polygon(std::span<const Point> corners, std::uint8_t colour) {
  // There must be at least one corner, because low and high are dereferenced.
  const auto [low, high] = std::minmax_element(corners.begin(), corners.end(),
                                               [](Point a, Point b) { return a.y < b.y; });
  for (int y = low->y; y <= high->y; ++y) {
    // Corners are whole numbers, so a line at half height does not pass through one.
    const std::vector<double> xs = Crossings(corners, y + 0.5);
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Fills between a pair of crossings where pixel centres lie inside: 3.75 and 8.2 give pixels
      // 4 to 7.
      for (int x = static_cast<int>(xs[i] + 0.5); x + 0.5 < xs[i + 1]; ++x) Plot(x, y, colour);
    }
  }
}

void Canvas::Dither(Rect r, std::uint8_t first, std::uint8_t second, int level) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      // The threshold depends on canvas coordinates, not on the rectangle, so neighbouring dithers
      // join without a seam. Level 0 gives only first, level 16 only second.
      Plot(x, y, kBayer[y & 3][x & 3] < level ? second : first);
    }
  }
}

void Canvas::Gradient(Rect r, std::uint8_t top, std::uint8_t bottom) {
  for (int row = 0; row < r.h; ++row) {
    // Rounds to the nearest of the levels 0 to 16: with five rows they are 0, 4, 8, 12 and 16. A
    // single row takes level 0, avoiding a division by zero.
    const int level = r.h > 1 ? (row * 16 + (r.h - 1) / 2) / (r.h - 1) : 0;
    Dither({r.x, r.y + row, r.w, 1}, top, bottom, level);
  }
}

void Canvas::Art(Point at, std::span<const std::string_view> rows, Legend legend, int scale) {
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int column = 0; column < static_cast<int>(rows[row].size()); ++column) {
      for (const auto& [symbol, colour] : legend) {
        // The search goes on after a match, so if a symbol is listed twice the later colour wins.
        if (rows[row][column] != symbol) continue;
        Fill({at.x + column * scale, at.y + row * scale, scale, scale}, colour);
      }
    }
  }
}

void Canvas::Paste(Point at, const picture::Image& image, int scale) {
  for (int i = 0; i < image.width * image.height; ++i) {
    Fill({at.x + i % image.width * scale, at.y + i / image.width * scale, scale, scale},
         image.pixels[static_cast<std::size_t>(i)]);
  }
}

void Canvas::Sprite(Point at, const pantalla::Sprite& sprite, int scale, bool cutout) {
  // Without cutout the mask is all false and black pixels are drawn too.
  const std::vector<bool> hidden = cutout ? Background(sprite) : std::vector<bool>(sprite.size());
  for (int i = 0; i < static_cast<int>(sprite.size()); ++i) {
    if (hidden[i]) continue;
    const Point cell{i % ctes::CellSize, i / ctes::CellSize};
    Fill({at.x + cell.x * scale, at.y + cell.y * scale, scale, scale},
         static_cast<std::uint8_t>(sprite[i]));
  }
}

void Canvas::TextBody(Point at, std::string_view text, const TextStyle& style,
                      std::uint8_t colour) {
  int left = at.x;
  for (const char c : text) {
    const std::uint8_t* glyph = platform::kFont[static_cast<unsigned char>(c)];
    const GlyphSpan span = Span(c, style.tight);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int bit = 0; bit < kGlyphWidth; ++bit) {
        if (!(glyph[row] & (0x80 >> bit))) continue;
        // Subtracting span.first moves the first inked column of tight text to the left edge.
        Fill({left + (bit - span.first) * style.scale_x, at.y + row * style.scale_y, style.scale_x,
              style.scale_y},
             colour);
      }
    }
    left += span.advance * style.scale_x;
  }
}

void Canvas::Text(Point at, std::string_view text, const TextStyle& style) {
  const int size = style.edge_size;
  if (style.edge == TextStyle::Edge::kShadow) {
    TextBody({at.x + size, at.y + size}, text, style, style.edge_colour);
  } else if (style.edge == TextStyle::Edge::kOutline) {
    // Size 2 draws the text 25 times, at offsets -2 to 2 both ways.
    for (int dy = -size; dy <= size; ++dy) {
      for (int dx = -size; dx <= size; ++dx) {
        TextBody({at.x + dx, at.y + dy}, text, style, style.edge_colour);
      }
    }
  }
  // The body comes last, so the edge shows only around the letters.
  TextBody(at, text, style, style.colour);
}

void Canvas::CentredText(int y, std::string_view text, const TextStyle& style) {
  Text({(width() - TextWidth(text, style)) / 2, y}, text, style);
}

int TextWidth(std::string_view text, const TextStyle& style) {
  int width = 0;
  // In tight text the sum includes the gap after the last inked glyph.
  for (const char c : text) width += Span(c, style.tight).advance * style.scale_x;
  return width;
}

}  // namespace assetgen
