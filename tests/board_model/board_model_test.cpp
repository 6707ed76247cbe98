// board_model_test.cpp -- the board grid: creation, placement, spoiling, heap and statuses
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "board/grid.h"
#include "board/pantalla.h"
#include "platform/core/core.h"
#include "platform/sim/sim.h"

namespace {

using Square = std::pair<std::uint16_t, std::uint16_t>;  // (row, column)
using platform::core::ScriptedDrawsLeft;

// The heap bytes one board takes. The heap tests use it as a budget that just fits one board, and
// one byte less as a budget that fits none.
constexpr std::size_t kGridBytes = 507;

// Every square that answers IsComputerAt, as (row, column).
std::set<Square> IntactSquares(pantalla::Board& board) {
  std::set<Square> intact;
  for (std::uint16_t row = 1; row <= 13; ++row) {
    for (std::uint16_t column = 1; column <= 13; ++column) {
      bool isComputer = false;
      bool status = false;
      // IsComputerAt takes the column before the row, while the set stores the row first. Swapping
      // them here would mirror the positions in all the results.
      pantalla::IsComputerAt(board, column, row, isComputer, status);
      EXPECT_TRUE(status);
      if (isComputer) intact.insert({row, column});
    }
  }
  return intact;
}

// The stored state of every square that isn't empty.
std::set<std::pair<Square, int>> NonEmptySquares(pantalla::Board& board) {
  std::set<std::pair<Square, int>> squares;
  for (std::uint16_t row = 1; row <= 13; ++row) {
    for (std::uint16_t column = 1; column <= 13; ++column) {
      // Reads the grid directly, row first, so spoiled computers show up with their look, which
      // IsComputerAt cannot tell. The board must not be null.
      const int state = pantalla::CellAt(*board, row, column).state;
      if (state != pantalla::EmptyCell) squares.insert({{row, column}, state});
    }
  }
  return squares;
}

bool Over(pantalla::Board& board) {
  bool over = false;
  pantalla::AllComputersSpoiled(board, over);
  return over;
}

// Gives each test a reset simulator and one empty board, and checks afterwards that freeing it
// clears the pointer and brings the heap back to 0 bytes.
class BoardModel : public testing::Test {
 protected:
  void SetUp() override {
    // Must come before CreateBoard, so that the heap count covers this test's board alone.
    sim::Reset();
    bool status = false;
    pantalla::CreateBoard(board_, status);
    ASSERT_TRUE(status);
    ASSERT_NE(board_, nullptr);
  }

  void TearDown() override {
    bool status = false;
    pantalla::FreeBoard(board_, status);
    EXPECT_TRUE(status);
    EXPECT_EQ(board_, nullptr);
    // Also catches a board lost during the test, since its bytes would still be in use.
    EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  }

  // Places computers from these scripted draws, which must all be used.
  void Place(std::uint16_t count, std::vector<std::uint16_t> draws) {
    // Each computer takes two draws, row then column, so a count of 3 needs six numbers. The check
    // for 0 draws left fails if placement stops early.
    sim::ScriptRandom(std::move(draws));
    bool status = false;
    pantalla::PlaceComputers(board_, count, status);
    EXPECT_TRUE(status);
    EXPECT_EQ(ScriptedDrawsLeft(), 0u);
  }

  // Column before row, as in SpoilComputer. A draw of 0, 1 or 2 leaves state 2, 3 or 4 on the
  // square.
  void Spoil(std::uint16_t column, std::uint16_t row, std::uint16_t draw) {
    sim::ScriptRandom({draw});
    bool status = false;
    pantalla::SpoilComputer(board_, column, row, status);
    EXPECT_TRUE(status);
    EXPECT_EQ(ScriptedDrawsLeft(), 0u);
  }

