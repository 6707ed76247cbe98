// data_files_test.cpp -- the pictures and digit images that the build draws for the game
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/picture.h"
#include "tests/support/tempdir.h"

namespace {

// Reads the picture and digit files from the game directory and checks what drawing them relies
// on: full-screen size, a black board area, panels that match the digits, and sixteen colours.
// Bytes gives a file as stored and Pixels expands a run-length picture, so most tests don't depend
// on the converter they would otherwise be testing. The last test sends each file through PNG and
// back and compares the result with the stored bytes.
std::string GameFile(const std::string& name) {
  return std::string(JUEGO_GAME_DIR) + "/" + name;
}

std::vector<std::uint8_t> Bytes(const std::string& name) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  // A failed read is recorded but doesn't stop the test, so callers check the size before indexing
  // by pixel.
  EXPECT_TRUE(picture::ReadBytes(GameFile(name), picture::kMaxPngBytes, bytes, error)) << error;
  return bytes;
}

// Decoded without the converter's help: the pixels each byte's high nibble stands for.
std::vector<std::uint8_t> Pixels(const std::string& name) {
  std::vector<std::uint8_t> pixels;
  // The high nibble is the run length less one and the low nibble the colour: 0x3A gives four
  // pixels of colour 10.
  for (const std::uint8_t byte : Bytes(name)) pixels.insert(pixels.end(), byte / 16 + 1, byte % 16);
  return pixels;
}

constexpr std::array<const char*, 6> kPictures = {"portada.rle", "historia.rle", "menu.rle",
                                                  "fondo.rle",   "fin.rle",      "menupas.rle"};
constexpr std::array<const char*, 10> kDigits = {"cero.raw",   "uno.raw",   "dos.raw",  "tres.raw",
                                                 "cuatro.raw", "cinco.raw", "seis.raw", "siete.raw",
                                                 "ocho.raw",   "nueve.raw"};

TEST(DataFiles, EveryPictureIsExactlyOneFullScreen) {
  for (const char* name : kPictures) {
    EXPECT_EQ(Pixels(name).size(), 640u * 480u) << name;
  }
}

TEST(DataFiles, BackgroundIsPlainBlackWhereTheBoardGoes) {
  const std::vector<std::uint8_t> fondo = Pixels("fondo.rle");
  // Fatal, because the loops below index up to 399 * 640 + 479.
  ASSERT_EQ(fondo.size(), 640u * 480u);
  for (int y = 81; y <= 399; ++y) {
    for (int x = 161; x <= 479; ++x) {
      ASSERT_EQ(fondo[static_cast<std::size_t>(y * 640 + x)], 0) << "at " << x << ", " << y;
    }
  }
}

// The digits are opaque: the panel around the five digits (y 454..477 from x = left on)
// must be their background colour, or each digit shows as a box.
TEST(DataFiles, ScorePanelsAroundTheNumbersMatchTheDigitBackground) {
  const std::vector<std::uint8_t> fondo = Pixels("fondo.rle");
  const std::uint8_t background = Bytes("cero.raw").front();
  ASSERT_EQ(fondo.size(), 640u * 480u);
  for (const int left : {185, 490}) {
    for (int y = 452; y <= 477; ++y) {
      // A margin of two pixels left, right and above: for left = 185 the digits cover x 185..304
      // and the check runs over 183..306.
      for (int x = left - 2; x <= left + 121; ++x) {
        const bool digits = y >= 454 && x >= left && x < left + 120;
        if (digits) continue;
        EXPECT_EQ(fondo[static_cast<std::size_t>(y * 640 + x)], background) << x << ", " << y;
      }
    }
  }
}

TEST(DataFiles, DigitImagesAreTenDistinctFilesOf576Colours) {
  std::vector<std::vector<std::uint8_t>> seen;
  for (const char* name : kDigits) {
    const std::vector<std::uint8_t> digit = Bytes(name);
    EXPECT_EQ(digit.size(), 576u) << name;
    for (const std::uint8_t colour : digit) ASSERT_LT(colour, 16) << name;
    // Each digit is compared with those before it, so every pair is checked once.
    for (const auto& other : seen) EXPECT_NE(digit, other) << name;
    seen.push_back(digit);
  }
}

TEST(DataFiles, PicturesAndDigitsSurviveAPngRoundTrip) {
  testing_support::TempDir dir;
  std::string error;
  for (const char* name : kPictures) {
    picture::Image image, back;
    ASSERT_TRUE(picture::ReadRle(GameFile(name), image, error)) << error;
    ASSERT_TRUE(picture::WritePng("picture.png", image, error)) << error;
    ASSERT_TRUE(picture::ReadPng("picture.png", 640, 480, back, error)) << error;
    // Comparing encoded bytes is stricter than comparing pixels: the file must also split its runs
    // exactly as EncodeRle does.
    EXPECT_EQ(picture::EncodeRle(back.pixels), Bytes(name)) << name;
  }
  for (const char* name : kDigits) {
    picture::Image image, back;
    ASSERT_TRUE(picture::ReadRaw(GameFile(name), image, error)) << error;
    ASSERT_TRUE(picture::WritePng("digit.png", image, error)) << error;
    ASSERT_TRUE(picture::ReadPng("digit.png", 24, 24, back, error)) << error;
    // A raw file holds one byte per pixel, so its bytes compare directly with the decoded pixels.
    EXPECT_EQ(back.pixels, Bytes(name)) << name;
  }
}

}  // namespace
