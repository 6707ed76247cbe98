// keys.h -- the DOS keyboard's codes for the keys that type no text
//
// One table for every device: each maps its own key events onto these keys.
#pragma once

#include <cstdint>

namespace platform::core::keys {

// A key as the BIOS gives it: ascii 0 or 224 marks an extended key and its scan code.
struct DosKey {
  std::uint8_t ascii;
  std::uint8_t scan;
  bool operator==(const DosKey&) const = default;
};

inline constexpr std::uint8_t kExtended = 0;
inline constexpr std::uint8_t kCursorBlock = 224;  // the separate cursor keys of the 101-key board

enum class Key : std::uint8_t {
  kEnter,
  kBackspace,
  kTab,
  kEscape,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
};

// The key's code; a cursor key as the separate cursor block gives it.
DosKey CodeOf(Key key);
// The key of the keypad with Num Lock off: a cursor key extended, as the old keypad gave it.
DosKey KeypadCodeOf(Key key);
// Ctrl and a letter A..Z: the letter's place 1..26 and its scan code.
DosKey CtrlLetter(char letter);
// Alt and a letter A..Z: the letter's scan code, extended.
DosKey AltLetter(char letter);

}  // namespace platform::core::keys
