// keymap_test.cpp -- a browser's keydown events as the DOS codes the game reads
#include "platform/web/keymap.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::web::DosKey;
using platform::web::KeyFromKeydown;
using platform::web::KeyPress;

// Checks the translation of browser key events into DOS codes with one table of cases. Cases
// builds the table, the parameterised test runs once for each entry, and the name of an entry
// serves both as the test's name and as its text in failure messages. An empty key is an expected
// result in its own right: the event must be left to the browser.
struct KeyCase {
  std::string name;
  KeyPress press;
  std::optional<DosKey> key;  // nothing: the browser keeps the key
};

// GoogleTest finds this overload through the type's namespace and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

// A press is written as key, code and then the Ctrl, Alt and Cmd flags; flags left out are false.
// The pairs with the same key and different codes, or the reverse, show that both strings matter:
// "Numpad7" expects {0, 71} with key "Home" but {'7', 0} with key "7".
std::vector<KeyCase> Cases() {
  return {
      {"letter", {"a", "KeyA"}, DosKey{'a', 0}},
      {"capital", {"A", "KeyA"}, DosKey{'A', 0}},
      {"digit", {"7", "Digit7"}, DosKey{'7', 0}},
      {"blank", {" ", "Space"}, DosKey{' ', 0}},
      {"n with tilde", {"ñ", "Semicolon"}, DosKey{164, 0}},
      {"a with acute, after a dead key", {"á", "KeyA"}, DosKey{160, 0}},
      {"the dead key itself", {"Dead", "Quote"}, std::nullopt},
      {"not in the code page", {"€", "KeyE"}, std::nullopt},
      {"Shift alone", {"Shift", "ShiftLeft"}, std::nullopt},
      {"Enter", {"Enter", "Enter"}, DosKey{13, 28}},
      {"keypad Enter", {"Enter", "NumpadEnter"}, DosKey{13, 28}},
      {"Backspace", {"Backspace", "Backspace"}, DosKey{8, 14}},
      {"Tab", {"Tab", "Tab"}, DosKey{9, 15}},
      {"Escape", {"Escape", "Escape"}, DosKey{27, 1}},
      {"up arrow", {"ArrowUp", "ArrowUp"}, DosKey{224, 72}},
      {"Delete", {"Delete", "Delete"}, DosKey{224, 83}},
      {"keypad 7 without Num Lock", {"Home", "Numpad7"}, DosKey{0, 71}},
      {"keypad 7 with Num Lock", {"7", "Numpad7"}, DosKey{'7', 0}},
      {"F1", {"F1", "F1"}, DosKey{0, 59}},
      {"F10", {"F10", "F10"}, DosKey{0, 68}},
      {"F5 reloads the page", {"F5", "F5"}, std::nullopt},
      {"F11 is the browser's full screen", {"F11", "F11"}, std::nullopt},
      {"F12 opens the browser's tools", {"F12", "F12"}, std::nullopt},
      {"Ctrl+C", {"c", "KeyC", true}, std::nullopt},
      {"Ctrl+Enter", {"Enter", "Enter", true}, std::nullopt},
      {"Cmd+Q", {"q", "KeyQ", false, false, true}, std::nullopt},
      {"Alt+X", {"x", "KeyX", false, true}, DosKey{0, 45}},
      {"Alt+X on a layout where the key types another letter",
       {"q", "KeyA", false, true},
       DosKey{0, 30}},
      {"Alt+left arrow goes back a page", {"ArrowLeft", "ArrowLeft", false, true}, std::nullopt},
      {"AltGr as Ctrl+Alt types", {"@", "Digit2", true, true}, DosKey{'@', 0}},
  };
}

class WebKeymap : public testing::TestWithParam<KeyCase> {};

TEST_P(WebKeymap, GivesTheDesktopsCode) {
  // Comparing optionals also catches a key that is taken when it should be left, since an empty
  // one equals only another empty one.
  EXPECT_EQ(KeyFromKeydown(GetParam().press), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Keys, WebKeymap, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<KeyCase>& param) {
                           std::string name;
                           for (char c : param.param.name) {
                             // Test names may hold only letters, digits and underscores, so
                             // "Ctrl+C" becomes Ctrl_C. Names must still differ after this
                             // replacement. The cast keeps negative char values out of isalnum,
                             // where they are undefined.
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
