// keymap.cpp -- SDL keys and text as the DOS keyboard codes the game reads
#include "platform/sdl/keymap.h"

#include <array>

#include "platform/cp437.h"

namespace platform::sdl {
namespace {

using core::keys::Key;

template <class Code>
struct Entry {
  Code sdl;
  Key key;
};

// F11 and F12 are missing on purpose: they switch full screen and take a screenshot.
constexpr std::array<Entry<SDL_Keycode>, 25> kKeys = {{
    {SDLK_RETURN, Key::kEnter},
    {SDLK_KP_ENTER, Key::kEnter},
    {SDLK_BACKSPACE, Key::kBackspace},
    {SDLK_TAB, Key::kTab},
    {SDLK_ESCAPE, Key::kEscape},
    {SDLK_UP, Key::kUp},
    {SDLK_DOWN, Key::kDown},
    {SDLK_LEFT, Key::kLeft},
    {SDLK_RIGHT, Key::kRight},
    {SDLK_HOME, Key::kHome},
    {SDLK_END, Key::kEnd},
    {SDLK_PAGEUP, Key::kPageUp},
    {SDLK_PAGEDOWN, Key::kPageDown},
    {SDLK_INSERT, Key::kInsert},
    {SDLK_DELETE, Key::kDelete},
    {SDLK_F1, Key::kF1},
    {SDLK_F2, Key::kF2},
    {SDLK_F3, Key::kF3},
    {SDLK_F4, Key::kF4},
    {SDLK_F5, Key::kF5},
    {SDLK_F6, Key::kF6},
    {SDLK_F7, Key::kF7},
    {SDLK_F8, Key::kF8},
    {SDLK_F9, Key::kF9},
    {SDLK_F10, Key::kF10},
}};

// With Num Lock off the keypad moves the cursor; with it on it types digits.
constexpr std::array<Entry<SDL_Scancode>, 10> kKeypad = {{
    {SDL_SCANCODE_KP_7, Key::kHome},
    {SDL_SCANCODE_KP_8, Key::kUp},
    {SDL_SCANCODE_KP_9, Key::kPageUp},
    {SDL_SCANCODE_KP_4, Key::kLeft},
    {SDL_SCANCODE_KP_6, Key::kRight},
    {SDL_SCANCODE_KP_1, Key::kEnd},
    {SDL_SCANCODE_KP_2, Key::kDown},
    {SDL_SCANCODE_KP_3, Key::kPageDown},
    {SDL_SCANCODE_KP_0, Key::kInsert},
    {SDL_SCANCODE_KP_PERIOD, Key::kDelete},
}};

template <class Code, std::size_t N>
std::optional<Key> Find(const std::array<Entry<Code>, N>& table, Code code) {
  for (const auto& entry : table) {
    if (entry.sdl == code) return entry.key;
  }
  return std::nullopt;
}

// Ctrl+letter gives 1..26, left Alt+letter the extended scan code. Right Alt is
// AltGr on many layouts, so it keeps typing text.
std::optional<DosKey> LetterChord(const SDL_Keysym& key) {
  if (key.sym < SDLK_a || key.sym > SDLK_z) return std::nullopt;
  const char letter = static_cast<char>('A' + (key.sym - SDLK_a));
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  if (ctrl && !alt) return core::keys::CtrlLetter(letter);
  if ((key.mod & KMOD_LALT) && !ctrl) return core::keys::AltLetter(letter);
  return std::nullopt;
}

}  // namespace

std::optional<DosKey> KeyFromKeydown(const SDL_Keysym& key) {
  if ((key.mod & KMOD_NUM) == 0) {
    if (const auto pad = Find(kKeypad, key.scancode)) return core::keys::KeypadCodeOf(*pad);
  }
  if (auto code = LetterChord(key)) return code;
  if (const auto named = Find(kKeys, key.sym)) return core::keys::CodeOf(*named);
  return std::nullopt;
}

std::string CharactersFromText(const char* utf8) {
  std::string characters;
  for (char c : cp437::FromUtf8(utf8)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) characters.push_back(c);
  }
  return characters;
}

bool IsFullScreenKey(const SDL_Keysym& key) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

}  // namespace platform::sdl
