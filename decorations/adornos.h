// adornos.h -- full-screen pictures, numbers in digit images, the hit sound, melodies
#pragma once

#include <cstdint>
#include <string_view>

namespace adornos {

// The .rle picture over the whole screen; false when the file is missing.
bool ShowPicture(std::string_view fileName);
// The value as five digit images (leading zeros) from (x, y); always true.
bool ShowNumber(std::uint16_t value, std::uint16_t x, std::uint16_t y);
// Plays the melody file repeats + 1 times; false only when the heap had no room for it.
bool PlayTune(std::string_view fileName, std::uint16_t repeats);
// A rising and falling chirp of five 1 ms beeps.
void PlayHitSound();

}  // namespace adornos
