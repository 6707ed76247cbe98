// replay.h -- the simulator answering from a journal that the SDL device recorded
//
// The game is deterministic given what its device hands it, so the same journal plays the
// same game again: the same screens, the same records.txt.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/sim.h"

namespace sim {

// After Reset: from now on every device call is answered from the journal, and records.txt
// in the current directory is put back as the recording found it (removed if it had none).
// False, with the reason in error, when the text is no journal this replay reads.
bool StartReplay(std::string_view journal, std::string& error);
// Called after every device call of the replay: a tool that watches the screen.
void WatchReplay(std::function<void()> watcher);
// The screenshots that the replay took again, where the recording took them.
const std::vector<std::string>& ReplayScreenshots();
// Whether a run ended as its journal did: "" when it did, otherwise why not.
std::string ReplayMismatch(const RunResult& result);

}  // namespace sim
