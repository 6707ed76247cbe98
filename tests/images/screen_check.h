// screen_check.h -- painting the simulator's screen and checking what a drawing changed
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "tests/support/tempdir.h"

namespace screen_check {

// A rectangle of one colour, both corners included.
struct Area {
  int left;
  int top;
  int right;
  int bottom;
  std::uint8_t colour;
};

// One row of pixels.
inline Area Row(int y, int left, int right, std::uint8_t colour) {
  return {left, y, right, y, colour};
}

// The whole screen in one colour, so that every pixel a drawing touches shows.
inline void PaintScreen(std::uint8_t colour) {
  for (std::uint16_t y = 0; y < platform::kScreenHeight; ++y) {
    for (std::uint16_t x = 0; x < platform::kScreenWidth; ++x) platform::PlotPixel(x, y, colour);
  }
}

// The colour a pixel should have: that of the last area holding it, else the background.
inline std::uint8_t Expected(const std::vector<Area>& areas, int x, int y,
                             std::uint8_t background) {
  std::uint8_t colour = background;
  for (const Area& a : areas) {
    if (x >= a.left && x <= a.right && y >= a.top && y <= a.bottom) colour = a.colour;
  }
  return colour;
}

// Every pixel of the screen is as the areas say; on a mismatch the screen goes to a PNG.
inline ::testing::AssertionResult ScreenShows(const std::vector<Area>& areas,
                                              std::uint8_t background) {
  int wrong = 0;
  std::string first;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const std::uint8_t want = Expected(areas, x, y, background);
      if (sim::Pixel(x, y) == want) continue;
      if (wrong++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                std::to_string(sim::Pixel(x, y)) + ", not " + std::to_string(want);
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".png";
  for (char& c : name) c = c == '/' ? '_' : c;
  const std::string png = testing_support::ArtifactPath(name);
  sim::WritePng(png);
  return ::testing::AssertionFailure()
         << wrong << " pixels wrong, the first " << first << "; screen in " << png;
}

}  // namespace screen_check
