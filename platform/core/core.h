// core.h -- what devices (and the simulator's test API) see of the platform core
//
// The game never includes this: it talks to screen.h and system.h only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::core {

inline constexpr int kConsoleRows = 25;
inline constexpr int kConsoleColumns = 80;
// A Delay or Beep that starts less than this many microseconds after the previous
// wait's deadline is counted from that deadline, so runs of waits never drift, even when
// the device showed a frame (a few milliseconds, more on a loaded machine) in one of them.
inline constexpr std::uint64_t kWaitChainUs = 20'000;

// Input, pushed by the device -----------------------------------------------------

// A key as the BIOS gives it: ascii 0 or 224 is an extended key, read as 0 then scan.
// The keyboard holds 15 keys (an extended key takes one place for its two codes, and
// frees it when its 0 is read); a key pushed when it is full is lost.
void PushKey(std::uint8_t ascii, std::uint8_t scan = 0);
// A pushed key would not be lost.
bool KeyboardHasRoom();
// Keys pushed and not read yet (the second code of a half-read extended key counts as one).
std::size_t KeysWaiting();
// What the game waits for while the device waits: nothing the keyboard gives (a Delay, or
// no wait at all), a key it polls for (a menu), any key (a read outside a line), or a line.
enum class AwaitedKey { kNone, kPolled, kAny, kLine };
AwaitedKey Awaited();
// The raw pointer position in screen pixels; the core clamps it to the limits.
void SetMousePosition(int x, int y);
void SetMouseButtons(bool left, bool middle, bool right);
// Off (the game as it always was): a reading reports the buttons as they are. On: a
// press since the last reading is reported down once even if it has ended, so a short
// click between two of the game's readings still counts.
void SetCatchClicks(bool catch_clicks);
// Presses kept for the next reading are dropped: they were made where no game reads them.
void ForgetCaughtClicks();
// Closing the window, Ctrl+C, SIGTERM: runs the game's quit handler, or ends the program.
void RequestQuit();

// What the device shows ---------------------------------------------------------

// 640 x 480 colour indices, row by row.
std::span<const std::uint8_t> Framebuffer();
// True while the display is in graphics mode (otherwise the console is shown).
bool GraphicsMode();
// CP437 characters of the 80 x 25 text console, row by row.
std::span<const char> ConsoleCells();
int ConsoleCursorRow();     // 0-based
int ConsoleCursorColumn();  // 0-based
// Changes whenever the framebuffer, the console or the mode changes.
std::uint64_t ScreenGeneration();
// The pointer as the player should see it: shown and outside any hidden area.
bool PointerVisible();
int PointerX();
int PointerY();
// The pointer is where the mouse is: no limit holds it back (a system cursor could show it).
bool PointerAtMouse();
// The pixels the pointer is held within, both edges included.
struct PointerArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool operator==(const PointerArea&) const = default;
};
PointerArea PointerLimits();
// A game is on: the pointer is shown everywhere within limits smaller than the screen.
// (Menus hide it over the board.)
bool PointerInPlay();
// The game has read the mouse since `within` microseconds before `now`, as far as calls to
// this saw, on the device's own clock: it reads it many times a tick, and only while a game is on.
bool MouseReadWithin(std::uint64_t now, std::uint64_t within);

// Heap ledger -------------------------------------------------------------------

std::size_t HeapBytesInUse();
std::size_t HeapPeakBytes();
std::size_t HeapBlocksInUse();
// The heap holds at most this many bytes in use (HeapHasRoom says no beyond).
void SetHeapBudget(std::size_t bytes);

// Files ------------------------------------------------------------------------

// Files opened or created and not closed yet.
std::size_t OpenFileCount();

// Chance ------------------------------------------------------------------------

// Random returns these values first, in order (each must be below its n).
void ScriptRandom(std::vector<std::uint16_t> draws);
// Random draws left in the script.
std::size_t ScriptedDrawsLeft();
// Randomize seeds with this value instead of the time of day (replays, tests).
void FixSeed(std::uint64_t seed);
// The seed of the last Randomize.
std::uint64_t LastSeed();

// Everything back to its state at program start (the simulator between tests).
void Reset();

}  // namespace platform::core
