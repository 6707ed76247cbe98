// pantalla.cpp -- the 13 x 13 board of computers: creating, filling, testing and spoiling it
#include "board/pantalla.h"

#include "board/grid.h"
#include "platform/system.h"

namespace pantalla {

// DrawCell looks at the two answers below only while this is true, so clearing this flag alone
// brings the computer pictures back.
bool PreferenceAsked = false;
bool LikesGirls = false;
bool DislikesGirls = false;

namespace {

// Computers only ever go into the 6 x 6 block of rows and columns 3..8.
constexpr std::uint16_t FirstComputerLine = 3;
constexpr std::uint16_t ComputerLines = 6;
// Both ends count: 4 - 2 + 1 = 3 looks.
constexpr std::uint16_t SpoiledLooks = LastSpoiledLook - FirstSpoiledLook + 1;

bool BoardExists(const Board& board) {
  return board != nullptr;
}

bool RoomForBoard() {
  return platform::HeapHasRoom(sizeof(BoardGrid));
}

void ResetBoard(BoardGrid& grid) {
  for (Cell& cell : grid.cells) cell = Cell{true, EmptyCell, false};
}

// The square is not tested first, so two draws can land on the same one and leave fewer intact
// computers than were asked for.
void PlaceOneComputer(BoardGrid& grid) {
  const std::uint16_t row = FirstComputerLine + platform::Random(ComputerLines);
  const std::uint16_t column = FirstComputerLine + platform::Random(ComputerLines);
  CellAt(grid, row, column) = Cell{true, IntactComputer, true};
}

}  // namespace

void Init() {
  platform::Randomize();
  PreferenceAsked = false;
}

// Without room, board keeps the value it came with, so callers must test status before using it.
void CreateBoard(Board& board, bool& status) {
  status = RoomForBoard();
  if (!status) return;
  board = platform::HeapNew<BoardGrid>();
  ResetBoard(*board);
}

void FreeBoard(Board& board, bool& status) {
  status = BoardExists(board);
  if (status) platform::HeapDelete(board);
}

void PlaceComputers(Board& board, std::uint16_t count, bool& status) {
  status = BoardExists(board);
  if (!status) return;
  ResetBoard(*board);
  for (std::uint16_t placed = 0; placed < count; ++placed) PlaceOneComputer(*board);
}

// Without a board, isComputer is left as it was; only status tells. CellAt takes the row first,
// hence the swapped arguments.
void IsComputerAt(Board& board, std::uint16_t column, std::uint16_t row, bool& isComputer,
                  bool& status) {
  status = BoardExists(board);
  if (status) isComputer = CellAt(*board, row, column).state == IntactComputer;
}

// Only state changes, whatever it held before: an empty square would also get a spoiled look,
// while hadComputer stays as it was.
void SpoilComputer(Board& board, std::uint16_t column, std::uint16_t row, bool& status) {
  status = BoardExists(board);
  if (!status) return;
  const auto look = static_cast<std::uint8_t>(FirstSpoiledLook + platform::Random(SpoiledLooks));
  CellAt(*board, row, column).state = look;
}

// A board with no computers placed counts as over too.
void AllComputersSpoiled(Board& board, bool& over) {
  over = true;
  for (const Cell& cell : board->cells) {
    if (cell.state == IntactComputer) over = false;
  }
}

}  // namespace pantalla
