// keymap.h -- a browser's key presses as the DOS keyboard codes the game reads
//
// Plain code with no browser in it: the web device feeds it keydown events, tests run it alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/keys.h"

namespace platform::web {

using core::keys::DosKey;

// What a keydown event says: its key value ("a", "ñ", "Enter", "ArrowUp"), its physical code
// ("KeyA", "Numpad7") and the modifiers held.
struct KeyPress {
  std::string_view key;
  std::string_view code;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The game's code for the key press, or nothing when the key is the browser's (F5, F11, F12,
// Ctrl+...) or types nothing the game can read.
std::optional<DosKey> KeyFromKeydown(const KeyPress& press);

}  // namespace platform::web