  pantalla::Board board_ = nullptr;
};

TEST_F(BoardModel, NewBoardIsEmptyAndOver) {
  EXPECT_EQ(sim::HeapBytesInUse(), kGridBytes);
  EXPECT_TRUE(NonEmptySquares(board_).empty());
  // A board with no computers has no intact one left, so it already counts as over.
  EXPECT_TRUE(Over(board_));
}

TEST_F(BoardModel, PlacementDrawsRowThenColumnInTheInnerBlock) {
  // Draws 0..5 give lines 3..8; (0, 5) is row 3, column 8, not row 8, column 3.
  Place(3, {0, 5, 5, 0, 2, 3});
  // The other pairs work alike: (5, 0) is row 8, column 3, and (2, 3) is row 5, column 6.
  EXPECT_EQ(IntactSquares(board_), (std::set<Square>{{3, 8}, {8, 3}, {5, 6}}));
  EXPECT_FALSE(Over(board_));
}

TEST_F(BoardModel, NoPlacementsLeaveTheBoardEmptyAndOver) {
  // Puts a computer on row 5, column 5 first, so that the placement of 0 has something to clear.
  Place(1, {2, 2});
  Place(0, {});
  EXPECT_TRUE(NonEmptySquares(board_).empty());
  EXPECT_TRUE(Over(board_));
}

TEST_F(BoardModel, ADrawnSquareTwiceHoldsOneComputer) {
  // Three of the four pairs are (1, 1), which is row 4, column 4. All eight draws are used, so a
  // repeated square takes up its turn and is not drawn again.
  Place(4, {1, 1, 1, 1, 4, 2, 1, 1});
  EXPECT_EQ(IntactSquares(board_), (std::set<Square>{{4, 4}, {7, 5}}));
}

TEST_F(BoardModel, ManyPlacementsFillAtMostTheThirtySixSquaresOfTheBlock) {
  std::vector<std::uint16_t> draws;
  for (std::uint16_t row = 0; row < 6; ++row) {
    for (std::uint16_t column = 0; column < 6; ++column) draws.insert(draws.end(), {row, column});
  }
  draws.insert(draws.end(), {0, 0, 5, 5, 3, 2, 1, 4});  // four more, all repeats
  // The 36 squares and four repeats make 40 pairs, or 80 draws.
  Place(40, draws);

  std::set<Square> block;
  for (std::uint16_t row = 3; row <= 8; ++row) {
    for (std::uint16_t column = 3; column <= 8; ++column) block.insert({row, column});
  }
  EXPECT_EQ(IntactSquares(board_), block);
}

TEST_F(BoardModel, RandomPlacementsStayInTheBlock) {
  // Seeds the generator, as no draws are scripted here. The squares can't be foretold, so only the
  // block's limits are checked.
  pantalla::Init();
  bool status = false;
  pantalla::PlaceComputers(board_, 100, status);
  const std::set<Square> intact = IntactSquares(board_);
  // Without this, an empty board would pass, since the loop would check nothing.
  EXPECT_FALSE(intact.empty());
  for (const auto& [row, column] : intact) {
    EXPECT_TRUE(row >= 3 && row <= 8 && column >= 3 && column <= 8) << row << ", " << column;
  }
}

TEST_F(BoardModel, SpoilingGivesTheDrawnLookAndEndsTheGameWithTheLast) {
  Place(3, {0, 0, 1, 1, 2, 2});
  const std::uint16_t looks[] = {0, 1, 2};
  for (std::uint16_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(Over(board_));
    // Computers stand on the diagonal (3, 3), (4, 4), (5, 5), so the order of row and column can't
    // affect this test.
    Spoil(3 + i, 3 + i, looks[i]);
  }
  EXPECT_TRUE(IntactSquares(board_).empty());
  EXPECT_EQ(NonEmptySquares(board_),
            (std::set<std::pair<Square, int>>{{{3, 3}, 2}, {{4, 4}, 3}, {{5, 5}, 4}}));
  EXPECT_TRUE(Over(board_));
}

TEST_F(BoardModel, SpoilTakesTheColumnFirst) {
  Place(1, {0, 5});  // row 3, column 8
  // Read the other way round, this would aim at row 8, column 3, which is empty, and the computer
  // would stay in state 1.
  Spoil(8, 3, 0);
  EXPECT_EQ(NonEmptySquares(board_), (std::set<std::pair<Square, int>>{{{3, 8}, 2}}));
}

TEST_F(BoardModel, NextPlacementWipesSpoiledComputers) {
  Place(2, {0, 0, 1, 1});
  Spoil(3, 3, 1);
  Place(1, {5, 5});
  // Both earlier computers are gone, the spoiled one and the intact one on (4, 4). State 1 is an
  // intact computer.
  EXPECT_EQ(NonEmptySquares(board_), (std::set<std::pair<Square, int>>{{{8, 8}, 1}}));
}

TEST(BoardModelNone, OperationsOnANoneBoardReportFalseAndTouchNothing) {
  sim::Reset();
  // None of these may be used: finding all three left at the end shows that the refused calls drew
  // nothing.
  sim::ScriptRandom({1, 2, 3});
  pantalla::Board board = nullptr;
  bool status = true;
  pantalla::FreeBoard(board, status);
  EXPECT_FALSE(status);

  // Set back to true before each call, so that a false afterwards must come from the call itself.
  status = true;
  pantalla::PlaceComputers(board, 4, status);
  EXPECT_FALSE(status);

  status = true;
  // Starts as true so that a call writing false would be noticed; a refused call leaves the answer
  // as it was.
  bool isComputer = true;
  pantalla::IsComputerAt(board, 5, 5, isComputer, status);
  EXPECT_FALSE(status);
  EXPECT_TRUE(isComputer);

  status = true;
  pantalla::SpoilComputer(board, 5, 5, status);
  EXPECT_FALSE(status);

  EXPECT_EQ(board, nullptr);
  EXPECT_EQ(ScriptedDrawsLeft(), 3u);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

TEST(BoardModelNone, FreeingTwiceReportsFalseTheSecondTime) {
  sim::Reset();
  pantalla::Board board = nullptr;
  bool status = false;
  pantalla::CreateBoard(board, status);
  ASSERT_TRUE(status);
  pantalla::FreeBoard(board, status);
  EXPECT_TRUE(status);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  // The first call set the board to null, so this one meets a board that is none.
  pantalla::FreeBoard(board, status);
  EXPECT_FALSE(status);
  EXPECT_EQ(board, nullptr);
}

TEST(BoardModelHeap, NoRoomForTheGridAllocatesNothing) {
  // One byte short of a grid, the closest budget that must fail.
  sim::Reset({.heap_budget = kGridBytes - 1});
  pantalla::Board board = nullptr;
  bool status = true;
  pantalla::CreateBoard(board, status);
  EXPECT_FALSE(status);
  EXPECT_EQ(board, nullptr);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

TEST(BoardModelHeap, NoRoomLeavesAHeldBoardAsItWas) {
  sim::Reset({.heap_budget = kGridBytes});
  pantalla::Board board = nullptr;
  bool status = false;
  pantalla::CreateBoard(board, status);
  ASSERT_TRUE(status);
  const pantalla::Board held = board;

  // The budget is used up by the first board. The pointer must survive the failure, or that board
  // could no longer be freed.
  pantalla::CreateBoard(board, status);
  EXPECT_FALSE(status);
  EXPECT_EQ(board, held);
  EXPECT_EQ(sim::HeapBytesInUse(), kGridBytes);

  pantalla::FreeBoard(board, status);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

TEST(BoardModelInit, InitSeedsTheGeneratorAndClearsThePreferenceFlag) {
  sim::Reset();
  // Fixed before Init runs, so that the seed it uses is known.
  platform::core::FixSeed(1234);
  // Set to true first, so that the test can see Init clear it.
  pantalla::PreferenceAsked = true;
  pantalla::Init();
  EXPECT_EQ(platform::core::LastSeed(), 1234u);
  EXPECT_FALSE(pantalla::PreferenceAsked);
}

}  // namespace
