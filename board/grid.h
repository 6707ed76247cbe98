// grid.h -- the board's record and module state, shared by pantalla's own .cpp files only
#pragma once

#include <array>
#include <cstdint>

#include "common/ctes.h"

namespace pantalla {

enum CellState : std::uint8_t {
  EmptyCell = 0,
  IntactComputer = 1,
  // 2, 3 and 4: a spoiled computer, in one of three looks
  FirstSpoiledLook = 2,
  LastSpoiledLook = 4,
};

struct Cell {
  bool touched;
  std::uint8_t state;  // a CellState
  bool hadComputer;
};

// Row by row, 13 cells a row: 507 bytes, the block asked of the heap.
struct BoardGrid {
  std::array<Cell, ctes::BoardSize * ctes::BoardSize> cells;
};
static_assert(sizeof(BoardGrid) == 507);

// The square (row, column), both from 1.
inline Cell& CellAt(BoardGrid& grid, std::uint16_t row, std::uint16_t column) {
  return grid.cells[static_cast<std::size_t>((row - 1) * ctes::BoardSize + (column - 1))];
}

// The preference answers, for the whole run (set by AskPreference, read by DrawCell).
extern bool PreferenceAsked;
extern bool LikesGirls;
extern bool DislikesGirls;

}  // namespace pantalla
