// picture.cpp -- the palette, the .rle and .raw formats and PNG files through libpng
#include "platform/core/picture.h"

#include <png.h>

namespace picture {
namespace {

// The run length less 1 has to fit the high four bits, 0 to 15.
constexpr int kMaxRun = 16;

// The square root is left out, as only the order of distances matters. The largest, 3 * 255 * 255
// = 195075, fits an int.
int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

bool CheckSize(const std::string& path, int width, int height, int wanted_width, int wanted_height,
               std::string& error) {
  if (width == wanted_width && height == wanted_height) return true;
  error = path + ": " + SizeText(width, height) + " pixels, but it must be " +
          SizeText(wanted_width, wanted_height);
  return false;
}

// Stops at the first bad byte and names its offset, counted from 0.
bool CheckColours(const std::string& path, const std::vector<std::uint8_t>& pixels,
                  std::string& error) {
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] < kPalette.size()) continue;
    error = path + ": byte " + std::to_string(i) + " is " + std::to_string(pixels[i]) +
            ", not a colour 0..15";
    return false;
  }
  return true;
}

std::vector<std::uint8_t> MapToPalette(const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> pixels(rgb.size() / 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Three bytes make a pixel: pixel 2 comes from bytes 6 to 8.
    pixels[i] = NearestColour({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
  }
  return pixels;
}

}  // namespace

std::uint8_t NearestColour(Rgb colour) {
  std::uint8_t best = 0;
  for (std::uint8_t i = 1; i < kPalette.size(); ++i) {
    // The strict comparison keeps the lower index on a tie. Grey 0x80 is 43 a channel from index 8
    // (0x55) but 42 from index 7 (0xAA), so it becomes 7.
    if (Distance(colour, kPalette[i]) < Distance(colour, kPalette[best])) best = i;
  }
  return best;
}

// Twenty pixels of colour 3 become a run of 16 and one of 4: 0xF3, 0x33. No pixels give no bytes.
std::vector<std::uint8_t> EncodeRle(const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t run = 1;
    while (run < kMaxRun && i + run < pixels.size() && pixels[i + run] == pixels[i]) ++run;
    // The mask keeps a value above 15 from spilling into the run length; WriteRle refuses such
    // values beforehand.
    bytes.push_back(static_cast<std::uint8_t>((run - 1) << 4 | (pixels[i] & 0x0F)));
    i += run;
  }
  return bytes;
}

std::vector<std::uint8_t> DecodeRle(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> pixels;
  // 0x33 gives 3 + 1 pixels of colour 3. Each byte yields at least one pixel, so no input byte is
  // invalid.
  for (const std::uint8_t byte : bytes) pixels.insert(pixels.end(), (byte >> 4) + 1, byte & 0x0F);
  return pixels;
}

bool ReadPng(const std::string& path, int width, int height, Image& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(path, kMaxPngBytes, bytes, error)) return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    error = path + ": " + png.message;
    return false;
  }
  const int w = static_cast<int>(png.width), h = static_cast<int>(png.height);
  // The header is known by now, so a picture of the wrong size is refused before memory is set
  // aside for its pixels.
  if (!CheckSize(path, w, h, width, height, error)) {
    // Leaving between begin and finish means freeing libpng's state here; png_image_finish_read
    // frees it itself.
    png_image_free(&png);
    return false;
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it. libpng then converts to three bytes a pixel.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  const png_color black{0, 0, 0};  // what transparent pixels show
  if (!png_image_finish_read(&png, &black, rgb.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    return false;
  }
  image = {w, h, MapToPalette(rgb)};
  return true;
}

// libpng takes the amount to read from width and height, so pixels must hold width * height
// indices.
std::vector<std::uint8_t> EncodePng(const Image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  // Each pixel byte is an index into the colour map, for which kPalette serves directly: an Rgb is
  // three bytes in the order red, green, blue.
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = kPalette.size();
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> bytes;
  // The first pass only measures; the second writes into a buffer of that size and sets size to
  // the bytes written.
  if (png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, kPalette.data())) {
    bytes.resize(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0,
                                  kPalette.data())) {
      bytes.resize(size);
      return bytes;
    }
  }
  error = png.message;
  return {};
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodePng(image, error);
  // A PNG is never empty, so no bytes means that encoding failed. Only that error needs the path
  // added, as WriteBytes names the file itself.
  if (!bytes.empty()) return WriteBytes(path, bytes, error);
  error = path + ": " + error;
  return false;
}

bool ReadRle(const std::string& path, Image& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(path, kMaxRleBytes, bytes, error)) return false;
  std::vector<std::uint8_t> pixels = DecodeRle(bytes);
  constexpr std::size_t kScreenPixels = platform::kScreenWidth * platform::kScreenHeight;
  // The read limit bounds the bytes, not the pixels: each byte can stand for 16, so a file within
  // the limit may still decode to too many. Too few are refused as well.
  if (pixels.size() != kScreenPixels) {
    error = path + ": " + std::to_string(pixels.size()) + " pixels, but a picture has " +
            std::to_string(kScreenPixels);
    return false;
  }
  image = {platform::kScreenWidth, platform::kScreenHeight, std::move(pixels)};
  return true;
}

// The checks run in this order and stop at the first failure, so the old file isn't touched unless
// size and colours are right.
bool WriteRle(const std::string& path, const Image& image, std::string& error) {
  return CheckSize(path, image.width, image.height, platform::kScreenWidth, platform::kScreenHeight,
                   error) &&
         CheckColours(path, image.pixels, error) &&
         WriteBytes(path, EncodeRle(image.pixels), error);
}

bool ReadRaw(const std::string& path, Image& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(path, kMaxRawBytes, bytes, error)) return false;
  constexpr std::size_t kDigitBytes = kDigitSize * kDigitSize;
  // ReadBytes has already refused a longer file, so this catches a shorter one.
  if (bytes.size() != kDigitBytes) {
    error = path + ": " + std::to_string(bytes.size()) + " bytes, but a digit image has " +
            std::to_string(kDigitBytes);
    return false;
  }
  if (!CheckColours(path, bytes, error)) return false;
  image = {kDigitSize, kDigitSize, std::move(bytes)};
  return true;
}

// The pixels are the file, without header or packing, so the size check alone guarantees that
// ReadRaw finds the length it expects only if pixels matches width and height.
bool WriteRaw(const std::string& path, const Image& image, std::string& error) {
  return CheckSize(path, image.width, image.height, kDigitSize, kDigitSize, error) &&
         CheckColours(path, image.pixels, error) && WriteBytes(path, image.pixels, error);
}

}  // namespace picture
