// board_draw_test.cpp -- the board's frame and squares on screen, and the preference question
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/pantalla.h"
#include "board/sprites.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "tests/board_draw/expected_screen.h"

namespace {

using expected_screen::PaintSimulator;
using expected_screen::Screen;
using pantalla::Sprite;

constexpr std::uint8_t kBlue = 1;  // a background no sprite pixel of an empty square has
constexpr std::uint8_t kYellow = 14;

// The squares the fixture fills, one per state (row, column).
struct Square {
  std::uint16_t row;
  std::uint16_t column;
};
constexpr Square kEmptySquare{1, 1};
constexpr Square kIntactSquare{3, 3};
constexpr Square kSpoiledSquares[3]{{4, 5}, {6, 7}, {8, 8}};  // looks 2, 3 and 4

class BoardDrawing : public testing::Test {
 protected:
  void SetUp() override {
    sim::Reset();
    pantalla::Init();  // the preference question not asked yet
    ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
    bool status = false;
    pantalla::CreateBoard(board_, status);
    ASSERT_TRUE(status);
  }
  void TearDown() override {
    bool status = false;
    pantalla::FreeBoard(board_, status);
  }

  // One intact computer and one of each spoiled look, on the squares above.
  void PlaceOneOfEachState() {
    std::vector<std::uint16_t> draws;
    for (const Square s :
         {kIntactSquare, kSpoiledSquares[0], kSpoiledSquares[1], kSpoiledSquares[2]}) {
      draws.push_back(s.row - 3);
      draws.push_back(s.column - 3);
    }
    draws.insert(draws.end(), {0, 1, 2});  // the spoiled looks 2, 3, 4
    sim::ScriptRandom(draws);
    bool status = false;
    pantalla::PlaceComputers(board_, 4, status);
    for (const Square s : kSpoiledSquares) pantalla::SpoilComputer(board_, s.column, s.row, status);
  }

  // The square drawn alone on a blue screen shows exactly this sprite.
  void ExpectSquareShows(Square square, const Sprite& sprite, const std::string& name) {
    PaintSimulator(kBlue);
    pantalla::DrawCell(board_, square.row, square.column, 164, 84);
    Screen expected(kBlue);
    expected.Sprite(164 + (square.column - 1) * 24, 84 + (square.row - 1) * 24, sprite);
    expected.ExpectOnSimulator(name);
  }

