// events.cpp -- window events and signals taken into the platform core
#include "platform/sdl/events.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/core/screenshot.h"
#include "platform/sdl/journal.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/window.h"

namespace platform::sdl::events {
namespace {

std::atomic<bool> quit_asked = false;
// A key press the game got as a code must not come again as its text (Alt+X types "x").
bool drop_next_text = false;
bool left = false;
bool middle = false;
bool right = false;

void AskToQuit(int) {
  quit_asked = true;
}

void TakeScreenshot() {
  journal::NoteScreenshot();
  std::string error;
  const std::string name = core::SaveScreenshot(error);
  if (name.empty()) {
    std::fprintf(stderr, "No se pudo guardar la captura: %s\n", error.c_str());
  } else {
    std::fprintf(stderr, "Captura guardada: %s\n", name.c_str());
  }
}

// F11, Alt+Enter and F12 are the device's own: the game never sees them.
bool OnDeviceKey(const SDL_KeyboardEvent& event) {
  const bool screenshot = event.keysym.sym == SDLK_F12;
  if (!screenshot && !IsFullScreenKey(event.keysym)) return false;
  if (event.repeat) return true;
  if (screenshot) {
    TakeScreenshot();
  } else {
    window::ToggleFullScreen();
  }
  return true;
}

bool OnKeyDown(const SDL_KeyboardEvent& event) {
  if (OnDeviceKey(event)) {
    drop_next_text = true;
    return false;
  }
  const auto key = KeyFromKeydown(event.keysym);
  drop_next_text = key.has_value();
  if (key) journal::PushKey(key->ascii, key->scan);
  return key.has_value();
}

bool OnText(const SDL_TextInputEvent& event) {
  if (drop_next_text) {
    drop_next_text = false;
    return false;
  }
  const std::string characters = CharactersFromText(event.text);
  for (char c : characters) journal::PushKey(static_cast<std::uint8_t>(c));
  return !characters.empty();
}

bool OnMotion(const SDL_MouseMotionEvent& event) {
  int x = 0;
  int y = 0;
  window::PicturePoint(event.x, event.y, x, y);
  journal::SetMousePosition(x, y);
  return true;
}

bool OnButton(const SDL_MouseButtonEvent& event) {
  const bool down = event.state == SDL_PRESSED;
  if (event.button == SDL_BUTTON_LEFT) left = down;
  if (event.button == SDL_BUTTON_MIDDLE) middle = down;
  if (event.button == SDL_BUTTON_RIGHT) right = down;
  journal::SetMouseButtons(left, middle, right);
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
  // A closed terminal (SIGHUP) must not lose the scores of the run either.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  // A reader of stdout that has gone only turns the console's mirror off.
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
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

bool WaitAndPump(int milliseconds) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, milliseconds) == 0) return false;
  const bool input = Handle(event);
  return Pump() || input;
}

void DeliverQuit() {
  if (quit_asked.exchange(false)) journal::RequestQuit();
}

}  // namespace platform::sdl::events
