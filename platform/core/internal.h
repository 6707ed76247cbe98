// internal.h -- what the areas of the platform core share among themselves
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::core {

// Each area puts its state back to program start; Reset() calls them all.
void ResetScreen();
void ResetConsole();
void ResetEditor();
void ResetKeyboard();
void ResetMouse();
void ResetHeap();
void ResetChance();
void ResetTime();
void ResetQuit();
void ResetFiles();

// Marks a visible change of the framebuffer, the console or the mode.
void TouchScreen();
// The text console is shown instead of the graphics screen.
void ShowConsole();

// The console's cursor steps back one cell and blanks it (erasing an echo).
void ConsoleEraseLast();

// A word of input as a decimal number: an optional leading sign is skipped,
// then digits up to the first non-digit, modulo 65536; 0 without digits.
std::uint16_t WordToNumber(std::string_view word);
// Blank, tab, CR, LF and 26 separate words of input.
bool IsWordSeparator(char c);
inline constexpr std::size_t kMaxWord = 80;

// The line editor reads keys (a key read is not for "any key" then).
void ReadingLine(bool reading);

// A platform wait is starting (a keyboard polling loop is no longer tight).
void NoteWait();
// The program waited for the player: the next Delay or Beep counts from its own start.
void EndWaitChain();

// Tells the player about a fatal failure, restores the display and ends the program.
[[noreturn]] void FatalError(std::string_view utf8_message);

}  // namespace platform::core
