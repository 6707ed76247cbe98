// score.cpp -- the score the player last saw: the TOTAL number of the game screen
#include "tools/replay/score.h"

#include "platform/core/core.h"
#include "platform/sim/sim.h"

namespace replay_tool {
namespace {

// Where the game draws its TOTAL: five digit images side by side.
constexpr int kTotalX = 490;
constexpr int kTotalY = 454;
constexpr int kDigits = 5;

// Position is value: DigitAt returns the index of the matching image, so the names must stay in
// order from 0 to 9.
constexpr std::array<const char*, 10> kDigitFiles = {
    "cero.raw",  "uno.raw",  "dos.raw",   "tres.raw", "cuatro.raw",
    "cinco.raw", "seis.raw", "siete.raw", "ocho.raw", "nueve.raw"};

// An exact match: a single differing pixel rejects the digit.
bool Shows(const picture::Image& digit, int left) {
  for (int y = 0; y < picture::kDigitSize; ++y) {
    for (int x = 0; x < picture::kDigitSize; ++x) {
      const auto colour = digit.pixels[static_cast<std::size_t>(y * picture::kDigitSize + x)];
      if (sim::Pixel(left + x, kTotalY + y) != colour) return false;
    }
  }
  return true;
}

}  // namespace

bool ScoreWatcher::LoadDigits(std::string& error) {
  for (std::size_t d = 0; d < kDigitFiles.size(); ++d) {
    if (!picture::ReadRaw(kDigitFiles[d], digits_[d], error)) return false;
  }
  // Set only after all ten images are read; until then Look does nothing.
  loaded_ = true;
  return true;
}

std::optional<int> ScoreWatcher::DigitAt(int x) const {
  for (std::size_t d = 0; d < digits_.size(); ++d) {
    if (Shows(digits_[d], x)) return static_cast<int>(d);
  }
  return std::nullopt;
}

void ScoreWatcher::Look() {
  const std::uint64_t generation = platform::core::ScreenGeneration();
  if (!loaded_ || generation == generation_ || !platform::core::GraphicsMode()) return;
  // Stored before matching, so a screen that shows no TOTAL isn't compared again until the
  // generation changes.
  generation_ = generation;
  int value = 0;
  for (int k = 0; k < kDigits; ++k) {
    const std::optional<int> digit = DigitAt(kTotalX + picture::kDigitSize * k);
    // One unreadable place drops the whole reading and leaves last_ at the previous TOTAL.
    if (!digit) return;
    // Leftmost digit first: 0, 0, 1, 2, 0 gives 120.
    value = value * 10 + *digit;
  }
  last_ = value;
}

}  // namespace replay_tool
