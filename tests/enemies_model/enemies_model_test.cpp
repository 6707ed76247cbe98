// enemies_model_test.cpp -- the enemy record: creation, border placement, steps, flags
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "enemies/enemigo.h"
#include "enemies/record.h"
#include "platform/core/core.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace {

using platform::core::ScriptedDrawsLeft;

// Tests the enemy record apart from any drawing: creation, placement on the border, steps, flags,
// and behaviour on a null handle or a full heap. Most tests script the random draws, run one
// operation and read the square back, so the number, order and meaning of the draws are part of
// what is fixed here. Two longer tests use unscripted draws and check only the rules that hold for
// any outcome. Squares run from 1 to 13 in both directions, while draws count from 0, so a drawn 4
// means column or row 5.
struct Square {
  std::uint16_t column;
  std::uint16_t row;
  bool operator==(const Square&) const = default;
};

void PrintTo(const Square& square, std::ostream* out) {
  *out << "column " << square.column << ", row " << square.row;
}

// Gives each test a fresh enemy and, at the end, requires that destroying it succeeds, clears the
// handle and leaves the heap empty. A test must therefore leave enemy_ valid.
class EnemyModel : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    bool status = false;
    enemigo::CreateEnemy(enemy_, status);
    ASSERT_TRUE(status);
  }

  void TearDown() override {
    bool status = false;
    enemigo::DestroyEnemy(enemy_, status);
    EXPECT_TRUE(status);
    EXPECT_EQ(enemy_, nullptr);
    EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  }

  // Runs the operation on scripted draws; all of them must be used.
  void WithDraws(std::vector<std::uint16_t> draws, void (*operation)(enemigo::Enemy&, bool&)) {
    // The script has to be in place before the operation runs. A value left over afterwards means
    // that the operation drew fewer times than the test assumes.
    sim::ScriptRandom(std::move(draws));
    bool status = false;
    operation(enemy_, status);
    EXPECT_TRUE(status);
    EXPECT_EQ(ScriptedDrawsLeft(), 0u);
  }

  void PlaceWith(std::vector<std::uint16_t> draws) {
    WithDraws(std::move(draws), enemigo::PlaceEnemyOnEdge);
  }
  void StepWith(std::vector<std::uint16_t> draws) {
    WithDraws(std::move(draws), enemigo::StepEnemy);
  }
  // For operations that need no random draw, such as setting a flag.
  void Apply(void (*operation)(enemigo::Enemy&, bool&)) { WithDraws({}, operation); }

  // Reads the position through GetEnemy, the public way. That call does not report smashed, so
  // tests look at the record itself for that flag.
  Square Where() {
    Square square{};
    bool busy = false;
    bool status = false;
    enemigo::GetEnemy(enemy_, square.column, square.row, busy, status);
    EXPECT_TRUE(status);
    return square;
  }

  bool Busy() {
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    bool busy = false;
    bool status = false;
    enemigo::GetEnemy(enemy_, column, row, busy, status);
    return busy;
  }

  enemigo::Enemy enemy_ = nullptr;
};

TEST_F(EnemyModel, NewEnemyStandsTopLeftNeitherBusyNorSmashed) {
  EXPECT_EQ(ScriptedDrawsLeft(), 0u);
  EXPECT_EQ(Where(), (Square{1, 1}));
  EXPECT_FALSE(Busy());
  EXPECT_FALSE(enemy_->smashed);
}

struct PlacementCase {
  std::vector<std::uint16_t> draws;
  Square expected;
};

TEST_F(EnemyModel, PlacementFollowsItsThreeDraws) {
  // The first draw picks the pair of borders: 1 for top and bottom, 0 for left and right. With 1,
  // the second draw is the column and the third the side, 0 being the top; with 0, the second is
  // the side, 0 being the left, and the third the row. So {0, 1, 6} is the right border, row 6 + 1
  // = 7.
  const PlacementCase cases[] = {
      {{1, 4, 0}, {5, 1}},     // top border, column drawn first
      {{0, 1, 6}, {13, 7}},    // right border, row drawn last
      {{1, 12, 1}, {13, 13}},  // bottom-right corner from the top/bottom branch
      {{0, 1, 12}, {13, 13}},  // and from the left/right branch
      {{0, 0, 0}, {1, 1}},     // left border
      {{1, 0, 1}, {1, 13}},    // bottom border
  };
  for (const PlacementCase& c : cases) {
    PlaceWith(c.draws);
    EXPECT_EQ(Where(), c.expected) << "draws " << c.draws[0] << c.draws[1] << c.draws[2];
  }
}

TEST_F(EnemyModel, PlacementClearsBusyAndSmashed) {
  // Sets both flags first, since a new enemy has neither and the test would otherwise prove
  // nothing.
  Apply(enemigo::SetBusy);
  Apply(enemigo::SmashEnemy);
  PlaceWith({1, 4, 0});
  EXPECT_FALSE(Busy());
  EXPECT_FALSE(enemy_->smashed);
}

