// keymap.cpp -- a browser's key presses as the DOS keyboard codes the game reads
#include "platform/web/keymap.h"

#include <array>
#include <string>

#include "platform/cp437.h"

namespace platform::web {
namespace {

constexpr std::uint8_t kExtended = 0;
constexpr std::uint8_t kCursorBlock = 224;  // the separate cursor keys of the 101-key board

struct Entry {
  std::string_view key;
  DosKey dos;
};

// The same codes as the desktop window gives. F5 (reload), F11 (full screen) and F12
// (developer tools) are left to the browser.
constexpr std::array<Entry, 23> kKeys = {{
    {"Enter", {13, 28}},
    {"Backspace", {8, 14}},
    {"Tab", {9, 15}},
    {"Escape", {27, 1}},
    {"ArrowUp", {kCursorBlock, 72}},
    {"ArrowDown", {kCursorBlock, 80}},
    {"ArrowLeft", {kCursorBlock, 75}},
    {"ArrowRight", {kCursorBlock, 77}},
    {"Home", {kCursorBlock, 71}},
    {"End", {kCursorBlock, 79}},
    {"PageUp", {kCursorBlock, 73}},
    {"PageDown", {kCursorBlock, 81}},
    {"Insert", {kCursorBlock, 82}},
    {"Delete", {kCursorBlock, 83}},
    {"F1", {kExtended, 59}},
    {"F2", {kExtended, 60}},
    {"F3", {kExtended, 61}},
    {"F4", {kExtended, 62}},
    {"F6", {kExtended, 64}},
    {"F7", {kExtended, 65}},
    {"F8", {kExtended, 66}},
    {"F9", {kExtended, 67}},
    {"F10", {kExtended, 68}},
}};

// The BIOS scan codes of the letters A to Z.
constexpr std::array<std::uint8_t, 26> kLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                       36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                       31, 20, 22, 47, 17, 45, 21, 44};

std::optional<DosKey> Find(std::string_view key) {
  for (const auto& entry : kKeys) {
    if (entry.key == key) return entry.dos;
  }
  return std::nullopt;
}

// With Num Lock off the keypad moves the cursor, as the keypad of the old keyboard did.
std::optional<DosKey> Keypad(const KeyPress& press) {
  if (!press.code.starts_with("Numpad")) return std::nullopt;
  const auto code = Find(press.key);
  if (!code || code->ascii != kCursorBlock) return code;
  return DosKey{kExtended, code->scan};
}

// Alt+letter is the letter's extended code; the physical key names the letter on any layout.
std::optional<DosKey> AltLetter(const KeyPress& press) {
  if (press.code.size() != 4 || !press.code.starts_with("Key")) return std::nullopt;
  const char letter = press.code[3];
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return DosKey{kExtended, kLetterScans[static_cast<std::size_t>(letter - 'A')]};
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
  return Find(press.key);
}

}  // namespace platform::web
