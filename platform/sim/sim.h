// sim.h -- the headless simulator: a virtual clock, scripted input, a real framebuffer
//
// Tests and tools link platform_sim instead of platform_sdl and drive the very same
// game code from here. Times are milliseconds of the virtual clock unless named _us.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core.h"
#include "platform/screen.h"

namespace sim {

struct Options {
  bool mouse_present = true;
  bool graphics_available = true;
  // The time of day when the virtual clock starts, in hundredths since midnight.
  std::uint32_t start_time_of_day = 10 * 360000;
  // Every Delay lasts this much longer or shorter on the clock (a slow machine).
  double delay_stretch = 1.0;
  std::size_t heap_budget = std::numeric_limits<std::size_t>::max();
  // The virtual time after which a run that still waits is stopped (a game that never ends).
  std::uint64_t time_limit_ms = 6ull * 60 * 60 * 1000;
};

// A fresh machine: the platform core and the simulator back to their start state.
void Reset(const Options& options = {});

// The virtual clock.
std::uint64_t NowMs();
std::uint64_t NowUs();

// Keys ------------------------------------------------------------------------
// Keys go into the keyboard in script order. A key without a time goes in as soon as the
// keyboard has room, so a script of any length is read whole. A key with a time is typed
// at that time (or when the keys before it are in), and like a player's key it is lost
// when it finds the keyboard's 15 places full.

void QueueKey(char ascii, std::optional<std::uint64_t> typed_at_ms = std::nullopt);
// An extended key: ReadKey gives 0, then scan (e.g. 79 End, 82 Insert, 75 left arrow).
void QueueExtendedKey(std::uint8_t scan, std::optional<std::uint64_t> typed_at_ms = std::nullopt);
// Every byte of a CP437 text as a key ("300\r").
void QueueText(std::string_view text, std::optional<std::uint64_t> typed_at_ms = std::nullopt);
std::size_t KeysLeft();

// Mouse -----------------------------------------------------------------------

// From at_ms on, the mouse reads this (the core still clamps to the limits).
void MouseAt(std::uint64_t at_ms, std::uint16_t x, std::uint16_t y, bool left = false,
             bool middle = false, bool right = false);
// Asked at every mouse reading instead of the timeline: a bot that sees the clock.
void SetMouseBot(std::function<platform::MouseState(std::uint64_t now_ms)> bot);

// Chance ------------------------------------------------------------------------

// Random gives these values first (see platform::core::ScriptRandom).
void ScriptRandom(std::vector<std::uint16_t> draws);

// Quitting ----------------------------------------------------------------------

// At that time the window is closed (as closing it, Ctrl+C or SIGTERM would).
void QuitAt(std::uint64_t at_ms);

// What the player sees, hears and what is left ----------------------------------

struct Tone {
  std::uint16_t frequency;
  std::uint64_t start_us;
  std::uint64_t end_us;
};
const std::vector<Tone>& Tones();

std::uint8_t Pixel(int x, int y);
bool GraphicsMode();
// Each console row without trailing blanks, joined by '\n', without the empty rows
// at the bottom (CP437).
std::string ConsoleText();
// Everything written to the console, as written (CP437).
const std::string& ConsoleOutput();
// The fatal messages shown (file failures).
const std::vector<std::string>& FatalMessages();
// What the game waited for at each wait for input, as the core told the device.
const std::vector<platform::core::AwaitedKey>& KeyWaits();
// The colour indices of the text cell (row, column from 1) match the glyph of c
// drawn in colour on black.
bool TextCellIs(int row, int column, char c, std::uint8_t colour);
// The CP437 text that starts at that cell, read back from the pixels in that colour.
bool TextAt(int row, int column, std::string_view text, std::uint8_t colour);
std::size_t HeapBytesInUse();
std::size_t HeapPeakBytes();
// Files the program opened or created and has not closed.
std::size_t OpenFiles();

// Writes the framebuffer (or the console, in text mode) as a PNG.
bool WritePng(const std::string& path);
// The same for any 640 x 480 picture of colour indices.
bool WriteIndexedPng(const std::string& path, const std::uint8_t* pixels, int width, int height);

// Running the program ------------------------------------------------------------

enum class End {
  kReturned,         // the program returned from its main procedure
  kExited,           // it called ExitProgram (or the platform ended it)
  kScriptExhausted,  // it waited for a key that the script doesn't hold
  kTimeLimit,        // it still ran at the time limit
  kJournalMismatch,  // a replay: the program asked for something else than was recorded
};

struct RunResult {
  End end;
  int status;           // the exit status
  std::string message;  // why it stopped, for a failing test to print
};

// Runs the program's main procedure on the simulator until it ends.
RunResult Run(const std::function<int()>& program);

}  // namespace sim
