// picture.h -- 16-colour pictures: the palette, the .rle and .raw formats, PNG files
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace picture {

inline constexpr int kDigitSize = 24;
// The longest inputs read: a PNG of 640 x 480 at 16 bits a channel is a few MiB, but chunks
// of text or colour profiles may make it longer; a run stands for one pixel at least; a
// digit image is its pixels.
inline constexpr std::size_t kMaxPngBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxRleBytes =
    std::size_t{platform::kScreenWidth} * platform::kScreenHeight;
inline constexpr std::size_t kMaxRawBytes = kDigitSize * kDigitSize;

struct Rgb {
  std::uint8_t r, g, b;
};

// The standard 16 colours of the VGA palette, by colour index.
inline constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The palette index closest to the colour (squared RGB distance; the lower index on a tie).
std::uint8_t NearestColour(Rgb colour);

// A picture of colour indices 0..15, row by row from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Run-length bytes: high nibble run length - 1, low nibble colour. Runs are as long
// as possible (up to 16) and run on from one row into the next.
std::vector<std::uint8_t> EncodeRle(const std::vector<std::uint8_t>& pixels);
// Every pixel the runs stand for, however many there are.
std::vector<std::uint8_t> DecodeRle(const std::vector<std::uint8_t>& bytes);

// Whole files. Each returns false and sets error (naming the file and the fault).
// Only a regular file of at most limit bytes is read: a folder, a FIFO, a device or a longer
// file is an error.
bool ReadBytes(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
               std::string& error);
// Replaces the file of that name in one step: a link there is replaced, never written
// through, and a failed write leaves the old file as it was. A pipe or a device (or a
// link to one) is written into instead.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string& error);
// What WriteNewFile did.
enum class NewFile { kWritten, kTaken, kFailed };
// Writes a file of a name that is free: a name that is there in any form, a link to nowhere
// too, is left alone (kTaken). A failed write removes the file it began.
NewFile WriteNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string& error);
// A PNG of any colour type, each pixel mapped to the nearest palette colour; it must be
// width x height pixels.
bool ReadPng(const std::string& path, int width, int height, Image& image, std::string& error);
// The bytes of an indexed PNG with the 16-colour palette; none, with the reason in error.
std::vector<std::uint8_t> EncodePng(const Image& image, std::string& error);
// An indexed PNG with the 16-colour palette, written with WriteBytes.
bool WritePng(const std::string& path, const Image& image, std::string& error);

// The game's formats: a full screen of runs, and a digit image of 24 x 24 bytes.
bool ReadRle(const std::string& path, Image& image, std::string& error);
bool WriteRle(const std::string& path, const Image& image, std::string& error);
bool ReadRaw(const std::string& path, Image& image, std::string& error);
bool WriteRaw(const std::string& path, const Image& image, std::string& error);

}  // namespace picture
