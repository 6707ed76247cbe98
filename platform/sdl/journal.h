// journal.h -- the SDL device's journal: every value the game gets from outside, for a replay
//
// With ZURPILONEROS_RECORD=file the device writes each of its calls with its answer and the
// input it took into the core; tools/replay plays the same game again from it.
#pragma once

#include <cstdint>

#include "platform/core/journal.h"

namespace platform::sdl::journal {

// Starts the journal when ZURPILONEROS_RECORD names a file, with the time of day at the
// clock's zero and records.txt as the run finds it; without the variable nothing is written.
void Open(std::uint64_t time_of_day_at_zero);
// Ends the journal with the hash of the screen the run left; later calls do nothing.
void Close();
// A device call with what it was asked and what it answered.
void Call(core::journal::Kind kind, std::uint64_t first = 0, std::uint64_t second = 0);

// Input on its way into the core, journaled when a journal is open.
void PushKey(std::uint8_t ascii, std::uint8_t scan = 0);
void SetMousePosition(int x, int y);
void SetMouseButtons(bool left, bool middle, bool right);
void RequestQuit();
// A screenshot is being taken: a replay takes it again at the same point.
void NoteScreenshot();

}  // namespace platform::sdl::journal