  pantalla::Board board_ = nullptr;
};

// A fresh board drawn at (x, y) over blue: the two yellow outlines given by their
// corners, and a star tile in every square.
Screen FreshBoardOverBlue(int x, int y, int outer_left, int outer_top, int outer_right,
                          int outer_bottom) {
  Screen expected(kBlue);
  expected.Outline(outer_left, outer_top, outer_right, outer_bottom, kYellow);
  expected.Outline(outer_left + 2, outer_top + 2, outer_right - 2, outer_bottom - 2, kYellow);
  for (int row = 0; row < 13; ++row) {
    for (int column = 0; column < 13; ++column) {
      expected.Sprite(x + column * 24, y + row * 24, pantalla::EmptyCellSprite);
    }
  }
  return expected;
}

TEST_F(BoardDrawing, FreshBoardIsStarTilesInsideTheDoubleFrameOverWhatWasThere) {
  PaintSimulator(kBlue);
  pantalla::DrawBoard(board_, 164, 84);
  // The black of every tile covers the blue: a sprite has no transparent colour.
  FreshBoardOverBlue(164, 84, 161, 81, 479, 399).ExpectOnSimulator("fresh-board");
}

TEST_F(BoardDrawing, FrameFollowsTheOrigin) {
  PaintSimulator(kBlue);
  pantalla::DrawBoard(board_, 10, 20);
  FreshBoardOverBlue(10, 20, 7, 17, 325, 335).ExpectOnSimulator("board-at-10-20");
}

TEST_F(BoardDrawing, CellPaintsOnlyItsOwnSquare) {
  struct Case {
    Square square;
    int left;
    int top;
  };
  for (const Case c : {Case{{1, 1}, 164, 84}, Case{{13, 13}, 452, 372}, Case{{2, 11}, 404, 108},
                       Case{{12, 1}, 164, 348}}) {
    PaintSimulator(kBlue);
    pantalla::DrawCell(board_, c.square.row, c.square.column, 164, 84);
    Screen expected(kBlue);
    expected.Sprite(c.left, c.top, pantalla::EmptyCellSprite);
    expected.ExpectOnSimulator("cell-" + std::to_string(c.square.row) + "-" +
                               std::to_string(c.square.column));
  }
}

TEST_F(BoardDrawing, BeforeTheQuestionEachStateHasItsComputer) {
  PlaceOneOfEachState();
  ExpectSquareShows(kEmptySquare, pantalla::EmptyCellSprite, "empty");
  ExpectSquareShows(kIntactSquare, pantalla::ComputerSprite, "intact");
  ExpectSquareShows(kSpoiledSquares[0], pantalla::SpoiledComputerSprite2, "spoiled-2");
  ExpectSquareShows(kSpoiledSquares[1], pantalla::SpoiledComputerSprite3, "spoiled-3");
  ExpectSquareShows(kSpoiledSquares[2], pantalla::SpoiledComputerSprite4, "spoiled-4");
}

// The answers typed at the two prompts, and what the board shows afterwards.
struct Answers {
  const char* name;
  std::function<void()> type;
  const Sprite* intact;
  const Sprite* spoiled;
};

void PrintTo(const Answers& answers, std::ostream* out) {
  *out << answers.name;
}

class PreferencePictures : public BoardDrawing, public testing::WithParamInterface<Answers> {};

TEST_P(PreferencePictures, ReplaceTheComputers) {
  PlaceOneOfEachState();
  GetParam().type();
  pantalla::AskPreference();
  EXPECT_EQ(sim::KeysLeft(), 0u);

  ExpectSquareShows(kEmptySquare, pantalla::EmptyCellSprite, "empty");
  ExpectSquareShows(kIntactSquare, *GetParam().intact, "intact");
  for (const Square s : kSpoiledSquares) ExpectSquareShows(s, *GetParam().spoiled, "spoiled");
}

const Sprite* const kGirls = &pantalla::GirlsSprite;
const Sprite* const kBoys = &pantalla::BoysSprite;

void Keys(const char* keys) {
  for (; *keys != '\0'; ++keys) sim::QueueKey(*keys);
}

INSTANTIATE_TEST_SUITE_P(
    BoardDrawing, PreferencePictures,
    testing::Values(Answers{"x_then_y", [] { Keys("xy"); }, kGirls, kBoys},
                    Answers{"Y_then_X", [] { Keys("YX"); }, kBoys, kGirls},
                    Answers{"X_X", [] { Keys("XX"); }, kGirls, kGirls},
                    Answers{"other_keys", [] { Keys("\r "); }, kBoys, kBoys},
                    // An arrow answers the first prompt with 0 and the second with its
                    // scan code, 'K'; F12's scan code is 'X'.
                    Answers{"left_arrow", [] { sim::QueueExtendedKey(75); }, kBoys, kBoys},
                    Answers{"f12", [] { sim::QueueExtendedKey(88); }, kBoys, kGirls}),
    [](const testing::TestParamInfo<Answers>& answers) { return std::string(answers.param.name); });

TEST_F(BoardDrawing, LaterQuestionReplacesBothAnswers) {
  PlaceOneOfEachState();
  Keys("XX");
  pantalla::AskPreference();
  Keys("yy");
  pantalla::AskPreference();
  ExpectSquareShows(kIntactSquare, pantalla::BoysSprite, "intact");
  ExpectSquareShows(kSpoiledSquares[0], pantalla::BoysSprite, "spoiled");
}

TEST_F(BoardDrawing, QuestionTextsOnAClearedScreen) {
  PaintSimulator(kBlue);
  Keys("XY");
  pantalla::AskPreference();

  struct Line {
    int row;
    std::string text;
  };
  const Line lines[] = {
      {10, std::string(CP437(" ¿A tí que te gustan los Chicos (Y) o las Chicas (X) ? "))},
      {11, std::string(CP437(" Introduce tu opcion (Y,X): "))},
      {13, std::string(CP437(" ¿Y a tí quienes NO te gustan los Chicos (Y) o las Chicas (X) ? "))},
      {14, std::string(CP437(" Introduce tu opcion (Y,X): "))},
  };
  const int column = 10;
  // Everything but the texts' own cells is black: the screen was cleared and no answer is
  // echoed behind a prompt.
  Screen expected(0);
  for (const Line& line : lines) {
    EXPECT_TRUE(sim::TextAt(line.row, column, line.text, kYellow)) << "row " << line.row;
    const int left = (column - 1) * 8;
    const int right = left + static_cast<int>(line.text.size()) * 8;
    for (int y = (line.row - 1) * 16; y < line.row * 16; ++y) {
      for (int x = left; x < right; ++x) expected.Set(x, y, sim::Pixel(x, y));
    }
  }
  expected.ExpectOnSimulator("question");
}

TEST_F(BoardDrawing, QuestionDropsTheRestOfATypedLine) {
  sim::QueueText("300 400\r");
  ASSERT_EQ(platform::ReadNumber(), 300);
  Keys("XY");
  pantalla::AskPreference();
  sim::QueueText("500\r");
  EXPECT_EQ(platform::ReadNumber(), 500);
}

}  // namespace
