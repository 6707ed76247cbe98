// font.h -- the 8 x 16 CP437 font, generated at build time from the VGA console font
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace platform {

// kFont[c][row]: bit 7 is the leftmost pixel of that row of glyph c.
extern const std::uint8_t kFont[256][kCellHeight];

}  // namespace platform