TEST_F(EnemyModel, SmashKeepsPositionAndBusyUntilThePlacement) {
  PlaceWith({0, 1, 6});
  Apply(enemigo::SetBusy);
  Apply(enemigo::SmashEnemy);
  EXPECT_TRUE(enemy_->smashed);
  EXPECT_TRUE(Busy());
  EXPECT_EQ(Where(), (Square{13, 7}));
}

TEST_F(EnemyModel, BusyIsSetAndCleared) {
  Apply(enemigo::SetBusy);
  EXPECT_TRUE(Busy());
  Apply(enemigo::ClearBusy);
  EXPECT_FALSE(Busy());
}

// Direction d (1..8, clockwise from up) moves by these changes.
constexpr int kRowChange[9] = {0, -1, -1, 0, +1, +1, +1, 0, -1};
// Entry 0 is unused filler that lets directions 1 to 8 index the tables directly.
constexpr int kColumnChange[9] = {0, 0, +1, +1, +1, 0, -1, -1, -1};

// Does not check the grid, so callers pass only directions that stay on it. From column 2, row 7,
// direction 2 gives column 3, row 6.
Square Moved(Square from, std::uint16_t direction) {
  return {static_cast<std::uint16_t>(from.column + kColumnChange[direction]),
          static_cast<std::uint16_t>(from.row + kRowChange[direction])};
}

TEST_F(EnemyModel, StepFromAnInnerSquareTakesAnyDirection) {
  PlaceWith({0, 0, 6});  // column 1, row 7
  StepWith({2});         // right: column 2, row 7, an inner square
  const Square inner{2, 7};
  ASSERT_EQ(Where(), inner);
  for (std::uint16_t direction = 1; direction <= 8; ++direction) {
    // A draw is the direction less one. The way back is four directions on, so its draw is
    // (direction + 3) % 8: for direction 6 that is 9 % 8 = 1, which is direction 2.
    StepWith({static_cast<std::uint16_t>(direction - 1)});
    EXPECT_EQ(Where(), Moved(inner, direction)) << "direction " << direction;
    StepWith({static_cast<std::uint16_t>((direction + 3) % 8)});  // the opposite way back
    // Has to hold before going on, because the next direction is measured from the same square.
    ASSERT_EQ(Where(), inner);
  }
}

struct BorderCase {
  const char* name;
  std::vector<std::uint16_t> placement;
  Square square;
  std::set<std::uint16_t> allowed;  // directions 1..8
};

// Each direction is drawn first, then a known allowed one: a disallowed first
// draw must be thrown away and the second decide.
TEST_F(EnemyModel, StepOnTheBorderRedrawsUntilADirectionIsAllowed) {
  // A corner allows three directions and any other border square five, namely those that do not
  // leave the grid.
  const BorderCase cases[] = {
      {"top-left", {1, 0, 0}, {1, 1}, {3, 4, 5}},
      {"top-right", {1, 12, 0}, {13, 1}, {5, 6, 7}},
      {"bottom-right", {1, 12, 1}, {13, 13}, {1, 7, 8}},
      {"bottom-left", {1, 0, 1}, {1, 13}, {1, 2, 3}},
      {"top", {1, 4, 0}, {5, 1}, {3, 4, 5, 6, 7}},
      {"right", {0, 1, 6}, {13, 7}, {1, 5, 6, 7, 8}},
      {"bottom", {1, 4, 1}, {5, 13}, {1, 2, 3, 7, 8}},
      {"left", {0, 0, 6}, {1, 7}, {1, 2, 3, 4, 5}},
  };
  for (const BorderCase& c : cases) {
    // The set is sorted, so this is the lowest allowed direction.
    const std::uint16_t fallback = *c.allowed.begin();
    for (std::uint16_t first = 1; first <= 8; ++first) {
      PlaceWith(c.placement);
      ASSERT_EQ(Where(), c.square) << c.name;
      const bool allowed = c.allowed.contains(first);
      // StepWith cannot be used here, as it demands that all draws be used, and an allowed first
      // draw leaves the second untouched. In the top-left corner, first direction 1 would go off
      // the grid, so the draw 0 is thrown away and the draw 2, direction 3, moves the enemy to
      // column 2, row 1.
      sim::ScriptRandom(
          {static_cast<std::uint16_t>(first - 1), static_cast<std::uint16_t>(fallback - 1)});
      bool status = false;
      enemigo::StepEnemy(enemy_, status);
      EXPECT_EQ(Where(), Moved(c.square, allowed ? first : fallback))
          << c.name << ", first draw direction " << first;
      EXPECT_EQ(ScriptedDrawsLeft(), allowed ? 1u : 0u) << c.name << ", direction " << first;
      // An allowed first draw leaves one value behind, which must not reach the next placement.
      sim::ScriptRandom({});
    }
  }
}

TEST_F(EnemyModel, RandomWalkAlwaysMovesOneSquareAndStaysOnTheGrid) {
  enemigo::Init();
  Square from = Where();
  for (int step = 0; step < 5000; ++step) {
    bool status = false;
    enemigo::StepEnemy(enemy_, status);
    const Square to = Where();
    // The subtraction is done in int, so a step to the left gives -1 and not a large unsigned
    // number.
    const int columnChange = to.column - from.column;
    const int rowChange = to.row - from.row;
    ASSERT_TRUE(to.column >= 1 && to.column <= 13 && to.row >= 1 && to.row <= 13) << step;
    ASSERT_TRUE(std::abs(columnChange) <= 1 && std::abs(rowChange) <= 1) << step;
    ASSERT_TRUE(columnChange != 0 || rowChange != 0) << step;
    from = to;
  }
}

