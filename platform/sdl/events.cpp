// events.cpp -- window events and signals taken into the platform core
#include "platform/sdl/events.h"

#include <algorithm>
#include <atomic>
#include <csignal>

#include "platform/core/core.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/window.h"

namespace platform::sdl::events {
namespace {

constexpr int kMaxX = 639;
constexpr int kMaxY = 479;

std::atomic<bool> quit_asked = false;
// A key press the game got as a code must not come again as its text (Alt+X types "x").
bool drop_next_text = false;
bool left = false;
bool middle = false;
bool right = false;

void AskToQuit(int) {
  quit_asked = true;
}

bool OnKeyDown(const SDL_KeyboardEvent& event) {
  if (IsFullScreenKey(event.keysym)) {
    if (!event.repeat) window::ToggleFullScreen();
    drop_next_text = true;
    return false;
  }
  const auto key = KeyFromKeydown(event.keysym);
  drop_next_text = key.has_value();
  if (key) core::PushKey(key->ascii, key->scan);
  return key.has_value();
}

bool OnText(const SDL_TextInputEvent& event) {
  if (drop_next_text) {
    drop_next_text = false;
    return false;
  }
  const std::string characters = CharactersFromText(event.text);
  for (char c : characters) core::PushKey(static_cast<std::uint8_t>(c));
  return !characters.empty();
}

// Outside the picture (the letter-box bars) SDL's logical coordinates run past its edges.
bool OnMotion(const SDL_MouseMotionEvent& event) {
  core::SetMousePosition(std::clamp(event.x, 0, kMaxX), std::clamp(event.y, 0, kMaxY));
  return true;
}

bool OnButton(const SDL_MouseButtonEvent& event) {
  const bool down = event.state == SDL_PRESSED;
  if (event.button == SDL_BUTTON_LEFT) left = down;
  if (event.button == SDL_BUTTON_MIDDLE) middle = down;
  if (event.button == SDL_BUTTON_RIGHT) right = down;
  core::SetMouseButtons(left, middle, right);
  return true;
}

void OnWindow(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window::Invalidate();
  }
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = AskToQuit;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return OnKeyDown(event.key);
    case SDL_TEXTINPUT:
      return OnText(event.text);
    case SDL_MOUSEMOTION:
      return OnMotion(event.motion);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return OnButton(event.button);
    case SDL_WINDOWEVENT:
      OnWindow(event.window);
      return false;
    case SDL_QUIT:
      quit_asked = true;
      return false;
    default:
      return false;
  }
}

bool Pump() {
  bool input = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) input = Handle(event) || input;
  return input;
}

void DeliverQuit() {
  if (quit_asked.exchange(false)) core::RequestQuit();
}

}  // namespace platform::sdl::events
