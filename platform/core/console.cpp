// console.cpp -- the 80 x 25 text console of the start-up mode, with its own cursor
#include <algorithm>
#include <array>

#include "platform/core/core.h"
#include "platform/core/internal.h"
#include "platform/device.h"
#include "platform/screen.h"

namespace platform {
namespace {

using Cells = std::array<char, core::kConsoleRows * core::kConsoleColumns>;

constexpr Cells BlankCells() {
  Cells cells{};
  cells.fill(' ');
  return cells;
}

struct ConsoleState {
  Cells cells = BlankCells();
  int row = 0;
  int column = 0;
};

ConsoleState console;

char& Cell(int row, int column) {
  return console.cells[static_cast<std::size_t>(row * core::kConsoleColumns + column)];
}

void Scroll() {
  std::copy(console.cells.begin() + core::kConsoleColumns, console.cells.end(),
            console.cells.begin());
  std::fill(console.cells.end() - core::kConsoleColumns, console.cells.end(), ' ');
}

void LineFeed() {
  if (console.row + 1 < core::kConsoleRows) {
    ++console.row;
  } else {
    Scroll();
  }
}

void PutChar(char c) {
  if (c == '\r') {
    console.column = 0;
  } else if (c == '\n') {
    LineFeed();
  } else {
    Cell(console.row, console.column) = c;
    if (++console.column == core::kConsoleColumns) {
      console.column = 0;
      LineFeed();
    }
  }
}

// Moves the cursor back one cell, to the end of the previous row at column 1.
void StepBack() {
  if (console.column > 0) {
    --console.column;
  } else if (console.row > 0) {
    --console.row;
    console.column = core::kConsoleColumns - 1;
  }
}

}  // namespace

void ConsoleWrite(std::string_view text) {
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
  return console.row;
}
int ConsoleCursorColumn() {
  return console.column;
}

void ConsoleEraseLast() {
  StepBack();
  Cell(console.row, console.column) = ' ';
  device::ConsoleOutput("\b \b");
  TouchScreen();
}

void ResetConsole() {
  console = ConsoleState{};
}

}  // namespace core
}  // namespace platform
