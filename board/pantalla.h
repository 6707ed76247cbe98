// pantalla.h -- the 13 x 13 board of computers, its drawing and the preference question
#pragma once

#include <cstdint>

namespace pantalla {

struct BoardGrid;          // private to pantalla.cpp
using Board = BoardGrid*;  // none is nullptr

// Seeds the random generator and clears the preference flag (module initialisation).
void Init();

// status := the heap had room; the grid starts with every square empty.
void CreateBoard(Board& board, bool& status);
// status := board existed; it becomes none.
void FreeBoard(Board& board, bool& status);
// Resets the grid, then places count computers at random in rows and columns 3..8.
void PlaceComputers(Board& board, std::uint16_t count, bool& status);
// isComputer := square (row, column) holds an intact computer. Column first.
void IsComputerAt(Board& board, std::uint16_t column, std::uint16_t row, bool& isComputer,
                  bool& status);
// The computer at (row, column) gets one of the three spoiled looks at random.
void SpoilComputer(Board& board, std::uint16_t column, std::uint16_t row, bool& status);
// over := no intact computer is left. Needs a created board.
void AllComputersSpoiled(Board& board, bool& over);

// The yellow double frame and all 169 squares, for the board origin (x, y).
void DrawBoard(Board& board, std::uint16_t x, std::uint16_t y);
// One square from its state; (x, y) is the board origin. Row first.
void DrawCell(Board& board, std::uint16_t row, std::uint16_t column, std::uint16_t x,
              std::uint16_t y);

// Asks which sex the player likes and dislikes; from then on the board shows them.
void AskPreference();

}  // namespace pantalla
