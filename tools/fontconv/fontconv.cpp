// fontconv.cpp -- turns the gzipped 8 x 16 PSF console font into the game's CP437 font table
//
// Usage: fontconv <font.psf.gz> <font.cpp>. Each CP437 byte gets the glyph that the
// font's Unicode map gives as that character's own; the glyphs such fonts lack, or have
// only a stand-in for (a single line for a double one), are drawn here.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace {

// Unzips a PSF font, indexes its glyphs by Unicode code point and writes a C++ table of 256
// glyphs. Control runs as one chain from main: ReadGzip, ReadFont, Cp437Glyphs, Source. Each stage
// hands its whole result to the next, and the output file is opened only after the last one. The
// stages report failure by throwing, which main turns into a message and exit code 1. A glyph is
// 16 bytes, top row first, with the highest bit as the leftmost pixel; the font's glyphs and the
// drawn ones share this form, so they can be mixed freely in the table.
constexpr int kHeight = 16;
using Glyph = std::array<std::uint8_t, kHeight>;
using Bytes = std::vector<std::uint8_t>;

// A glyph's entry in the Unicode map lists its own character first, then the ones it
// stands in for.
struct Font {
  std::vector<Glyph> glyphs;
  // The values of both maps are indices into `glyphs`, so the glyphs must keep the order they have
  // in the file.
  std::map<char32_t, std::size_t> own;
  std::map<char32_t, std::size_t> stand_in;
};

// emplace leaves an existing entry alone, so when two glyphs claim the same code point in the same
// map, the earlier glyph keeps it.
void MapCodePoint(Font& font, char32_t code_point, std::size_t glyph, bool first) {
  (first ? font.own : font.stand_in).emplace(code_point, glyph);
}

Bytes ReadGzip(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) throw std::runtime_error("can't open the font " + path);
  Bytes bytes;
  std::array<std::uint8_t, 4096> chunk{};
  int count;
  // gzread gives the number of bytes, 0 at the end and a negative number on an error, so both
  // outcomes leave the loop. zlib passes a file that isn't gzipped through unchanged, so a plain
  // PSF file works too.
  while ((count = gzread(in, chunk.data(), chunk.size())) > 0) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
  }
  gzclose(in);
  // Tested only after gzclose, so the file is closed on the error path as well.
  if (count < 0) throw std::runtime_error("can't read the font " + path);
  return bytes;
}

// Reads a little-endian number of up to 4 bytes, taking the last byte first: 72 B5 4A 86 gives
// 0x864AB572. The parsers lean on its range check: they walk tables without testing for the end
// themselves, and a truncated file ends in this exception.
std::uint32_t Little(const Bytes& bytes, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) {
    throw std::runtime_error("the font file is cut short");
  }
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// A row of 8 pixels is one byte, so glyph g starts g * 16 bytes after `at`. The list grows as
// bytes are read, so a count larger than the file holds ends in the exception from Little rather
// than in one huge allocation.
void ReadGlyphs(Font& font, const Bytes& bytes, std::size_t at, std::size_t count) {
  for (std::size_t g = 0; g < count; ++g) {
    Glyph glyph{};
    for (int row = 0; row < kHeight; ++row) {
      glyph[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(
          Little(bytes, at + g * kHeight + static_cast<std::size_t>(row), 1));
    }
    font.glyphs.push_back(glyph);
  }
}

// PSF1: 16-bit code points per glyph, 0xFFFE starts sequences, 0xFFFF ends the glyph.
void ReadPsf1Table(Font& font, const Bytes& bytes, std::size_t at) {
  for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    bool in_sequences = false;
    // `at` runs on through the whole table. The loop breaks on 0xFFFF without stepping over it, so
    // the step after the loop is what moves to the next glyph's entry.
    for (bool first = true;; at += 2) {
      const std::uint32_t code = Little(bytes, at, 2);
      if (code == 0xFFFF) break;
      // A sequence is several code points that together make one character, which has no place in
      // a map of single ones. Everything from the first 0xFFFE to the end of the entry is passed
      // over.
      if (code == 0xFFFE) in_sequences = true;
      if (!in_sequences) MapCodePoint(font, code, glyph, std::exchange(first, false));
    }
    at += 2;
  }
}

