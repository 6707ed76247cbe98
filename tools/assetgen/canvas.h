// canvas.h -- a small 16-colour drawing surface: shapes, dithers, ASCII art, sprites, text
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "board/sprite.h"
#include "platform/core/picture.h"

namespace assetgen {

struct Point {
  int x, y;
};

struct Rect {
  int x, y, w, h;
};

// Which colour each character of an ASCII-art picture stands for; other characters
// are transparent.
using Legend = std::initializer_list<std::pair<char, std::uint8_t>>;

// How text is drawn: the 8 x 16 font enlarged, optionally with an outline (drawn at
// every offset up to `edge` pixels) or a shadow (`edge` pixels down and to the right).
// Tight text sets each glyph by its ink, one font pixel apart, instead of 8 pixels apart.
struct TextStyle {
  enum class Edge { kNone, kOutline, kShadow };
  std::uint8_t colour = 15;
  int scale_x = 1;
  int scale_y = 1;
  Edge edge = Edge::kNone;
  std::uint8_t edge_colour = 0;
  int edge_size = 1;
  bool tight = false;
};

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t colour = 0);

  const picture::Image& image() const { return image_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }

  // Every drawing is clipped to the canvas.
  void Plot(int x, int y, std::uint8_t colour);
  void Fill(Rect r, std::uint8_t colour);
  // A border of `thickness` pixels inside r.
  void Frame(Rect r, int thickness, std::uint8_t colour);
  // A square pen of `thickness` pixels along the line, both ends included.
  void Line(Point a, Point b, std::uint8_t colour, int thickness = 1);
  void Disc(Point centre, int radius, std::uint8_t colour);
  // Filled, even-odd rule over pixel centres.
  void Polygon(std::span<const Point> corners, std::uint8_t colour);
  // An ordered dither: `level` sixteenths of the pixels in `second`, the rest in `first`.
  void Dither(Rect r, std::uint8_t first, std::uint8_t second, int level);
  // A dithered blend from `top` at the first row to `bottom` at the last.
  void Gradient(Rect r, std::uint8_t top, std::uint8_t bottom);
  // Each character of a row is a `scale` x `scale` block.
  void Art(Point at, std::span<const std::string_view> rows, Legend legend, int scale = 1);
  // Another picture, each pixel a `scale` x `scale` block.
  void Paste(Point at, const picture::Image& image, int scale = 1);
  // A cut-out sprite leaves its black background (black touching its border) undrawn.
  void Sprite(Point at, const pantalla::Sprite& sprite, int scale = 1, bool cutout = false);
  // CP437 text with its top-left corner at `at` (the edge may reach beyond it).
  void Text(Point at, std::string_view text, const TextStyle& style);
  // The same, centred across the canvas.
  void CentredText(int y, std::string_view text, const TextStyle& style);

 private:
  void TextBody(Point at, std::string_view text, const TextStyle& style, std::uint8_t colour);

  picture::Image image_;
};

// The width of the text's body in pixels, without its edge.
int TextWidth(std::string_view text, const TextStyle& style);

}  // namespace assetgen
