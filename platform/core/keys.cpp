// keys.cpp -- the DOS keyboard's codes for the keys that type no text
#include "platform/core/keys.h"

#include <array>
#include <cstddef>

namespace platform::core::keys {
namespace {

// By Key.
constexpr std::array<DosKey, 24> kCodes = {{
    {13, 28},
    {8, 14},
    {9, 15},
    {27, 1},
    {kCursorBlock, 72},
    {kCursorBlock, 80},
    {kCursorBlock, 75},
    {kCursorBlock, 77},
    {kCursorBlock, 71},
    {kCursorBlock, 79},
    {kCursorBlock, 73},
    {kCursorBlock, 81},
    {kCursorBlock, 82},
    {kCursorBlock, 83},
    {kExtended, 59},
    {kExtended, 60},
    {kExtended, 61},
    {kExtended, 62},
    {kExtended, 63},
    {kExtended, 64},
    {kExtended, 65},
    {kExtended, 66},
    {kExtended, 67},
    {kExtended, 68},
}};
// CodeOf indexes the table by the enum's value, so the rows must follow the order of Key. This
// catches a missing or extra row, not two swapped ones, and relies on kF10 staying last.
static_assert(kCodes.size() == static_cast<std::size_t>(Key::kF10) + 1);

// The BIOS scan codes of the letters A to Z.
constexpr std::array<std::uint8_t, 26> kLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                       36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                       31, 20, 22, 47, 17, 45, 21, 44};

// Only capitals fit: 'a' would give 32, past the 26 scan codes.
std::size_t LetterIndex(char letter) {
  return static_cast<std::size_t>(letter - 'A');
}

}  // namespace

DosKey CodeOf(Key key) {
  return kCodes[static_cast<std::size_t>(key)];
}

// The up arrow is {224, 72} from CodeOf and {0, 72} here; Enter or F1 pass unchanged.
DosKey KeypadCodeOf(Key key) {
  const DosKey code = CodeOf(key);
  return code.ascii == kCursorBlock ? DosKey{kExtended, code.scan} : code;
}

// 'C' has index 2, which gives {3, 46}; AltLetter gives {0, 46} for it.
DosKey CtrlLetter(char letter) {
  return {static_cast<std::uint8_t>(LetterIndex(letter) + 1), kLetterScans[LetterIndex(letter)]};
}

DosKey AltLetter(char letter) {
  return {kExtended, kLetterScans[LetterIndex(letter)]};
}

}  // namespace platform::core::keys
