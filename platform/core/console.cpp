// console.cpp -- the 80 x 25 text console of the start-up mode, with its own cursor
#include <algorithm>
#include <array>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/internal.h"
#include "platform/core/teletype.h"
#include "platform/screen.h"

namespace platform {
namespace {

using Cells = std::array<char, core::kConsoleRows * core::kConsoleColumns>;

// Spaces rather than zero bytes, so an untouched cell equals one cleared by Scroll or
// ConsoleEraseLast.
constexpr Cells BlankCells() {
  Cells cells{};
  cells.fill(' ');
  return cells;
}

struct ConsoleState {
  Cells cells = BlankCells();
  core::Teletype cursor{core::kConsoleRows, core::kConsoleColumns};
};

ConsoleState console;

// Both are 0-based and unchecked: row 24, column 79 gives 24 * 80 + 79 = 1999, the last cell.
char& Cell(int row, int column) {
  return console.cells[static_cast<std::size_t>(row * core::kConsoleColumns + column)];
}

void Scroll() {
  // Source and destination overlap; copying forwards is sound because the destination starts
  // first.
  std::copy(console.cells.begin() + core::kConsoleColumns, console.cells.end(),
            console.cells.begin());
  std::fill(console.cells.end() - core::kConsoleColumns, console.cells.end(), ' ');
}

void PutChar(char c) {
  const auto put = [](int row, int column, char ch) { Cell(row, column) = ch; };
  core::TeletypeWrite(console.cursor, c, put, Scroll);
}

// Moves the cursor back one cell, to the end of the previous row at column 1.
void StepBack() {
  // At row 0, column 0 neither branch applies and the cursor stays put.
  core::Teletype& cursor = console.cursor;
  if (cursor.column > 0) {
    --cursor.column;
  } else if (cursor.row > 0) {
    --cursor.row;
    cursor.column = cursor.columns - 1;
  }
}

}  // namespace

void ConsoleWrite(std::string_view text) {
  // Text ends at its first zero byte, for the cells and the device alike; without one, find gives
  // npos and the whole text is kept.
  text = text.substr(0, text.find('\0'));
  for (const char c : text) PutChar(c);
  device::ConsoleOutput(text);
  core::TouchScreen();
}

void ConsoleNewLine() {
  ConsoleWrite("\r\n");
}

namespace core {

std::span<const char> ConsoleCells() {
  return console.cells;
}
int ConsoleCursorRow() {
  return console.cursor.row;
}
int ConsoleCursorColumn() {
  return console.cursor.column;
}

void ConsoleEraseLast() {
  // Stepping back comes first, so the blank lands on the last character written: from row 3,
  // column 0 that is row 2, column 79. Writing the cell directly leaves the cursor there, where
  // PutChar would move it on.
  StepBack();
  Cell(console.cursor.row, console.cursor.column) = ' ';
  // The space overwrites the character and the second backspace returns over it.
  device::ConsoleOutput("\b \b");
  TouchScreen();
}

void ResetConsole() {
  console = ConsoleState{};
}

}  // namespace core
}  // namespace platform
