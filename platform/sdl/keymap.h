// keymap.h -- SDL keys and text as the DOS keyboard codes the game reads
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/keys.h"

namespace platform::sdl {

using core::keys::DosKey;

// The code of a key press that types no text (Enter, arrows, F1, Ctrl+A, Alt+X),
// or nothing when the key types text or has no code.
std::optional<DosKey> KeyFromKeydown(const SDL_Keysym& key);
// The CP437 characters of typed text; characters the code page lacks are dropped.
std::string CharactersFromText(const char* utf8);
// Alt+Enter and F11 switch full screen; the game never sees them.
bool IsFullScreenKey(const SDL_Keysym& key);

}  // namespace platform::sdl
