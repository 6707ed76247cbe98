// enemy_draw_test.cpp -- an enemy's picture on its square of the board
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/pantalla.h"
#include "board/sprites.h"
#include "enemies/enemigo.h"
#include "enemies/record.h"
#include "enemies/sprites.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "tests/board_draw/expected_screen.h"

namespace {

using expected_screen::PaintSimulator;
using expected_screen::Screen;

// Checks which picture DrawEnemy puts on the simulated screen and where. Each test sets the
// enemy's square and flags, draws it, builds the expected picture separately in a Screen and
// compares the two. Squares count from 1 and are 24 pixels wide, so the left edge is the origin
// plus (column - 1) * 24, and the top follows from the row in the same way. Blue is used as the
// background because the enemy pictures contain black but no blue, so a pixel that was left
// undrawn stands out.
constexpr std::uint8_t kBlue = 1;

class EnemyDrawing : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
    bool status = false;
    enemigo::CreateEnemy(enemy_, status);
    ASSERT_TRUE(status);
  }
  void TearDown() override {
    bool status = false;
    enemigo::DestroyEnemy(enemy_, status);
  }

  // Writes the record directly, so a test can choose any square without scripting random draws,
  // and busy and smashed keep their values.
  void PutAt(std::uint16_t column, std::uint16_t row) {
    enemy_->column = column;
    enemy_->row = row;
  }

  enemigo::Enemy enemy_ = nullptr;
};

TEST_F(EnemyDrawing, PictureCoversExactlyItsSquare) {
  struct Case {
    std::uint16_t column;
    std::uint16_t row;
    int left;
    int top;
  };
  // The corners of the 13 by 13 grid and one inner square. Column 5, row 9 gives 164 + 4 * 24 =
  // 260 and 84 + 8 * 24 = 276.
  for (const Case c :
       {Case{1, 1, 164, 84}, Case{13, 13, 452, 372}, Case{5, 9, 260, 276}, Case{13, 1, 452, 84}}) {
    PaintSimulator(kBlue);
    PutAt(c.column, c.row);
    enemigo::DrawEnemy(enemy_, 164, 84);
    Screen expected(kBlue);
    expected.Sprite(c.left, c.top, enemigo::EnemySprite);
    expected.ExpectOnSimulator("enemy-" + std::to_string(c.column) + "-" + std::to_string(c.row));
  }
}

TEST_F(EnemyDrawing, PictureFollowsTheOrigin) {
  PaintSimulator(kBlue);
  PutAt(2, 3);
  enemigo::DrawEnemy(enemy_, 0, 0);
  Screen expected(kBlue);
  expected.Sprite(24, 48, enemigo::EnemySprite);
  expected.ExpectOnSimulator("enemy-at-origin-0");
}

TEST_F(EnemyDrawing, PictureShowsTheState) {
  struct Case {
    bool busy;
    bool smashed;
    const pantalla::Sprite& picture;
    const char* name;
  };
  // The last case fixes the precedence: smashed wins over busy when both are set.
  const Case cases[] = {{false, false, enemigo::EnemySprite, "walking"},
                        {true, false, enemigo::BusyEnemySprite, "busy"},
                        {false, true, enemigo::SmashedEnemySprite, "smashed"},
                        {true, true, enemigo::SmashedEnemySprite, "busy-and-smashed"}};
  for (const Case& c : cases) {
    // One enemy serves all the cases, so flags left by the previous one must be cleared first.
    enemy_->busy = false;
    enemy_->smashed = false;
    bool status = false;
    if (c.busy) enemigo::SetBusy(enemy_, status);
    if (c.smashed) enemigo::SmashEnemy(enemy_, status);
    PutAt(7, 7);
    PaintSimulator(kBlue);
    enemigo::DrawEnemy(enemy_, 164, 84);
    Screen expected(kBlue);
    expected.Sprite(308, 228, c.picture);
    expected.ExpectOnSimulator(c.name);
  }
}

TEST_F(EnemyDrawing, PlacedEnemyWalksAgain) {
  bool status = false;
  // Both flags are set so that the walking picture at the end can only come from the placement
  // having cleared them.
  enemigo::SetBusy(enemy_, status);
  enemigo::SmashEnemy(enemy_, status);
  sim::ScriptRandom({1, 4, 0});  // column 5, row 1
  enemigo::PlaceEnemyOnEdge(enemy_, status);
  PaintSimulator(kBlue);
  enemigo::DrawEnemy(enemy_, 164, 84);
  Screen expected(kBlue);
  expected.Sprite(260, 84, enemigo::EnemySprite);
  expected.ExpectOnSimulator("placed");
}

TEST_F(EnemyDrawing, PictureHidesTheComputerUntilTheSquareIsRedrawn) {
  pantalla::Init();
  pantalla::Board board = nullptr;
  bool status = false;
  pantalla::CreateBoard(board, status);
  sim::ScriptRandom({2, 2});  // one computer at row 5, column 5
  pantalla::PlaceComputers(board, 1, status);
  pantalla::DrawBoard(board, 164, 84);
  PutAt(5, 5);
  enemigo::DrawEnemy(enemy_, 164, 84);

  // No computer is expected here: the enemy's picture covers all 24 by 24 pixels of the square,
  // and its black pixels overwrite too.
  Screen expected(0);
  expected.Outline(161, 81, 479, 399, 14);
  expected.Outline(163, 83, 477, 397, 14);
  for (int row = 0; row < 13; ++row) {
    for (int column = 0; column < 13; ++column) {
      expected.Sprite(164 + column * 24, 84 + row * 24, pantalla::EmptyCellSprite);
    }
  }
  expected.Sprite(260, 180, enemigo::EnemySprite);  // black corners included
  expected.ExpectOnSimulator("enemy-over-computer");

  // The board still holds the computer, so redrawing the one cell brings it back. The expected
  // screen is carried on from the first comparison, which means nothing else may have changed.
  pantalla::DrawCell(board, 5, 5, 164, 84);
  expected.Sprite(260, 180, pantalla::ComputerSprite);
  expected.ExpectOnSimulator("computer-redrawn");
  pantalla::FreeBoard(board, status);
}

}  // namespace
