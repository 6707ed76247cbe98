// keys_test.cpp -- SDL key events come out of ReadKey as the DOS codes
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/window.h"
#include "tests/sdl/dummy_display.h"

namespace {

using sdl_testing::KeyDown;
using sdl_testing::Text;

// Pushes made-up SDL events into the queue and checks what the platform's key functions hand back.
// A table pairs the events of one key press with the bytes expected. One test walks the table,
// pushing a row's events and then reading its codes one by one, with a reset between rows. Two
// more tests cover what a row does not show: text that follows a key which types none, and the
// state of the window after the keys that switch it.
struct KeyCase {
  std::string name;
  std::vector<SDL_Event> events;  // as SDL sends them for one key press
  std::vector<std::uint8_t> codes;
};

// An ordinary character is expected from the text event, as the dead-key row shows by pushing no
// key down at all. A character outside ASCII is still one byte: n with tilde is 164. Arrows,
// function keys and Alt combinations give two codes, a 0 and then a second byte, so the up arrow
// reads as 0, 72. An empty list means that nothing may come out.
std::vector<KeyCase> Cases() {
  return {
      {"letter", {KeyDown(SDLK_a), Text("a")}, {'a'}},
      {"capital", {KeyDown(SDLK_a, KMOD_LSHIFT), Text("A")}, {'A'}},
      {"n with tilde", {KeyDown(0xF1), Text("ñ")}, {164}},
      {"a with acute, after a dead key", {Text("á")}, {160}},
      {"not in the code page", {Text("€")}, {}},
      {"Enter", {KeyDown(SDLK_RETURN)}, {13}},
      {"keypad Enter", {KeyDown(SDLK_KP_ENTER)}, {13}},
      {"Backspace", {KeyDown(SDLK_BACKSPACE)}, {8}},
      {"Tab", {KeyDown(SDLK_TAB)}, {9}},
      {"Escape", {KeyDown(SDLK_ESCAPE)}, {27}},
      {"Ctrl+A", {KeyDown(SDLK_a, KMOD_LCTRL)}, {1}},
      {"Ctrl+Z", {KeyDown(SDLK_z, KMOD_RCTRL)}, {26}},
      {"up arrow", {KeyDown(SDLK_UP)}, {0, 72}},
      {"left arrow", {KeyDown(SDLK_LEFT)}, {0, 75}},
      {"End", {KeyDown(SDLK_END)}, {0, 79}},
      {"Insert", {KeyDown(SDLK_INSERT)}, {0, 82}},
      {"Delete", {KeyDown(SDLK_DELETE)}, {0, 83}},
      {"F1", {KeyDown(SDLK_F1)}, {0, 59}},
      {"F5", {KeyDown(SDLK_F5)}, {0, 63}},
      {"F10", {KeyDown(SDLK_F10)}, {0, 68}},
      {"Alt+X, whose text must not come too", {KeyDown(SDLK_x, KMOD_LALT), Text("x")}, {0, 45}},
      {"Alt+Q", {KeyDown(SDLK_q, KMOD_LALT)}, {0, 16}},
      {"AltGr types its text", {KeyDown(SDLK_q, KMOD_RALT), Text("@")}, {'@'}},
      {"keypad End, Num Lock off", {KeyDown(SDLK_KP_1, KMOD_NONE, SDL_SCANCODE_KP_1)}, {0, 79}},
      {"keypad 1, Num Lock on",
       {KeyDown(SDLK_KP_1, KMOD_NUM, SDL_SCANCODE_KP_1), Text("1")},
       {'1'}},
      {"F11 switches full screen, twice", {KeyDown(SDLK_F11), KeyDown(SDLK_F11)}, {}},
      {"Alt+Enter switches full screen, twice",
       {KeyDown(SDLK_RETURN, KMOD_LALT), KeyDown(SDLK_RETURN, KMOD_LALT)},
       {}},
  };
}

class SdlKeys : public sdl_testing::DummyDisplay {};

TEST_F(SdlKeys, KeyEventsComeOutAsDosCodes) {
  for (const KeyCase& key : Cases()) {
    SCOPED_TRACE(key.name);
    for (const SDL_Event& event : key.events) sdl_testing::Push(event);
    for (std::uint8_t code : key.codes) {
      // Asserted before the read, so that a missing code ends the test here and no read is tried
      // with nothing waiting.
      ASSERT_TRUE(platform::KeyPressed());
      EXPECT_EQ(static_cast<std::uint8_t>(platform::ReadKey()), code);
    }
    // The listed codes must be all there are: if the text of Alt+X came through after 0 and 45, it
    // would show here.
    EXPECT_FALSE(platform::KeyPressed());
    platform::core::Reset();  // a failing case leaves nothing for the next
  }
}

TEST_F(SdlKeys, TextAfterACodeKeyStillComes) {
  // Ctrl+A types no text, so the next key's text must not be taken for its own.
  sdl_testing::Push(KeyDown(SDLK_a, KMOD_LCTRL));
  sdl_testing::Push(KeyDown(SDLK_b));
  sdl_testing::Push(Text("b"));
  EXPECT_EQ(platform::ReadKey(), 1);
  EXPECT_EQ(platform::ReadKey(), 'b');
}

TEST_F(SdlKeys, FullScreenKeysSwitchTheWindow) {
  const auto full_screen = [] {
    // The desktop mode is a value of several bits that includes the plain full-screen bit, so the
    // masked flags are compared with the whole value and not just with zero.
    return (SDL_GetWindowFlags(platform::sdl::window::Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  ASSERT_FALSE(full_screen());
  sdl_testing::Push(KeyDown(SDLK_F11));
  // These keys give no code to read, so the test polls directly to have the pushed event act on
  // the window.
  platform::device::PollInput();
  EXPECT_TRUE(full_screen());
  sdl_testing::Push(KeyDown(SDLK_RETURN, KMOD_LALT));
  platform::device::PollInput();
  EXPECT_FALSE(full_screen());
}

}  // namespace
