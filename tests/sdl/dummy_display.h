// dummy_display.h -- the SDL device on SDL's dummy drivers, and events to feed it
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/sdl/headless.h"

namespace sdl_testing {

// Each test starts on a fresh core with no event left over.
class DummyDisplay : public testing::Test {
 protected:
  static void SetUpTestSuite() { platform::sdl::UseDummyDrivers(true); }
  // The order matters: the poll first drains events left in SDL's queue, and Reset then clears
  // what they did to the core. The other way round, an old key could reach the new test.
  void SetUp() override {
    platform::device::PollInput();
    platform::core::Reset();
  }
};

inline SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                         SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.keysym.scancode = scancode;
  return event;
}

inline SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event starts zeroed and the copy stops one byte short of the buffer, so the text stays
  // terminated; longer text is cut.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

inline SDL_Event Motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

inline SDL_Event Button(Uint8 button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

inline SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  return event;
}

// SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative value
// on failure. A failed ASSERT leaves only this function; the calling test carries on.
inline void Push(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

}  // namespace sdl_testing
