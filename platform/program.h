// program.h -- what the game gives the device that runs it
//
// The game defines these; each device's own main (or the simulator) starts the game with
// Game(), so that no device needs to know the game's modules.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The whole run of the game, from start-up to shutdown: the exit status.
int Game();
// The 24 x 24 picture, in colour indices row by row, that the desktop shows for the game.
std::span<const std::uint16_t, 24 * 24> GameIcon();

}  // namespace platform
