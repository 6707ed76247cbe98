// juego.h -- the main module: the whole run of the game, from start-up to shutdown
#pragma once

namespace juego {

// Initialises every module in import order, then runs the main procedure.
// Returns the exit status: 0 after Escape in the menu, 1 when the start-up failed.
int Program();

}  // namespace juego
