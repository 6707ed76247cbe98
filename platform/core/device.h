// device.h -- the seam between the platform core and a device (the SDL window, the browser or
// the simulator)
//
// A device is chosen at link time: platform/sdl/ for the game binary, platform/web/ for
// the browser build, platform/sim/ for tests and tools. Times are microseconds of the
// device's monotonic clock.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::device {

// The monotonic clock.
std::uint64_t Now();
// Microseconds since local midnight when Now() read 0.
std::uint64_t TimeOfDayAtZero();
// Sleeps until the deadline, keeping the device alive (input goes into the core,
// a changed screen is shown).
void WaitUntil(std::uint64_t deadline);
// Like WaitUntil, but returns as soon as input has arrived.
void WaitForInput(std::uint64_t deadline);
// Takes pending input into the core without waiting.
void PollInput();
// True shows the 640 x 480 graphics screen, false the text console. False when
// the display can't show graphics.
bool SetGraphics(bool graphics);
// A mouse is there.
bool MousePresent();
// The speaker sounds the frequency from start to end; 18 Hz or less is silence.
void Tone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);
// A created file has just replaced the file at that path (as the core resolved it): a
// device whose files live in memory keeps it where it lasts.
void FileStored(std::string_view path);
// The program has locked the file at that path (as the core resolved it) against other
// programs: a device whose files live in memory takes the same hold where they last, and
// brings the file up to date from there before it is read.
void FileLocked(std::string_view path);
// The lock is let go: the device lets go of its hold once what was stored under it lasts.
void FileUnlocked(std::string_view path);
// A copy of what the console shows, as CP437 text (the device may mirror it on stdout).
void ConsoleOutput(std::string_view text);
// A message the player must see before a fatal end (UTF-8).
void ShowFatalError(std::string_view message);
// Ends the program with this status.
[[noreturn]] void EndProgram(int status);

}  // namespace platform::device
