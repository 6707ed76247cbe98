// screen.h -- what the game needs of the display, the mouse, the keyboard and the console
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

inline constexpr std::uint16_t kScreenWidth = 640;
inline constexpr std::uint16_t kScreenHeight = 480;
// A character's cell in the font, of the graphics screen and the console alike.
inline constexpr std::uint16_t kCellWidth = 8;
inline constexpr std::uint16_t kCellHeight = 16;
inline constexpr std::uint16_t kTextRows = kScreenHeight / kCellHeight;  // of the graphics screen
inline constexpr std::uint16_t kTextColumns = kScreenWidth / kCellWidth;

inline constexpr std::uint16_t kGraphicsMode = 0x12;   // 640 x 480, 16 colours
inline constexpr std::uint16_t kStartupMode = 0xFFFF;  // the mode found at start

// Display --------------------------------------------------------------------

// 12h gives the cleared 640 x 480 screen; 65535 returns to the mode found at start.
// False when the display can't take the mode.
bool SetVideoMode(std::uint16_t mode);
// The whole screen black; the text cursor at row 1, column 1.
void ClearScreen();
// One pixel; a pixel outside the screen is ignored.
void PlotPixel(std::uint16_t x, std::uint16_t y, std::uint16_t colour);
// A straight line, both end points included.
void DrawLine(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::uint16_t colour);
// The next text starts in that cell (counted from 1).
void SetTextCursor(std::uint16_t row, std::uint16_t column);
// Returns the previous text colour.
std::uint16_t SetTextColour(std::uint16_t colour);
// CP437 characters up to the first NUL; CR to column 1, LF one row down
// (scrolling the text area at the bottom row).
void WriteText(std::string_view text);

// Mouse ----------------------------------------------------------------------

struct MouseState {
  bool left = false;
  bool middle = false;
  bool right = false;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

// True exactly when a mouse is there; resets it, the pointer hidden.
bool MouseReset();
// True shows the pointer, false hides it; either ends a HideMouseIn.
void ShowMouse(bool show);
// The current buttons and position, without waiting.
void ReadMouse(MouseState& state);
// The pointer stays within these pixel ranges from now on.
void SetMouseLimits(std::uint16_t xmin, std::uint16_t xmax, std::uint16_t ymin, std::uint16_t ymax);
// The pointer is hidden while inside the rectangle, until the next ShowMouse(true).
void HideMouseIn(std::uint16_t left, std::uint16_t top, std::uint16_t right, std::uint16_t bottom);

// Keyboard and console ---------------------------------------------------------

// A key is waiting; nothing is consumed.
bool KeyPressed();
// Waits for one key, no echo. An extended key gives 0, then its second code.
char ReadKey();
// Empties the console's pending input line (the rest of a line ReadNumber read).
void DiscardInputLine();
// Writes CP437 text at the console cursor.
void ConsoleWrite(std::string_view text);
// Carriage return and line feed at the console cursor.
void ConsoleNewLine();
// The line editor: echo on the console, Backspace/Delete, Enter ends the line.
// The text ends with a NUL when shorter than the buffer.
void ReadLine(std::span<char> buffer);
// The text typed so far into the line being read, as ReadLine would store it on Enter;
// empty when no line is being read. For a quit in the middle of a line.
void TypedSoFar(std::span<char> buffer);
// The next word of the console's input as a decimal number, modulo 65536.
std::uint16_t ReadNumber();

}  // namespace platform
