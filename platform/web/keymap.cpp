// keymap.cpp -- a browser's key presses as the DOS keyboard codes the game reads
#include "platform/web/keymap.h"

#include <array>
#include <string>

#include "platform/cp437.h"

namespace platform::web {
namespace {

using core::keys::Key;

struct Entry {
  std::string_view key;
  Key code;
};

// The same keys as the desktop window takes. F5 (reload), F11 (full screen) and F12
// (developer tools) are left to the browser.
constexpr std::array<Entry, 23> kKeys = {{
    {"Enter", Key::kEnter},    {"Backspace", Key::kBackspace},
    {"Tab", Key::kTab},        {"Escape", Key::kEscape},
    {"ArrowUp", Key::kUp},     {"ArrowDown", Key::kDown},
    {"ArrowLeft", Key::kLeft}, {"ArrowRight", Key::kRight},
    {"Home", Key::kHome},      {"End", Key::kEnd},
    {"PageUp", Key::kPageUp},  {"PageDown", Key::kPageDown},
    {"Insert", Key::kInsert},  {"Delete", Key::kDelete},
    {"F1", Key::kF1},          {"F2", Key::kF2},
    {"F3", Key::kF3},          {"F4", Key::kF4},
    {"F6", Key::kF6},          {"F7", Key::kF7},
    {"F8", Key::kF8},          {"F9", Key::kF9},
    {"F10", Key::kF10},
}};

std::optional<Key> Find(std::string_view key) {
  for (const auto& entry : kKeys) {
    if (entry.key == key) return entry.code;
  }
  return std::nullopt;
}

// With Num Lock off the keypad moves the cursor, as the keypad of the old keyboard did.
std::optional<DosKey> Keypad(const KeyPress& press) {
  if (!press.code.starts_with("Numpad")) return std::nullopt;
  const auto key = Find(press.key);
  if (!key) return std::nullopt;
  return core::keys::KeypadCodeOf(*key);
}

// Alt+letter is the letter's extended code; the physical key names the letter on any layout.
std::optional<DosKey> AltLetter(const KeyPress& press) {
  if (press.code.size() != 4 || !press.code.starts_with("Key")) return std::nullopt;
  const char letter = press.code[3];
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return core::keys::AltLetter(letter);
}

// A key that types one character, in CP437 where the code page has it.
std::optional<DosKey> Character(std::string_view key) {
  const std::string bytes = cp437::FromUtf8(key);
  if (bytes.size() != 1) return std::nullopt;  // a name ("Shift", "Dead") or no such character
  const auto byte = static_cast<std::uint8_t>(bytes[0]);
  if (byte < 32 || byte == 127) return std::nullopt;
  return DosKey{byte, 0};
}

// A key value of one character: "a", "ñ", "€"; names such as "Shift" are longer.
bool TypesOneCharacter(std::string_view key) {
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return key.size() == length;
}

}  // namespace

std::optional<DosKey> KeyFromKeydown(const KeyPress& press) {
  const bool one_character = TypesOneCharacter(press.key);
  // Ctrl+Alt is AltGr on some systems: it types text ("@", "€").
  if (press.ctrl && press.alt && one_character) return Character(press.key);
  if (press.ctrl || press.meta) return std::nullopt;
  if (press.alt) return AltLetter(press);
  if (auto code = Keypad(press)) return code;
  if (one_character) return Character(press.key);
  if (const auto key = Find(press.key)) return core::keys::CodeOf(*key);
  return std::nullopt;
}

}  // namespace platform::web
