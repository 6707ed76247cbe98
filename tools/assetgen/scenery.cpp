// scenery.cpp -- the shared pieces of the pictures
#include "tools/assetgen/scenery.h"

#include <array>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// Draws composite pieces on a caller's canvas out of its plain fills, frames, texts, polygons and
// sprites. Nothing is kept between calls. Later drawing covers earlier drawing, so the order of
// the canvas calls inside a function is what makes its shadows, rims and bevels. The two text
// blocks share one line splitter and differ only in how a line gets its x.
constexpr int kGlyphHeight = 16;

// An empty line still takes an index, so "A\n\nB" draws A at 0 and B at 2 with a gap between.
// Empty text gives one call with an empty line.
template <class DrawLine>
void EachLine(std::string_view lines, DrawLine draw) {
  for (int index = 0;; ++index) {
    const std::size_t end = lines.find('\n');
    draw(index, lines.substr(0, end));
    if (end == std::string_view::npos) return;
    lines.remove_prefix(end + 1);
  }
}

}  // namespace

void Headline(Canvas& canvas, int y, std::string_view text, int scale, std::uint8_t colour,
              std::uint8_t outline) {
  const int edge = scale / 2 + 1;
  TextStyle style{kBlack, scale, scale, TextStyle::Edge::kOutline, kBlack, edge, true};
  const int x = (canvas.width() - TextWidth(text, style)) / 2;
  // The all-black copy goes first so that the coloured one covers it. Scale 4 gives edge 3 and a
  // shadow 4 pixels right and down.
  canvas.Text({x + edge + 1, y + edge + 1}, text, style);
  style.colour = colour;
  style.edge_colour = outline;
  canvas.Text({x, y}, text, style);
}

void TextBlock(Canvas& canvas, Point at, std::string_view lines, const TextStyle& style,
               int spacing) {
  EachLine(lines, [&](int index, std::string_view line) {
    canvas.Text({at.x, at.y + index * spacing}, line, style);
  });
}

void CentredBlock(Canvas& canvas, int y, std::string_view lines, const TextStyle& style,
                  int spacing) {
  EachLine(lines, [&](int index, std::string_view line) {
    canvas.CentredText(y + index * spacing, line, style);
  });
}

void Box(Canvas& canvas, Rect r, std::uint8_t fill, std::uint8_t border) {
  canvas.Fill(r, fill);
  canvas.Frame(r, 2, border);
}

void KeyCap(Canvas& canvas, Rect r, std::string_view legend) {
  canvas.Fill(r, kDarkGrey);
  canvas.Fill({r.x, r.y, r.w - 3, r.h - 3}, kWhite);
  // White stays visible 2 pixels wide at the left and top, dark grey 3 pixels wide at the right
  // and bottom.
  canvas.Fill({r.x + 2, r.y + 2, r.w - 5, r.h - 5}, kLightGrey);
  canvas.Frame({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, 1, kBlack);
  const TextStyle style{kBlack, 2, 2};
  const int width = TextWidth(legend, style);
  canvas.Text({r.x + (r.w - 3 - width) / 2, r.y + (r.h - 3 - kGlyphHeight) / 2}, legend, style);
}

void Star(Canvas& canvas, Point centre, int radius, std::uint8_t colour) {
  std::array<Point, 10> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const double reach = i % 2 == 0 ? radius : radius * 0.4;
    // Corner 0 is at -90 degrees, which is up because y grows downwards. Corners follow every 36
    // degrees, the odd ones pulled in to 0.4 of the radius.
    const double angle = std::numbers::pi * (static_cast<double>(i) / 5 - 0.5);
    corners[i] = {centre.x + static_cast<int>(std::lround(reach * std::cos(angle))),
                  centre.y + static_cast<int>(std::lround(reach * std::sin(angle)))};
  }
  canvas.Polygon(corners, colour);
}

void SpriteRow(Canvas& canvas, int y, std::initializer_list<const pantalla::Sprite*> sprites,
               int scale, int gap) {
  const int size = ctes::CellSize * scale;
  const int count = static_cast<int>(sprites.size());
  int x = (canvas.width() - count * size - (count - 1) * gap) / 2;
  for (const pantalla::Sprite* sprite : sprites) {
    canvas.Sprite({x, y}, *sprite, scale, true);
    x += size + gap;
  }
}

}  // namespace assetgen
