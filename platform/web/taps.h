// taps.h -- a finger off the board: the key it stands for where the game waits for one
#pragma once

#include <optional>

#include "platform/web/keymap.h"

namespace platform::web {

// The key a tap at that screen pixel gives: the key cap drawn under it on the menu, where
// the game reads keys; any key (a space) where it waits for one; none in a line or elsewhere.
std::optional<DosKey> KeyOfTap(int x, int y);
// A game is on: the pointer is in play and the game waits for no key (the pointer stays in
// play on the screens after a game left by Escape).
bool GameOn();

}  // namespace platform::web
