// mouse_test.cpp -- the mouse state: limits, buttons, pointer visibility
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace {

class Mouse : public testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }

  static platform::MouseState Read() {
    platform::MouseState state;
    platform::ReadMouse(state);
    return state;
  }
};

TEST_F(Mouse, ResetTellsWhetherAMouseIsThere) {
  EXPECT_TRUE(platform::MouseReset());
  sim::Reset({.mouse_present = false});
  EXPECT_FALSE(platform::MouseReset());
}

TEST_F(Mouse, ReadingFollowsTheTimelineAndClampsToTheLimits) {
  platform::SetMouseLimits(164, 475, 84, 395);
  sim::MouseAt(0, 300, 200);
  sim::MouseAt(10, 10, 470, true, false, true);
  sim::MouseAt(20, 639, 0, false, true, false);

  platform::MouseState state = Read();
  EXPECT_EQ(state.x, 300);
  EXPECT_EQ(state.y, 200);
  EXPECT_FALSE(state.left || state.middle || state.right);
  EXPECT_TRUE(platform::core::PointerAtMouse());

  platform::Delay(10);
  state = Read();
  EXPECT_EQ(state.x, 164);
  EXPECT_EQ(state.y, 395);
  EXPECT_TRUE(state.left && state.right && !state.middle);
  EXPECT_FALSE(platform::core::PointerAtMouse()) << "the limits hold the pointer back";

  platform::Delay(15);
  state = Read();
  EXPECT_EQ(state.x, 475);
  EXPECT_EQ(state.y, 84);
  EXPECT_TRUE(state.middle);
  EXPECT_FALSE(platform::core::PointerAtMouse());
}

TEST_F(Mouse, ResetGivesBackTheWholeScreenAndHidesThePointer) {
  sim::MouseAt(0, 600, 450);
  platform::SetMouseLimits(0, 100, 0, 100);
  platform::ShowMouse(true);
  EXPECT_EQ(Read().x, 100);
  platform::MouseReset();
  EXPECT_EQ(Read().x, 600);
  EXPECT_FALSE(platform::core::PointerVisible());
}

TEST_F(Mouse, TheBotSeesTheClock) {
  sim::SetMouseBot([](std::uint64_t now_ms) {
    return platform::MouseState{.left = now_ms >= 100, .x = static_cast<std::uint16_t>(now_ms)};
  });
  EXPECT_FALSE(Read().left);
  platform::Delay(120);
  const platform::MouseState state = Read();
  EXPECT_TRUE(state.left);
  EXPECT_EQ(state.x, 120);
}

TEST_F(Mouse, HideMouseInHidesThePointerInsideItsRectangleUntilShown) {
  sim::MouseAt(0, 200, 200);
  sim::MouseAt(10, 400, 200);
  platform::ShowMouse(true);
  Read();
  EXPECT_TRUE(platform::core::PointerVisible());

  platform::HideMouseIn(164, 84, 300, 300);
  EXPECT_FALSE(platform::core::PointerVisible());
  platform::Delay(10);
  Read();
  EXPECT_TRUE(platform::core::PointerVisible()) << "outside the rectangle";
  EXPECT_EQ(platform::core::PointerX(), 400);

  platform::SetMouseLimits(0, 250, 0, 479);
  EXPECT_FALSE(platform::core::PointerVisible()) << "clamped back into the rectangle";
  platform::ShowMouse(true);
  EXPECT_TRUE(platform::core::PointerVisible());
  platform::ShowMouse(false);
  EXPECT_FALSE(platform::core::PointerVisible());
}

// Rectangles given the wrong way round are taken as meant; the edges belong to them.
TEST_F(Mouse, LimitsAndTheHiddenRectangleMayBeGivenEitherWayRound) {
  platform::SetMouseLimits(475, 164, 395, 84);
  sim::MouseAt(0, 639, 0);
  sim::MouseAt(10, 0, 479);
  platform::MouseState state = Read();
  EXPECT_EQ(state.x, 475);
  EXPECT_EQ(state.y, 84);
  platform::Delay(10);
  state = Read();
  EXPECT_EQ(state.x, 164);
  EXPECT_EQ(state.y, 395);

  struct Case {
    const char* where;
    std::uint16_t x, y;
    bool visible;
  };
  const Case cases[] = {
      {"inside", 250, 200, false},
      {"the top-left corner", 200, 150, false},
      {"the bottom-right corner", 300, 300, false},
      {"left of it", 199, 200, true},
      {"right of it", 301, 200, true},
      {"above it", 250, 149, true},
      {"below it", 250, 301, true},
  };
  platform::SetMouseLimits(0, 639, 0, 479);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    sim::MouseAt(sim::NowMs(), c.x, c.y);
    Read();
    platform::ShowMouse(true);
    platform::HideMouseIn(300, 300, 200, 150);
    EXPECT_EQ(platform::core::PointerVisible(), c.visible);
  }
}

// The game reads the buttons only now and then: a click in between is lost, unless
// catch-clicks reports it down at the next reading, once.
TEST_F(Mouse, AClickBetweenTwoReadingsCountsOnlyWithCatchClicks) {
  struct Case {
    bool catch_clicks;
    std::uint64_t press_ms, release_ms;  // after the first reading at 0
    bool second, third;                  // left down at the readings at 10 and 20 ms
  };
  const Case cases[] = {
      {false, 2, 5, false, false},  // lost, as the game always played
      {true, 2, 5, true, false},    // caught, and only once
      {true, 2, 15, true, false},   // held over a reading: down as it is
      {false, 2, 15, true, false},
      {true, 12, 15, false, true},  // caught at the next reading, not before
      {true, 2, 1000, true, true},  // still held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.catch_clicks ? "catch " : "") << c.press_ms << "-" << c.release_ms);
    sim::Reset();
    platform::core::SetCatchClicks(c.catch_clicks);
    sim::MouseAt(0, 300, 200);
    sim::MouseAt(c.press_ms, 300, 200, true);
    sim::MouseAt(c.release_ms, 300, 200, false);
    EXPECT_FALSE(Read().left);
    platform::Delay(10);
    EXPECT_EQ(Read().left, c.second);
    platform::Delay(10);
    EXPECT_EQ(Read().left, c.third);
  }
}

TEST_F(Mouse, ClicksAreNotCaughtAfterAReset) {
  platform::core::SetCatchClicks(true);
  sim::Reset();
  sim::MouseAt(2, 300, 200, true);
  sim::MouseAt(5, 300, 200, false);
  Read();
  platform::Delay(10);
  EXPECT_FALSE(Read().left) << "catch-clicks is off by default";
}

// The device asks on its own clock whether the game reads the mouse, which it does only while a
// game is on: a reading counts for a while, and a new run starts with none.
TEST_F(Mouse, TheGameReadsTheMouseOnlyAfterAReadingAndForAWhile) {
  using platform::core::MouseReadWithin;
  constexpr std::uint64_t kWithin = 1'000'000;
  EXPECT_FALSE(MouseReadWithin(0, kWithin)) << "no reading yet";
  Read();
  EXPECT_TRUE(MouseReadWithin(5'000'000, kWithin));
  EXPECT_TRUE(MouseReadWithin(5'999'999, kWithin));
  EXPECT_FALSE(MouseReadWithin(6'000'000, kWithin)) << "no reading since";

  // A new run's first reading is one, as the last run's was: it must count all the same.
  sim::Reset();
  Read();
  EXPECT_TRUE(MouseReadWithin(9'000'000, kWithin)) << "the first reading of a new run";
}

}  // namespace
