// chance_test.cpp -- Random's range and uniformity, seeds and scripted draws
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/core.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace {

// Tests platform::Random for range, even spread, replay from a seed and scripted values. SetUp
// fixes the seed and then calls Randomize, which starts the sequence from it, so the statistical
// tests see the same draws on each run. Values queued with ScriptRandom are used up before the
// generator is asked again.
class Chance : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    platform::core::FixSeed(20240521);
    platform::Randomize();
  }

  static std::vector<std::uint16_t> Draws(std::uint16_t n, int count) {
    std::vector<std::uint16_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(platform::Random(n));
    return draws;
  }
};

TEST_F(Chance, DrawsStayInRange) {
  for (const std::uint16_t n : {1, 2, 3, 7, 13, 36, 1000, 40000, 65535}) {
    std::uint16_t largest = 0;
    for (const std::uint16_t draw : Draws(n, 20000)) {
      ASSERT_LT(draw, n);
      largest = std::max(largest, draw);
    }
    // With 20000 draws, missing the top value of a range this small is all but impossible; in a
    // range of 65535 it would be quite likely.
    if (n <= 36) {
      EXPECT_EQ(largest, n - 1) << "every value of a small range comes up";
    }
  }
  EXPECT_EQ(platform::Random(0), 0);
}

// Pearson's chi-square over n cells; the bounds are far beyond the 99.9 % points.
double ChiSquare(const std::vector<std::uint16_t>& draws, std::uint16_t n) {
  std::vector<double> counts(n);
  // The draw is the index, so the values must be below n.
  for (const std::uint16_t draw : draws) ++counts[draw];
  const double expected = static_cast<double>(draws.size()) / n;
  double sum = 0;
  for (const double count : counts) sum += (count - expected) * (count - expected) / expected;
  return sum;
}

TEST_F(Chance, DrawsAreUniform) {
  // For 13 cells the expected count is 130000 / 13 = 10000 each.
  EXPECT_LT(ChiSquare(Draws(13, 130000), 13), 45.0);        // 12 degrees of freedom
  EXPECT_LT(ChiSquare(Draws(6, 60000), 6), 30.0);           // 5
  EXPECT_LT(ChiSquare(Draws(1000, 500000), 1000), 1250.0);  // 999
  // A draw from too few bits (a 16-bit value modulo 40000) would favour the low half.
  std::vector<std::uint16_t> halves;
  // Folding 65536 values onto 40000 would reach each number below 20000 twice, giving the low half
  // 40000 of 65536, about 61 % of the draws.
  for (const std::uint16_t draw : Draws(40000, 200000)) halves.push_back(draw < 20000 ? 0 : 1);
  EXPECT_LT(ChiSquare(halves, 2), 15.0);
}

TEST_F(Chance, AFixedSeedReplaysTheSameDraws) {
  EXPECT_EQ(platform::core::LastSeed(), 20240521u);
  const std::vector<std::uint16_t> first = Draws(100, 50);
  // Without a new FixSeed, Randomize goes back to the start of the same sequence.
  platform::Randomize();
  EXPECT_EQ(Draws(100, 50), first);
  platform::core::FixSeed(7);
  platform::Randomize();
  EXPECT_NE(Draws(100, 50), first);
}

TEST(Randomize, SeedsFromTheTimeOfDay) {
  // The option counts hundredths of a second, so 360000 is 3600 s. The seed is in microseconds,
  // with the 5 ms delay adding 5000.
  sim::Reset({.start_time_of_day = 360000});  // 01:00
  platform::Delay(5);
  platform::Randomize();
  EXPECT_EQ(platform::core::LastSeed(), 3'600'000'000u + 5000u);
}

TEST_F(Chance, ScriptedDrawsComeFirst) {
  sim::ScriptRandom({4, 0, 12});
  EXPECT_EQ(platform::Random(5), 4);
  // Random(1) can only give 0, yet it uses up a scripted value.
  EXPECT_EQ(platform::Random(1), 0);
  EXPECT_EQ(platform::core::ScriptedDrawsLeft(), 1u);
  EXPECT_EQ(platform::Random(0), 0) << "Random(0) takes no scripted draw";
  EXPECT_EQ(platform::Random(13), 12);
  EXPECT_EQ(platform::core::ScriptedDrawsLeft(), 0u);
  EXPECT_LT(platform::Random(13), 13);
}

TEST(ChanceDeathTest, AScriptedDrawOutOfRangeStopsTheTest) {
  sim::Reset();
  // 5 is the smallest value that Random(5) may not return.
  sim::ScriptRandom({5});
  EXPECT_DEATH(platform::Random(5), "scripted random draw 5 is not below Random\\(5\\)");
}

}  // namespace
