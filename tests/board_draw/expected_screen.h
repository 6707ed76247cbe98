// expected_screen.h -- the screen a drawing should leave, compared with the simulator's
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/sprite.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "tests/support/tempdir.h"

namespace expected_screen {

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

// Paints the simulator's whole screen, so that every pixel a drawing leaves alone shows.
inline void PaintSimulator(std::uint8_t colour) {
  for (std::uint16_t y = 0; y < kHeight; ++y) {
    for (std::uint16_t x = 0; x < kWidth; ++x) platform::PlotPixel(x, y, colour);
  }
}

class Screen {
 public:
  explicit Screen(std::uint8_t background)
      : pixels_(static_cast<std::size_t>(kWidth * kHeight), background) {}

  void Set(int x, int y, std::uint8_t colour) {
    pixels_[static_cast<std::size_t>(y * kWidth + x)] = colour;
  }

  // The outline of a rectangle, both corners included.
  void Outline(int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int x = left; x <= right; ++x) {
      Set(x, top, colour);
      Set(x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
      Set(left, y, colour);
      Set(right, y, colour);
    }
  }

  void Sprite(int left, int top, const pantalla::Sprite& sprite) {
    for (int i = 0; i < static_cast<int>(sprite.size()); ++i) {
      Set(left + i % 24, top + i / 24,
          static_cast<std::uint8_t>(sprite[static_cast<std::size_t>(i)]));
    }
  }

  // Every pixel of the simulator's screen is as expected. On a mismatch the test
  // fails with the first wrong pixel and writes both screens under test-artifacts.
  void ExpectOnSimulator(const std::string& name) const {
    int wrong = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int want = pixels_[static_cast<std::size_t>(y * kWidth + x)];
        const int got = sim::Pixel(x, y);
        if (got == want) continue;
        if (wrong++ == 0) {
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                  std::to_string(got) + ", expected " + std::to_string(want);
        }
      }
    }
    if (wrong == 0) return;
    ADD_FAILURE() << name << ": " << wrong << " pixels differ, the first " << first;
    sim::WritePng(testing_support::ArtifactPath(name + "-actual.png"));
    sim::WriteIndexedPng(testing_support::ArtifactPath(name + "-expected.png"), pixels_.data(),
                         kWidth, kHeight);
  }

 private:
  std::vector<std::uint8_t> pixels_;
};

}  // namespace expected_screen
