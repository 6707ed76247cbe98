// fontconv_test.cpp -- the font converter on small made-up PSF1 and PSF2 fonts
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/tempdir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Glyph g of the made-up font shows CP437 byte 255 - g, so a converter that takes
// glyphs by position instead of through the Unicode table gets every row wrong.
int Shown(int glyph) {
  return 255 - glyph;
}

// The character stood_in_for has no glyph of its own: the glyph of 'X' stands in for it.
constexpr int kStandIn = 'X';

bool Mapped(int c, int left_out, int stood_in_for) {
  return c != 0 && c != 32 && c != 255 && c != 178 && c != left_out && c != stood_in_for;
}

void Put(Bytes& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutGlyphs(Bytes& bytes) {
  for (int g = 0; g < 256; ++g) {
    for (int row = 0; row < 16; ++row)
      bytes.push_back(static_cast<std::uint8_t>(row == 0 ? g : row));
  }
}

void PutUtf8(Bytes& bytes, char32_t c) {
  if (c < 0x80) {
    bytes.push_back(static_cast<std::uint8_t>(c));
  } else if (c < 0x800) {
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(0xC0 | (c >> 6)),
                               static_cast<std::uint8_t>(0x80 | (c & 0x3F))});
  } else {
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(0xE0 | (c >> 12)),
                               static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)),
                               static_cast<std::uint8_t>(0x80 | (c & 0x3F))});
  }
}

char32_t CodePoint(int c) {
  return cp437::kUnicode[static_cast<std::size_t>(c)];
}

Bytes Psf2(int left_out, int stood_in_for) {
  Bytes bytes;
  for (const std::uint32_t field : {0x864AB572u, 0u, 32u, 1u, 256u, 16u, 16u, 8u})
    Put(bytes, field, 4);
  PutGlyphs(bytes);
  for (int g = 0; g < 256; ++g) {
    if (Mapped(Shown(g), left_out, stood_in_for)) PutUtf8(bytes, CodePoint(Shown(g)));
    if (Shown(g) == kStandIn && stood_in_for >= 0) PutUtf8(bytes, CodePoint(stood_in_for));
    bytes.push_back(0xFF);
  }
  return bytes;
}

Bytes Psf1(int left_out, int stood_in_for) {
  Bytes bytes = {0x36, 0x04, 0x02, 16};
  PutGlyphs(bytes);
  for (int g = 0; g < 256; ++g) {
    if (Mapped(Shown(g), left_out, stood_in_for)) Put(bytes, CodePoint(Shown(g)), 2);
    if (Shown(g) == kStandIn && stood_in_for >= 0) Put(bytes, CodePoint(stood_in_for), 2);
    Put(bytes, 0xFFFE, 2);  // a sequence, which the converter must not take as a code point
    Put(bytes, 'A', 2);
    Put(bytes, 0xFFFF, 2);
  }
  return bytes;
}

void WriteGzip(const char* name, const Bytes& bytes) {
  gzFile out = gzopen(name, "wb");
  gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(out);
}

int Convert(const char* font) {
  const std::string command = std::string(FONTCONV) + " " + font + " font.cpp 2> errors.txt";
  return WEXITSTATUS(std::system(command.c_str()));
}

// The first row of each of the 256 glyphs in the converter's output.
std::vector<int> FirstRows() {
  std::istringstream source(testing_support::ReadFile("font.cpp"));
  std::vector<int> rows;
  for (std::string line; std::getline(source, line);) {
    unsigned first = 0;
    if (std::sscanf(line.c_str(), " {0x%x,", &first) == 1) rows.push_back(static_cast<int>(first));
  }
  return rows;
}

// One of the two font formats, by the name a test is listed under.
struct FontFormat {
  const char* name;
  Bytes (*make)(int left_out, int stood_in_for);
};

void PrintTo(const FontFormat& format, std::ostream* out) {
  *out << format.name;
}

class FontConverter : public testing::TestWithParam<FontFormat> {
 protected:
  testing_support::TempDir folder_;
};

TEST_P(FontConverter, TakesEachGlyphThroughTheUnicodeTable) {
  WriteGzip("font.psf.gz", GetParam().make(-1, -1));
  ASSERT_EQ(Convert("font.psf.gz"), 0) << testing_support::ReadFile("errors.txt");
  const std::vector<int> rows = FirstRows();
  ASSERT_EQ(rows.size(), 256u);
  EXPECT_EQ(rows['A'], Shown('A'));
  EXPECT_EQ(rows[0xA4], Shown(0xA4));
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[255], 0) << "blank, whatever the font shows for it";
  EXPECT_EQ(rows[178], 0xDD) << "drawn when the font lacks it";
}

TEST_P(FontConverter, AMissingGlyphIsAnErrorNamingIt) {
  WriteGzip("font.psf.gz", GetParam().make(0xA4, -1));
  EXPECT_EQ(Convert("font.psf.gz"), 1);
  EXPECT_NE(testing_support::ReadFile("errors.txt").find("glyphs 164"), std::string::npos)
      << testing_support::ReadFile("errors.txt");
  EXPECT_FALSE(testing_support::Exists("font.cpp"));
}

// A glyph listed after another character is only a stand-in for it (a single line for a
// double one): the converter's own drawing wins, and the stand-in serves only without one.
TEST_P(FontConverter, AStandInGlyphServesOnlyWhereNothingIsDrawnInstead) {
  for (const auto& [code, expected] : {std::pair{0xCD, 0}, std::pair{0xA4, Shown(kStandIn)}}) {
    SCOPED_TRACE(code);
    WriteGzip("font.psf.gz", GetParam().make(-1, code));
    ASSERT_EQ(Convert("font.psf.gz"), 0) << testing_support::ReadFile("errors.txt");
    const std::vector<int> rows = FirstRows();
    ASSERT_EQ(rows.size(), 256u);
    EXPECT_EQ(rows[static_cast<std::size_t>(code)], expected);
    EXPECT_EQ(rows[kStandIn], Shown(kStandIn));
  }
}

// Named, not numbered by the functions' addresses, which change from run to run and so would
// let ctest's filter match no test at all.
INSTANTIATE_TEST_SUITE_P(Formats, FontConverter,
                         testing::Values(FontFormat{"Psf1", Psf1}, FontFormat{"Psf2", Psf2}),
                         [](const testing::TestParamInfo<FontFormat>& format) {
                           return std::string(format.param.name);
                         });

TEST(FontConverterInput, AMissingOrForeignFileIsAnError) {
  testing_support::TempDir folder;
  EXPECT_EQ(Convert("missing.psf.gz"), 1);
  testing_support::WriteFile("plain.txt", "not a font");
  EXPECT_EQ(Convert("plain.txt"), 1);
  EXPECT_NE(testing_support::ReadFile("errors.txt").find("not a PSF font"), std::string::npos);
}

}  // namespace
