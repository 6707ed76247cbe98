// scenery.h -- pieces that several pictures share: titles, text blocks, boxes, key caps
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "board/sprite.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {

// The colour names of the 16-colour palette.
enum Colour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// Large tight text with a thick outline and a shadow, centred across the canvas.
void Headline(Canvas& canvas, int y, std::string_view text, int scale, std::uint8_t colour,
              std::uint8_t outline);
// Lines separated by '\n', one below the other from `at`, `spacing` pixels apart.
void TextBlock(Canvas& canvas, Point at, std::string_view lines, const TextStyle& style,
               int spacing);
// The same, each line centred across the canvas.
void CentredBlock(Canvas& canvas, int y, std::string_view lines, const TextStyle& style,
                  int spacing);
// A panel: `fill` inside a two-pixel border.
void Box(Canvas& canvas, Rect r, std::uint8_t fill, std::uint8_t border);
// A keyboard key with its legend in black, lit from the top left.
void KeyCap(Canvas& canvas, Rect r, std::string_view legend);
// A five-pointed star, point up.
void Star(Canvas& canvas, Point centre, int radius, std::uint8_t colour);
// Cut-out sprites enlarged side by side, `gap` pixels apart, the row centred across the canvas.
void SpriteRow(Canvas& canvas, int y, std::initializer_list<const pantalla::Sprite*> sprites,
               int scale, int gap);

}  // namespace assetgen
