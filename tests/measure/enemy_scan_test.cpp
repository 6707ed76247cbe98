// enemy_scan_test.cpp -- the enemies found on a screenshot of a board the game itself drew
#include "tools/measure/enemy_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "board/pantalla.h"
#include "board/sprite.h"
#include "enemies/enemigo.h"
#include "enemies/record.h"
#include "enemies/sprites.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "tests/support/tempdir.h"

namespace enemy_scan {

// Draws a real board and enemies on the simulator's screen, passes the screen through a PNG and
// checks which squares enemy_scan::Find reports. SetUp draws the board, each test then adds
// enemies or stray pixels over it, and Scan comes last, because it sees only what is on the screen
// by then. The enemies of a test all come from one record that DrawEnemy refills, so the screen
// alone remembers the earlier ones.
void PrintTo(const Square& square, std::ostream* out) {
  *out << square.row << " " << square.column << " " << Name(square.look);
}

}  // namespace enemy_scan

namespace {

using enemy_scan::Look;
using enemy_scan::Square;

// The board, the enemies and the single pixels of the tests share this origin; an enemy drawn from
// another one would not sit on its square.
constexpr std::uint16_t kBoardX = 164;
constexpr std::uint16_t kBoardY = 84;

// A level's board, some of its computers spoiled, as a game draws it.
class EnemyScan : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
    pantalla::Init();
    bool status = false;
    pantalla::CreateBoard(board_, status);
    ASSERT_TRUE(status);
    pantalla::PlaceComputers(board_, 20, status);
    // Spoiling has to come before DrawBoard, or the screen would show no spoiled computer.
    SpoilEveryOtherComputer();
    pantalla::DrawBoard(board_, kBoardX, kBoardY);
    enemigo::CreateEnemy(enemy_, status);
    ASSERT_TRUE(status);
  }
  void TearDown() override {
    bool status = false;
    enemigo::DestroyEnemy(enemy_, status);
    pantalla::FreeBoard(board_, status);
  }

  void SpoilEveryOtherComputer() {
    bool status = false;
    bool spoil = false;
    for (std::uint16_t row = 3; row <= 8; ++row) {
      for (std::uint16_t column = 3; column <= 8; ++column) {
        bool computer = false;
        pantalla::IsComputerAt(board_, column, row, computer, status);
        // Flips the flag at a computer and leaves it alone on an empty square, so the first, third
        // and fifth computers met are spoiled and the second and fourth are not.
        spoil = spoil != computer;
        if (computer && spoil) pantalla::SpoilComputer(board_, column, row, status);
      }
    }
  }

  void DrawEnemy(const Square& square) {
    enemy_->row = static_cast<std::uint16_t>(square.row);
    enemy_->column = static_cast<std::uint16_t>(square.column);
    // A walking enemy is one with both flags false.
    enemy_->busy = square.look == Look::kBusy;
    enemy_->smashed = square.look == Look::kSmashed;
    enemigo::DrawEnemy(enemy_, kBoardX, kBoardY);
  }

  // The screen through a PNG, as F12 writes it and the tool reads it.
  std::vector<Square> Scan() {
    testing_support::TempDir dir;
    EXPECT_TRUE(sim::WritePng("screen.png"));
    picture::Image screen;
    std::string error;
    EXPECT_TRUE(picture::ReadPng("screen.png", 640, 480, screen, error)) << error;
    return enemy_scan::Find(screen);
  }

  pantalla::Board board_ = nullptr;
  enemigo::Enemy enemy_ = nullptr;
};

// The vectors compare in order, so the list must stay sorted by row, then column. It takes in the
// four corner squares, from 1, 1 to 13, 13.
TEST_F(EnemyScan, FindsEveryLookOnItsSquareRowByRow) {
  const std::vector<Square> enemies = {{1, 1, Look::kWalking}, {1, 13, Look::kBusy},
                                       {4, 2, Look::kWalking}, {5, 7, Look::kBusy},
                                       {7, 3, Look::kSmashed}, {8, 8, Look::kWalking},
                                       {13, 1, Look::kBusy},   {13, 13, Look::kSmashed}};
  for (const Square& square : enemies) DrawEnemy(square);
  EXPECT_EQ(Scan(), enemies);
}

TEST_F(EnemyScan, TakesOnlyAWholePictureOnASquare) {
  // Both whole and spoiled computers are on the board here, and neither may pass for an enemy.
  EXPECT_EQ(Scan(), std::vector<Square>{}) << "the board alone";
  // One pixel off its square, and one pixel of it drawn over: neither is an enemy.
  pantalla::DrawSprite(pantalla::SquarePixel(kBoardX, 4) + 1, pantalla::SquarePixel(kBoardY, 2),
                       enemigo::EnemySprite);
  DrawEnemy({9, 9, Look::kBusy});
  // Plotted after DrawEnemy, which would otherwise paint over the pixel.
  platform::PlotPixel(pantalla::SquarePixel(kBoardX, 9) + 11,
                      pantalla::SquarePixel(kBoardY, 9) + 12, 15);
  // One whole enemy among the near misses shows that they don't stop the scan.
  DrawEnemy({11, 6, Look::kWalking});
  EXPECT_EQ(Scan(), (std::vector<Square>{{11, 6, Look::kWalking}}));
}

}  // namespace
