// display_test.cpp -- the palette as each device's pixels hold it
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/display.h"

namespace {

using platform::core::display::PackedPalette;
using platform::core::display::PixelOrder;

// The window's pixels are 0xAARRGGBB, the canvas's RGBA bytes read as little-endian words
// 0xAABBGGRR: swapped, the enemies' red would show blue on one of them.
TEST(Display, ThePaletteIsPackedInEachDevicesOrder) {
  struct Case {
    int colour;
    std::uint32_t argb;
    std::uint32_t abgr;
  };
  for (const Case& c : {Case{0, 0xFF000000u, 0xFF000000u}, Case{1, 0xFF0000AAu, 0xFFAA0000u},
                        Case{4, 0xFFAA0000u, 0xFF0000AAu}, Case{6, 0xFFAA5500u, 0xFF0055AAu},
                        Case{14, 0xFFFFFF55u, 0xFF55FFFFu}, Case{15, 0xFFFFFFFFu, 0xFFFFFFFFu}}) {
    SCOPED_TRACE(c.colour);
    EXPECT_EQ(PackedPalette(PixelOrder::kArgb)[c.colour], c.argb);
    EXPECT_EQ(PackedPalette(PixelOrder::kAbgr)[c.colour], c.abgr);
  }
}

}  // namespace