// PSF2: UTF-8 code points per glyph, 0xFE starts sequences, 0xFF ends the glyph.
void ReadPsf2Table(Font& font, const Bytes& bytes, std::size_t at) {
  for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    // The bytes 0xFE and 0xFF never occur in UTF-8, so the marks can be searched for byte by byte
    // without decoding.
    std::size_t end = at;
    while (Little(bytes, end, 1) != 0xFF) ++end;
    std::string entry(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(end));
    // Without a 0xFE, find returns npos and substr keeps the whole entry.
    entry = entry.substr(0, entry.find('\xFE'));
    for (std::size_t i = 0; i < entry.size();) {
      // DecodeUtf8 moves `i` past the character, which is why the loop has no step of its own.
      // `first` has to be worked out in a statement before the call, as the order in which
      // arguments are evaluated isn't fixed.
      const bool first = i == 0;
      MapCodePoint(font, cp437::DecodeUtf8(entry, i), glyph, first);
    }
    at = end + 1;
  }
}

Font ReadPsf1(const Bytes& bytes) {
  const std::uint32_t mode = Little(bytes, 2, 1);
  if (Little(bytes, 3, 1) != kHeight) throw std::runtime_error("the font is not 16 pixels high");
  Font font;
  // The header is 4 bytes: two of magic number, the mode and the height. Bit 0 of the mode selects
  // 512 glyphs, so the Unicode table starts at 4 + 256 * 16 = 4100 or at 4 + 512 * 16 = 8196.
  ReadGlyphs(font, bytes, 4, (mode & 1) != 0 ? 512 : 256);
  if ((mode & 6) == 0) throw std::runtime_error("the font has no Unicode table");
  ReadPsf1Table(font, bytes, 4 + font.glyphs.size() * kHeight);
  return font;
}

Font ReadPsf2(const Bytes& bytes) {
  const std::uint32_t header_size = Little(bytes, 8, 4);
  const std::uint32_t flags = Little(bytes, 12, 4);
  const std::uint32_t count = Little(bytes, 16, 4);
  const std::uint32_t glyph_size = Little(bytes, 20, 4);
  // ReadGlyphs steps 16 bytes a glyph, so the stored glyph size has to be exactly that, not just
  // the height and width.
  if (Little(bytes, 24, 4) != kHeight || Little(bytes, 28, 4) != 8 || glyph_size != kHeight) {
    throw std::runtime_error("the font is not 8 x 16");
  }
  if ((flags & 1) == 0) throw std::runtime_error("the font has no Unicode table");
  Font font;
  // The glyphs start where the header says it ends, not at a fixed offset, so a header with extra
  // fields is skipped correctly.
  ReadGlyphs(font, bytes, header_size, count);
  // The count is widened first, so that where size_t has 64 bits the product can't wrap at 32.
  ReadPsf2Table(font, bytes, header_size + std::size_t{count} * glyph_size);
  return font;
}

Font ReadFont(const Bytes& bytes) {
  // PSF1 has a 2-byte magic number and PSF2 one of 4, so the shorter is tried first behind its own
  // size test. An empty file falls through to Little and is reported as cut short.
  if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return ReadPsf1(bytes);
  if (Little(bytes, 0, 4) == 0x864AB572) return ReadPsf2(bytes);
  throw std::runtime_error("not a PSF font");
}

// A glyph drawn as 16 rows of 8 pixels, '#' lit.
struct Art {
  int code;
  std::array<const char*, kHeight> rows;
};

