// keymap.cpp -- SDL keys and text as the DOS keyboard codes the game reads
#include "platform/sdl/keymap.h"

#include <array>

#include "platform/cp437.h"

namespace platform::sdl {
namespace {

constexpr std::uint8_t kExtended = 0;
constexpr std::uint8_t kCursorBlock = 224;  // the separate cursor keys of the 101-key board

template <class Code>
struct Entry {
  Code sdl;
  DosKey dos;
};

// F11 and F12 are missing on purpose: they switch full screen and take a screenshot.
constexpr std::array<Entry<SDL_Keycode>, 25> kKeys = {{
    {SDLK_RETURN, {13, 28}},
    {SDLK_KP_ENTER, {13, 28}},
    {SDLK_BACKSPACE, {8, 14}},
    {SDLK_TAB, {9, 15}},
    {SDLK_ESCAPE, {27, 1}},
    {SDLK_UP, {kCursorBlock, 72}},
    {SDLK_DOWN, {kCursorBlock, 80}},
    {SDLK_LEFT, {kCursorBlock, 75}},
    {SDLK_RIGHT, {kCursorBlock, 77}},
    {SDLK_HOME, {kCursorBlock, 71}},
    {SDLK_END, {kCursorBlock, 79}},
    {SDLK_PAGEUP, {kCursorBlock, 73}},
    {SDLK_PAGEDOWN, {kCursorBlock, 81}},
    {SDLK_INSERT, {kCursorBlock, 82}},
    {SDLK_DELETE, {kCursorBlock, 83}},
    {SDLK_F1, {kExtended, 59}},
    {SDLK_F2, {kExtended, 60}},
    {SDLK_F3, {kExtended, 61}},
    {SDLK_F4, {kExtended, 62}},
    {SDLK_F5, {kExtended, 63}},
    {SDLK_F6, {kExtended, 64}},
    {SDLK_F7, {kExtended, 65}},
    {SDLK_F8, {kExtended, 66}},
    {SDLK_F9, {kExtended, 67}},
    {SDLK_F10, {kExtended, 68}},
}};

// With Num Lock off the keypad moves the cursor; with it on it types digits.
constexpr std::array<Entry<SDL_Scancode>, 10> kKeypad = {{
    {SDL_SCANCODE_KP_7, {kExtended, 71}},
    {SDL_SCANCODE_KP_8, {kExtended, 72}},
    {SDL_SCANCODE_KP_9, {kExtended, 73}},
    {SDL_SCANCODE_KP_4, {kExtended, 75}},
    {SDL_SCANCODE_KP_6, {kExtended, 77}},
    {SDL_SCANCODE_KP_1, {kExtended, 79}},
    {SDL_SCANCODE_KP_2, {kExtended, 80}},
    {SDL_SCANCODE_KP_3, {kExtended, 81}},
    {SDL_SCANCODE_KP_0, {kExtended, 82}},
    {SDL_SCANCODE_KP_PERIOD, {kExtended, 83}},
}};

// The BIOS scan codes of the letters A to Z.
constexpr std::array<std::uint8_t, 26> kLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                       36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                       31, 20, 22, 47, 17, 45, 21, 44};

template <class Code, std::size_t N>
std::optional<DosKey> Find(const std::array<Entry<Code>, N>& table, Code code) {
  for (const auto& entry : table) {
    if (entry.sdl == code) return entry.dos;
  }
  return std::nullopt;
}

// Ctrl+letter gives 1..26, left Alt+letter the extended scan code. Right Alt is
// AltGr on many layouts, so it keeps typing text.
std::optional<DosKey> LetterChord(const SDL_Keysym& key) {
  if (key.sym < SDLK_a || key.sym > SDLK_z) return std::nullopt;
  const auto letter = static_cast<std::size_t>(key.sym - SDLK_a);
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  if (ctrl && !alt) return DosKey{static_cast<std::uint8_t>(letter + 1), kLetterScans[letter]};
  if ((key.mod & KMOD_LALT) && !ctrl) return DosKey{kExtended, kLetterScans[letter]};
  return std::nullopt;
}

}  // namespace

std::optional<DosKey> KeyFromKeydown(const SDL_Keysym& key) {
  if ((key.mod & KMOD_NUM) == 0) {
    if (auto code = Find(kKeypad, key.scancode)) return code;
  }
  if (auto code = LetterChord(key)) return code;
  return Find(kKeys, key.sym);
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
