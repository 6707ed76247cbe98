// digits.h -- the ten 24 x 24 digit images of the score panels
#pragma once

#include <cstdint>

#include "platform/core/picture.h"

namespace assetgen {

// The colour around the digit: the score panels of the game screen are this colour.
inline constexpr std::uint8_t kDigitBackground = 0;

// The image of digit 0..9.
picture::Image DigitImage(int digit);

}  // namespace assetgen