// Glyphs console fonts often lack (or have only a stand-in for): the pictograms of the control
// codes and the house of 127.
// clang-format off
constexpr Art kArt[] = {
    {1, {
        "........",
        "........",
        ".######.",
        "#......#",
        "#.#..#.#",
        "#......#",
        "#......#",
        "#.####.#",
        "#..##..#",
        "#......#",
        "#......#",
        ".######.",
        "........",
        "........",
        "........",
        "........",
    }},
    {2, {
        "........",
        "........",
        ".######.",
        "########",
        "##.##.##",
        "########",
        "########",
        "##....##",
        "###..###",
        "########",
        "########",
        ".######.",
        "........",
        "........",
        "........",
        "........",
    }},
    {3, {
        "........",
        "........",
        "........",
        "........",
        ".##.##..",
        "#######.",
        "#######.",
        "#######.",
        "#######.",
        ".#####..",
        "..###...",
        "...#....",
        "........",
        "........",
        "........",
        "........",
    }},
    {5, {
        "........",
        "........",
        "........",
        "...##...",
        "..####..",
        "..####..",
        "###..###",
        "###..###",
        "###..###",
        "...##...",
        "...##...",
        "..####..",
        "........",
        "........",
        "........",
        "........",
    }},
    {6, {
        "........",
        "........",
        "........",
        "...##...",
        "..####..",
        ".######.",
        "########",
        "########",
        ".######.",
        "...##...",
        "...##...",
        "..####..",
        "........",
        "........",
        "........",
        "........",
    }},
    {8, {
        "########",
        "########",
        "########",
        "########",
        "########",
        "########",
        "###..###",
        "##....##",
        "##....##",
        "###..###",
        "########",
        "########",
        "########",
        "########",
        "########",
        "########",
    }},
    {9, {
        "........",
        "........",
        "........",
        "........",
        "........",
        "..####..",
        ".##..##.",
        ".#....#.",
        ".#....#.",
        ".##..##.",
        "..####..",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
    {10, {
        "########",
        "########",
        "########",
        "########",
        "########",
        "##....##",
        "#..##..#",
        "#.####.#",
        "#.####.#",
        "#..##..#",
        "##....##",
        "########",
        "########",
        "########",
        "########",
        "########",
    }},
    {11, {
        "........",
        "........",
        "...####.",
        ".....##.",
        "....#.#.",
        "...#..#.",
        ".####...",
        "##..##..",
        "##..##..",
        "##..##..",
        "##..##..",
        ".####...",
        "........",
        "........",
        "........",
        "........",
    }},
    {12, {
        "........",
        "........",
        "..####..",
        ".##..##.",
        ".##..##.",
        ".##..##.",
        ".##..##.",
        "..####..",
        "...##...",
        ".######.",
        "...##...",
        "...##...",
        "........",
        "........",
        "........",
        "........",
    }},
    {13, {
        "........",
        "........",
        "...#####",
        "...##..#",
        "...#####",
        "...##...",
        "...##...",
        "...##...",
        "...##...",
        ".####...",
        "#####...",
        ".###....",
        "........",
        "........",
        "........",
        "........",
    }},
    {14, {
        "........",
        "........",
        ".#######",
        ".##...##",
        ".#######",
        ".##...##",
        ".##...##",
        ".##...##",
        ".##..###",
        "###.####",
        "###..##.",
        "##......",
        "........",
        "........",
        "........",
        "........",
    }},
    {15, {
        "........",
        "........",
        "........",
        "...##...",
        "##.##.##",
        "..####..",
        "###..###",
        "..####..",
        "##.##.##",
        "...##...",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
    {16, {
        "........",
        "........",
        "........",
        "#.......",
        "###.....",
        "#####...",
        "#######.",
        "#####...",
        "###.....",
        "#.......",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
    {17, {
        "........",
        "........",
        "........",
        "......#.",
        "....###.",
        "..#####.",
        "#######.",
        "..#####.",
        "....###.",
        "......#.",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
    {18, {
        "........",
        "........",
        "...##...",
        "..####..",
        ".######.",
        "...##...",
        "...##...",
        "...##...",
        ".######.",
        "..####..",
        "...##...",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
    {22, {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "#######.",
        "#######.",
        "#######.",
        "#######.",
        "........",
        "........",
        "........",
        "........",
    }},
    {23, {
        "........",
        "........",
        "...##...",
        "..####..",
        ".######.",
        "...##...",
        "...##...",
        "...##...",
        ".######.",
        "..####..",
        "...##...",
        ".######.",
        "........",
        "........",
        "........",
        "........",
    }},
    {28, {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "##......",
        "##......",
        "##......",
        "#######.",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
    {29, {
        "........",
        "........",
        "........",
        "........",
        "........",
        "..#..#..",
        ".##..##.",
        "########",
        ".##..##.",
        "..#..#..",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
    {30, {
        "........",
        "........",
        "........",
        "........",
        "...#....",
        "...#....",
        "..###...",
        "..###...",
        ".#####..",
        ".#####..",
        "#######.",
        "#######.",
        "........",
        "........",
        "........",
        "........",
    }},
    {127, {
        "........",
        "........",
        "........",
        "........",
        "...#....",
        "..###...",
        ".##.##..",
        "##...##.",
        "##...##.",
        "##...##.",
        "#######.",
        "........",
        "........",
        "........",
        "........",
        "........",
    }},
};
// clang-format on

Glyph FromArt(const Art& art) {
  Glyph glyph{};
  for (std::size_t row = 0; row < kHeight; ++row) {
    // Tested before the pixels are read, because the loop below takes eight characters whatever
    // the row's length.
    if (std::string_view(art.rows[row]).size() != 8) {
      throw std::runtime_error("drawn glyph " + std::to_string(art.code) + " has a bad row");
    }
    for (int x = 0; x < 8; ++x) {
      // Column 0 is bit 0x80 and column 7 is bit 0x01, so ".##.##.." becomes 0x6C.
      if (art.rows[row][x] == '#') glyph[row] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return glyph;
}

// The height is even, so row 15 is an odd row and the cell below goes on with an even one: the
// pattern has no seam between stacked cells.
Glyph Repeat(std::uint8_t even, std::uint8_t odd) {
  Glyph glyph{};
  for (std::size_t row = 0; row < kHeight; ++row) glyph[row] = row % 2 ? odd : even;
  return glyph;
}

// `to` is excluded here, unlike the ends of a Span: Rows(8, 16, 0xFF) lights rows 8 to 15, the
// lower half.
Glyph Rows(std::size_t from, std::size_t to, std::uint8_t bits) {
  Glyph glyph{};
  for (std::size_t row = from; row < to; ++row) glyph[row] = bits;
  return glyph;
}

// Shades and block elements: the shades as dither patterns, the blocks exact.
std::optional<Glyph> BlockGlyph(int c) {
  switch (c) {
    case 176:
      // 0x11 and 0x44 each light two of the eight pixels, a quarter; the next pair lights four, a
      // half, and the last six, three quarters. The two bytes of a pair differ, so the lit pixels
      // are staggered from row to row.
      return Repeat(0x11, 0x44);
    case 177:
      return Repeat(0x55, 0xAA);
    case 178:
      return Repeat(0xDD, 0x77);
    case 219:
      return Rows(0, 16, 0xFF);
    case 220:
      return Rows(8, 16, 0xFF);
    case 221:
      return Rows(0, 16, 0xF0);
    case 222:
      return Rows(0, 16, 0x0F);
    case 223:
      return Rows(0, 8, 0xFF);
    default:
      return std::nullopt;
  }
}

// The box-drawing characters with a double line: which arms they have, and whether their
// vertical and horizontal lines are double.
struct Box {
  int code;
  const char* arms;  // of "udlr": up, down, left, right
  bool double_vertical;
  bool double_horizontal;
};

// 0xBA and 0xCD have arms in one direction only. Their flag for the other direction merely sets
// how far the two halves overlap in the middle, which doesn't show.
constexpr Box kBoxes[] = {
    {0xB5, "udl", false, true},  {0xB6, "udl", true, false},  {0xB7, "dl", true, false},
    {0xB8, "dl", false, true},   {0xB9, "udl", true, true},   {0xBA, "ud", true, true},
    {0xBB, "dl", true, true},    {0xBC, "ul", true, true},    {0xBD, "ul", true, false},
    {0xBE, "ul", false, true},   {0xC6, "udr", false, true},  {0xC7, "udr", true, false},
    {0xC8, "ur", true, true},    {0xC9, "dr", true, true},    {0xCA, "ulr", true, true},
    {0xCB, "dlr", true, true},   {0xCC, "udr", true, true},   {0xCD, "lr", true, true},
    {0xCE, "udlr", true, true},  {0xCF, "ulr", false, true},  {0xD0, "ulr", true, false},
    {0xD1, "dlr", false, true},  {0xD2, "dlr", true, false},  {0xD3, "ur", true, false},
    {0xD4, "ur", false, true},   {0xD5, "dr", false, true},   {0xD6, "dr", true, false},
    {0xD7, "udlr", true, false}, {0xD8, "udlr", false, true},
};

struct Span {
  int from;
  int to;  // included
};

// The font's single lines: columns 3 and 4 down, row 7 across. A double line is two such
// strokes with two pixels between them, around the single one.
constexpr Span kSingleColumns{3, 4};
constexpr Span kLeftColumns{1, 2};
constexpr Span kRightColumns{5, 6};
constexpr int kSingleRow = 7;
constexpr int kTopRow = 6;
constexpr int kBottomRow = 9;

// Both ends of both spans are included: columns {1, 2} set 0x60 in each row. Bits are only added,
// so strokes may overlap and be drawn in any order.
void Lit(Glyph& glyph, Span rows, Span columns) {
  for (int row = rows.from; row <= rows.to; ++row) {
    for (int x = columns.from; x <= columns.to; ++x) {
      glyph[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
}

// Each arm is drawn as its strokes from the cell's edge inwards. A stroke with an arm beside
// it turns there at the nearer line across; one without runs on to the farther line, so
// corners nest and tees close. A single line between two arms runs straight through.
Glyph BoxDrawn(const Box& box) {
  const auto has = [&](char arm) {
    return std::string_view(box.arms).find(arm) != std::string_view::npos;
  };
  // For a single line both sides name the same columns, and likewise the same row below. The loops
  // then draw that line twice, and the longer stroke decides where it ends.
  const Span left = box.double_vertical ? kLeftColumns : kSingleColumns;
  const Span right = box.double_vertical ? kRightColumns : kSingleColumns;
  const int top = box.double_horizontal ? kTopRow : kSingleRow;
  const int bottom = box.double_horizontal ? kBottomRow : kSingleRow;
  Glyph glyph{};
  // These two lines matter where a single line crosses a double one. In 0xD8 the vertical strokes
  // stop at row 6 and start again at row 9, which would leave rows 7 and 8 dark; in 0xD7 columns 3
  // and 4 of the line across would be missing.
  if (!box.double_vertical && has('u') && has('d')) Lit(glyph, {0, 15}, kSingleColumns);
  if (!box.double_horizontal && has('l') && has('r')) Lit(glyph, {kSingleRow, kSingleRow}, {0, 7});
  // In 0xC9, arms down and right, the left stroke has no arm beside it and starts at row 6, while
  // the right stroke starts at row 9. With the rows drawn below, that gives an outer corner at
  // column 1, row 6 and an inner one at column 5, row 9.
  for (const auto& [side, columns] : {std::pair{'l', left}, std::pair{'r', right}}) {
    if (has('u')) Lit(glyph, {0, has(side) ? top : bottom}, columns);
    if (has('d')) Lit(glyph, {has(side) ? bottom : top, 15}, columns);
  }
  // The same rule turned a quarter. In 0xCB, arms down, left and right, row 6 has no arm above it,
  // so its two strokes overlap into a full line. Row 9 has the arm down beside it and breaks into
  // columns 0 to 2 and 5 to 7, open to the stem.
  for (const auto& [side, row] : {std::pair{'u', top}, std::pair{'d', bottom}}) {
    if (has('l')) Lit(glyph, {row, row}, {0, has(side) ? left.to : right.to});
    if (has('r')) Lit(glyph, {row, row}, {has(side) ? right.from : left.from, 7});
  }
  return glyph;
}

// Upside down, about the middle of the cell.
Glyph Flipped(Glyph glyph) {
  // Only the order of the rows changes, not the bits in them. The triangle fills rows 4 to 11, so
  // it fills the same rows after the flip.
  std::reverse(glyph.begin(), glyph.end());
  return glyph;
}

std::optional<Glyph> DrawnGlyph(int c) {
  constexpr int kUpTriangle = 30;
  constexpr int kDownTriangle = 31;
  // The dereference relies on kArt having an entry for 30; without it the optional would be empty.
  if (c == kDownTriangle) return Flipped(*DrawnGlyph(kUpTriangle));
  for (const Art& art : kArt) {
    if (art.code == c) return FromArt(art);
  }
  // The codes of the drawn pictures, the boxes and the blocks don't overlap, so the order of the
  // three lookups doesn't affect the result. A code in none of them comes back empty from
  // BlockGlyph.
  for (const Box& box : kBoxes) {
    if (box.code == c) return BoxDrawn(box);
  }
  return BlockGlyph(c);
}

std::optional<Glyph> FontGlyph(const Font& font, const std::map<char32_t, std::size_t>& map,
                               char32_t code_point) {
  const auto found = map.find(code_point);
  if (found == map.end()) return std::nullopt;
  // The index needs no check, as the table readers only store indices below the number of glyphs.
  return font.glyphs[found->second];
}

// These codes get an empty glyph without a look at the font, so a font that has no entry for them
// isn't reported as lacking them.
bool IsBlank(int c) {
  return c == 0 || c == 32 || c == 255;
}

// The font's own glyph, else ours, else the font's stand-in.
std::optional<Glyph> Cp437Glyph(const Font& font, int c) {
  if (IsBlank(c)) return Glyph{};
  const char32_t code_point = cp437::kUnicode[static_cast<std::size_t>(c)];
  if (auto glyph = FontGlyph(font, font.own, code_point)) return glyph;
  if (auto glyph = DrawnGlyph(c)) return glyph;
  return FontGlyph(font, font.stand_in, code_point);
}

std::array<Glyph, 256> Cp437Glyphs(const Font& font) {
  std::array<Glyph, 256> table{};
  std::string missing;
  // The loop goes on after a gap, so that one run names every missing code. Missing means an empty
  // optional; a glyph with no pixel lit counts as found.
  for (int c = 0; c < 256; ++c) {
    const auto glyph = Cp437Glyph(font, c);
    if (glyph) {
      table[static_cast<std::size_t>(c)] = *glyph;
    } else {
      missing += " " + std::to_string(c);
    }
  }
  if (!missing.empty()) throw std::runtime_error("the font lacks the CP437 glyphs" + missing);
  return table;
}

std::string Source(const std::array<Glyph, 256>& table) {
  std::ostringstream out;
  out << "// font.cpp -- the CP437 8 x 16 font, made by fontconv from the console font\n"
      << "#include \"platform/core/font.h\"\n\nnamespace platform {\n\n"
      << "const std::uint8_t kFont[256][16] = {\n";
  char hex[8];
  for (const Glyph& glyph : table) {
    out << "    {";
    for (int row = 0; row < kHeight; ++row) {
      // Two digits with a leading zero, as in 0x0F: always four characters and the terminator,
      // which fit the buffer.
      std::snprintf(hex, sizeof hex, "0x%02X", glyph[static_cast<std::size_t>(row)]);
      out << hex << (row + 1 < kHeight ? ", " : "");
    }
    out << "},\n";
  }
  out << "};\n\n}  // namespace platform\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontconv <font.psf.gz> <font.cpp>\n");
    return 2;
  }
  try {
    const std::string source = Source(Cp437Glyphs(ReadFont(ReadGzip(argv[1]))));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    // The flush brings a failed write, such as on a full disk, to light while it can still be
    // reported; the destructor would swallow it. A file that couldn't be opened is caught here
    // too, since the stream stays in its failed state.
    if (!out.flush()) throw std::runtime_error(std::string("can't write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontconv: %s\n", e.what());
    // The stream was already closed when the exception left the try block. Removing the file on
    // any failure, even one before it was opened, means that neither half a table nor one from an
    // earlier run remains to be taken for a new one.
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