TEST_F(EnemyModel, RandomPlacementsLandOnlyOnTheBorder) {
  enemigo::Init();
  std::set<std::pair<int, int>> seen;
  for (int placement = 0; placement < 5000; ++placement) {
    bool status = false;
    enemigo::PlaceEnemyOnEdge(enemy_, status);
    const Square square = Where();
    ASSERT_TRUE(square.column == 1 || square.column == 13 || square.row == 1 || square.row == 13)
        << square.column << ", " << square.row;
    seen.insert({square.column, square.row});
  }
  // The border has 13 * 13 - 11 * 11 = 48 squares. With even draws a square off the corners has a
  // chance of 1 in 52 per placement, about 96 hits in 5000, so a square that never appears points
  // to a fault in the placement and not to bad luck.
  EXPECT_EQ(seen.size(), 48u);  // every border square comes up
}

TEST(EnemyModelInit, InitSeedsTheGenerator) {
  sim::Reset();
  // Fixes the seed beforehand so that the value Init hands to the generator is known.
  platform::core::FixSeed(1234);
  enemigo::Init();
  EXPECT_EQ(platform::core::LastSeed(), 1234u);
}

// Every operation with a status, on a none handle.
TEST(EnemyModelNone, OperationsOnANoneHandleReportFalseAndTouchNothing) {
  sim::Reset();
  // These draws are bait: all three must still be there at the end, so no operation may draw
  // before it has checked the handle.
  sim::ScriptRandom({1, 4, 0});
  const std::function<void(enemigo::Enemy&, bool&)> operations[] = {
      enemigo::DestroyEnemy,
      enemigo::PlaceEnemyOnEdge,
      enemigo::StepEnemy,
      enemigo::SetBusy,
      enemigo::ClearBusy,
      enemigo::SmashEnemy,
      [](enemigo::Enemy& enemy, bool& status) {
        // Values that no real enemy would give, to show that GetEnemy leaves its outputs alone
        // when it fails.
        std::uint16_t column = 77;
        std::uint16_t row = 88;
        bool busy = true;
        enemigo::GetEnemy(enemy, column, row, busy, status);
        EXPECT_EQ(column, 77);
        EXPECT_EQ(row, 88);
        EXPECT_TRUE(busy);
      },
  };
  for (const auto& operation : operations) {
    enemigo::Enemy enemy = nullptr;
    // Starts as true so that the false below must have been written by the operation.
    bool status = true;
    operation(enemy, status);
    EXPECT_FALSE(status);
    EXPECT_EQ(enemy, nullptr);
  }
  EXPECT_EQ(ScriptedDrawsLeft(), 3u);
}

TEST(EnemyModelNone, DestroyedHandleIsNoneAndDestroyingAgainReportsFalse) {
  sim::Reset();
  enemigo::Enemy enemy = nullptr;
  bool status = false;
  enemigo::CreateEnemy(enemy, status);
  ASSERT_TRUE(status);
  enemigo::DestroyEnemy(enemy, status);
  EXPECT_TRUE(status);
  EXPECT_EQ(enemy, nullptr);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  // The first call set the handle to null, so the second finds nothing to free and reports false.
  enemigo::DestroyEnemy(enemy, status);
  EXPECT_FALSE(status);
}

// The game creates 36 enemies; a heap that holds exactly 36 refuses the 37th.
TEST(EnemyModelHeap, NoRoomForOneMoreRecordAllocatesNothing) {
  constexpr std::size_t kCount = 36;
  // Exactly 36 records fit, with no byte to spare.
  sim::Reset({.heap_budget = kCount * sizeof(enemigo::EnemyRecord)});
  std::vector<enemigo::Enemy> enemies(kCount + 1, nullptr);
  bool status = false;
  for (std::size_t i = 0; i < kCount; ++i) {
    enemigo::CreateEnemy(enemies[i], status);
    ASSERT_TRUE(status) << i;
  }
  enemigo::CreateEnemy(enemies[kCount], status);
  EXPECT_FALSE(status);
  EXPECT_EQ(enemies[kCount], nullptr);

  // A held handle is left as it was, too.
  const enemigo::Enemy held = enemies[0];
  // A failed creation must not clear or replace the handle passed in, or the enemy it refers to
  // could no longer be freed.
  enemigo::CreateEnemy(enemies[0], status);
  EXPECT_FALSE(status);
  EXPECT_EQ(enemies[0], held);

  // Only the last status survives the loop, and it belongs to the empty 37th slot. That the other
  // 36 were freed is shown by the heap count.
  for (enemigo::Enemy& enemy : enemies) enemigo::DestroyEnemy(enemy, status);
  EXPECT_FALSE(status);  // the one that was never created
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

}  // namespace
