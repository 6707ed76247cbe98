// fontconv.cpp -- turns the gzipped 8 x 16 PSF console font into the game's CP437 font table
//
// Usage: fontconv <font.psf.gz> <font.cpp>. Each CP437 byte gets the glyph that the
// font's Unicode map gives for it; the few glyphs such fonts lack are drawn here.
#include <zlib.h>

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
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kHeight = 16;
using Glyph = std::array<std::uint8_t, kHeight>;
using Bytes = std::vector<std::uint8_t>;

struct Font {
  std::vector<Glyph> glyphs;
  std::map<char32_t, std::size_t> by_code_point;
};

Bytes ReadGzip(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) throw std::runtime_error("can't open the font " + path);
  Bytes bytes;
  std::array<std::uint8_t, 4096> chunk{};
  int count;
  while ((count = gzread(in, chunk.data(), chunk.size())) > 0) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
  }
  gzclose(in);
  if (count < 0) throw std::runtime_error("can't read the font " + path);
  return bytes;
}

std::uint32_t Little(const Bytes& bytes, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) {
    throw std::runtime_error("the font file is cut short");
  }
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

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
    for (;; at += 2) {
      const std::uint32_t code = Little(bytes, at, 2);
      if (code == 0xFFFF) break;
      if (code == 0xFFFE) in_sequences = true;
      if (!in_sequences) font.by_code_point.emplace(code, glyph);
    }
    at += 2;
  }
}

// PSF2: UTF-8 code points per glyph, 0xFE starts sequences, 0xFF ends the glyph.
void ReadPsf2Table(Font& font, const Bytes& bytes, std::size_t at) {
  for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    std::size_t end = at;
    while (Little(bytes, end, 1) != 0xFF) ++end;
    std::string entry(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(end));
    entry = entry.substr(0, entry.find('\xFE'));
    for (std::size_t i = 0; i < entry.size();) {
      font.by_code_point.emplace(cp437::DecodeUtf8(entry, i), glyph);
    }
    at = end + 1;
  }
}

Font ReadPsf1(const Bytes& bytes) {
  const std::uint32_t mode = Little(bytes, 2, 1);
  if (Little(bytes, 3, 1) != kHeight) throw std::runtime_error("the font is not 16 pixels high");
  Font font;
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
  if (Little(bytes, 24, 4) != kHeight || Little(bytes, 28, 4) != 8 || glyph_size != kHeight) {
    throw std::runtime_error("the font is not 8 x 16");
  }
  if ((flags & 1) == 0) throw std::runtime_error("the font has no Unicode table");
  Font font;
  ReadGlyphs(font, bytes, header_size, count);
  ReadPsf2Table(font, bytes, header_size + std::size_t{count} * glyph_size);
  return font;
}

Font ReadFont(const Bytes& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return ReadPsf1(bytes);
  if (Little(bytes, 0, 4) == 0x864AB572) return ReadPsf2(bytes);
  throw std::runtime_error("not a PSF font");
}

// A glyph drawn as 16 rows of 8 pixels, '#' lit.
struct Art {
  int code;
  std::array<const char*, kHeight> rows;
};

// Glyphs console fonts often lack: the pictograms of the control codes and the house of 127.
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
    if (std::string_view(art.rows[row]).size() != 8) {
      throw std::runtime_error("drawn glyph " + std::to_string(art.code) + " has a bad row");
    }
    for (int x = 0; x < 8; ++x) {
      if (art.rows[row][x] == '#') glyph[row] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return glyph;
}

Glyph Repeat(std::uint8_t even, std::uint8_t odd) {
  Glyph glyph{};
  for (std::size_t row = 0; row < kHeight; ++row) glyph[row] = row % 2 ? odd : even;
  return glyph;
}

Glyph Rows(std::size_t from, std::size_t to, std::uint8_t bits) {
  Glyph glyph{};
  for (std::size_t row = from; row < to; ++row) glyph[row] = bits;
  return glyph;
}

// Shades and block elements: the shades as dither patterns, the blocks exact.
std::optional<Glyph> BlockGlyph(int c) {
  switch (c) {
    case 176:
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

std::optional<Glyph> DrawnGlyph(int c) {
  for (const Art& art : kArt) {
    if (art.code == c) return FromArt(art);
  }
  return BlockGlyph(c);
}

std::optional<Glyph> FontGlyph(const Font& font, char32_t code_point) {
  const auto found = font.by_code_point.find(code_point);
  if (found == font.by_code_point.end()) return std::nullopt;
  return font.glyphs[found->second];
}

bool IsBlank(int c) {
  return c == 0 || c == 32 || c == 255;
}

std::optional<Glyph> Cp437Glyph(const Font& font, int c) {
  if (IsBlank(c)) return Glyph{};
  if (auto glyph = FontGlyph(font, cp437::kUnicode[static_cast<std::size_t>(c)])) return glyph;
  return DrawnGlyph(c);
}

std::array<Glyph, 256> Cp437Glyphs(const Font& font) {
  std::array<Glyph, 256> table{};
  std::string missing;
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
    if (!out.flush()) throw std::runtime_error(std::string("can't write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontconv: %s\n", e.what());
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
