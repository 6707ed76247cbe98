// adornos.cpp -- full-screen pictures, numbers in digit images, the hit chirp, melody files
#include "decorations/adornos.h"

#include <array>
#include <cstddef>
#include <limits>

#include "images/fichgraf.h"
#include "music/musica.h"
#include "platform/system.h"

namespace adornos {
namespace {

constexpr std::size_t DigitCount = 5;  // a 16-bit value never needs more
constexpr std::uint16_t DigitSize = 24;

// The image of each digit, by its value.
constexpr std::array<std::string_view, 10> DigitImageNames = {
    "cero.raw",  "uno.raw",  "dos.raw",   "tres.raw", "cuatro.raw",
    "cinco.raw", "seis.raw", "siete.raw", "ocho.raw", "nueve.raw"};

constexpr std::array<std::uint16_t, 5> HitChirp = {440, 540, 640, 540, 440};

using DigitString = std::array<char, DigitCount>;

bool PictureExists(std::string_view fileName) {
  return platform::FileExists(fileName);
}

// Most significant first, with leading zeros.
DigitString NumberToDigits(std::uint16_t value) {
  DigitString digits{};
  std::uint16_t place = 10000;
  for (char& digit : digits) {
    digit = static_cast<char>('0' + value / place);
    value %= place;
    place /= 10;
  }
  return digits;
}

// Each image overwrites only its own 24 x 24 cell; nothing is cleared first.
void DrawNumber(std::uint16_t value, std::uint16_t x, std::uint16_t y) {
  const DigitString digits = NumberToDigits(value);
  for (std::size_t k = 0; k < DigitCount; ++k) {
    // Positions are summed wide: a cell past 65535 lies off the screen and must not wrap
    // back onto its left edge.
    const std::size_t wide_left = x + DigitSize * k;
    if (wide_left > std::numeric_limits<std::uint16_t>::max()) return;
    const auto left = static_cast<std::uint16_t>(wide_left);
    const std::string_view name = DigitImageNames[static_cast<std::size_t>(digits[k] - '0')];
    bool found = false;  // not looked at: a missing image leaves a gap
    fichgraf::ShowRawImage(DigitSize, DigitSize, left, y, name, found);
  }
}

}  // namespace

bool ShowPicture(std::string_view fileName) {
  if (!PictureExists(fileName)) return false;
  bool status = false;
  fichgraf::ShowRlePicture(fileName, 0, 0, status);
  return status;
}

bool ShowNumber(std::uint16_t value, std::uint16_t x, std::uint16_t y) {
  DrawNumber(value, x, y);
  return true;
}

bool PlayTune(std::string_view fileName, std::uint16_t repeats) {
  musica::Melody melody = nullptr;
  bool status = false;
  musica::CreateMelody(melody, status);
  if (status) {
    // A missing or empty file still plays (as silence): only the room test can fail here.
    musica::LoadMelody(fileName, melody, status);
    musica::PlayMelody(melody, repeats, status);
  }
  musica::DestroyMelody(melody);
  return status;
}

void PlayHitSound() {
  for (const std::uint16_t frequency : HitChirp) platform::Beep(frequency, 1);
}

}  // namespace adornos
