// pantalla_draw.cpp -- the board on the graphics screen, and the preference question
#include <array>
#include <cstddef>
#include <string_view>

#include "board/grid.h"
#include "board/pantalla.h"
#include "board/sprite.h"
#include "board/sprites.h"
#include "common/ctes.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace pantalla {

namespace {

constexpr int GridPixels = ctes::BoardSize * ctes::CellSize;  // 312

// One line of the frame, its end points as offsets from the board origin.
struct FrameLine {
  int x1;
  int y1;
  int x2;
  int y2;
};

// Two outlines, 3 and 1 pixels off the grid; the lines between are left as they were.
constexpr int Outer = 3;
constexpr int Inner = 1;
constexpr int Far = GridPixels;  // one past the grid's last pixel
constexpr std::array<FrameLine, 8> FrameLines{{
    {-Outer, -Outer, Far + Outer, -Outer},            // top, outer
    {-Inner, -Inner, Far + Inner, -Inner},            // top, inner
    {-Outer, Far + Outer, Far + Outer, Far + Outer},  // bottom, outer
    {-Inner, Far + Inner, Far + Inner, Far + Inner},  // bottom, inner
    {-Outer, -Outer, -Outer, Far + Outer},            // left, outer
    {-Inner, -Inner, -Inner, Far + Inner},            // left, inner
    {Far + Outer, -Outer, Far + Outer, Far + Outer},  // right, outer
    {Far + Inner, -Inner, Far + Inner, Far + Inner},  // right, inner
}};

std::uint16_t Offset(std::uint16_t origin, int offset) {
  return static_cast<std::uint16_t>(origin + offset);
}

void DrawFrame(std::uint16_t x, std::uint16_t y) {
  for (const FrameLine& line : FrameLines) {
    platform::DrawLine(Offset(x, line.x1), Offset(y, line.y1), Offset(x, line.x2),
                       Offset(y, line.y2), ctes::Yellow);
  }
}

// What a square shows before the preference question, by CellState.
constexpr std::array<const Sprite*, LastSpoiledLook + 1> ComputerLooks{
    &EmptyCellSprite, &ComputerSprite, &SpoiledComputerSprite2, &SpoiledComputerSprite3,
    &SpoiledComputerSprite4};

const Sprite& CellSprite(std::uint8_t state) {
  if (state == EmptyCell || !PreferenceAsked) return *ComputerLooks[state];
  const bool girls = state == IntactComputer ? LikesGirls : DislikesGirls;
  return girls ? GirlsSprite : BoysSprite;
}

// The preference question: four lines from column 10, the first letter in column 11.
constexpr std::uint16_t QuestionColumn = 10;
constexpr std::uint16_t FirstQuestionRow = 10;
constexpr std::uint16_t SecondQuestionRow = 13;
constexpr auto FirstQuestion = CP437(" ¿A tí que te gustan los Chicos (Y) o las Chicas (X) ? ");
constexpr auto SecondQuestion =
    CP437(" ¿Y a tí quienes NO te gustan los Chicos (Y) o las Chicas (X) ? ");
constexpr auto Prompt = CP437(" Introduce tu opcion (Y,X): ");

void WriteLine(std::uint16_t row, std::string_view text) {
  platform::SetTextCursor(row, QuestionColumn);
  platform::WriteText(text);
}

// The first key pressed answers; only X (either case) stands for girls.
bool AnswerIsGirls() {
  platform::DiscardInputLine();
  return cp437::UpperCase(platform::ReadKey()) == 'X';
}

}  // namespace

void DrawSprite(std::uint16_t x, std::uint16_t y, const Sprite& sprite) {
  std::uint16_t px = x;
  std::uint16_t py = y;
  for (std::size_t k = 1; k <= sprite.size(); ++k) {
    platform::PlotPixel(px, py, sprite[k - 1]);
    if (k % ctes::CellSize == 0) {
      ++py;
      px = x;
    } else {
      ++px;
    }
  }
}

void DrawCell(Board& board, std::uint16_t row, std::uint16_t column, std::uint16_t x,
              std::uint16_t y) {
  DrawSprite(SquarePixel(x, column), SquarePixel(y, row),
             CellSprite(CellAt(*board, row, column).state));
}

void DrawBoard(Board& board, std::uint16_t x, std::uint16_t y) {
  DrawFrame(x, y);
  for (std::uint16_t row = 1; row <= ctes::BoardSize; ++row) {
    for (std::uint16_t column = 1; column <= ctes::BoardSize; ++column) {
      DrawCell(board, row, column, x, y);
    }
  }
}

void AskPreference() {
  platform::ClearScreen();
  platform::SetTextCursor(FirstQuestionRow, QuestionColumn);
  platform::SetTextColour(ctes::Yellow);
  platform::WriteText(FirstQuestion);
  WriteLine(FirstQuestionRow + 1, Prompt);
  LikesGirls = AnswerIsGirls();
  WriteLine(SecondQuestionRow, SecondQuestion);
  WriteLine(SecondQuestionRow + 1, Prompt);
  DislikesGirls = AnswerIsGirls();
  PreferenceAsked = true;
}

}  // namespace pantalla
