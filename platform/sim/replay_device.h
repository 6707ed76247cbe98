// replay_device.h -- the simulator's device calls answered from a journal (replay.cpp)
#pragma once

#include <cstdint>

#include "platform/sim/machine.h"

namespace sim::replay {

std::uint64_t Now(Replay& replay);
std::uint64_t TimeOfDayAtZero(const Replay& replay);
// WaitUntil (for_input false) and WaitForInput: the input the recording took meanwhile.
void Wait(Replay& replay, std::uint64_t deadline, bool for_input);
void PollInput(Replay& replay);
bool SetGraphics(Replay& replay, bool graphics);
bool MousePresent(Replay& replay);
// Checks the recorded end of the program; the device then ends the run.
void EndProgram(Replay& replay, int status);

}  // namespace sim::replay
