// events.cpp -- window events and signals taken into the platform core
#include "platform/sdl/events.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/core/core.h"
#include "platform/core/screenshot.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/journal.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/options.h"
#include "platform/sdl/window.h"

namespace platform::sdl::events {
namespace {

std::atomic<bool> quit_asked = false;
// A key press the game got as a code must not come again as its text (Alt+X types "x").
bool drop_next_text = false;
bool left = false;
bool middle = false;
bool right = false;
// A game reads the mouse every tick, and a tick at the delays players choose is shorter.
constexpr std::uint64_t kGameReadsWithinUs = 1'000'000;
// What is left of the captured motion after whole picture pixels, so slow hands move too.
double motion_x = 0;
double motion_y = 0;

void AskToQuit(int) {
  quit_asked = true;
}

void TakeScreenshot() {
  journal::NoteScreenshot();
  std::string error;
  const std::string name = core::SaveScreenshot(error);
  if (name.empty()) {
    std::fprintf(stderr, "No se pudo guardar la captura: %s\n", error.c_str());
    window::ShowInTitle("no se pudo guardar la captura");
  } else {
    std::fprintf(stderr, "Captura guardada: %s\n", name.c_str());
    window::ShowInTitle("captura guardada: " + name);
  }
}

void TogglePause() {
  if (clock::Paused()) {
    clock::Resume();
  } else {
    clock::Pause();
  }
  window::Invalidate();
}

void ToggleMute() {
  audio::SetMuted(!audio::Muted());
  window::ShowInTitle("");  // the window's own title says whether the sound is off
}

// F11, Alt+Enter, F12, F9 and Pause are the device's own: the game never sees them.
bool OnDeviceKey(const SDL_KeyboardEvent& event) {
  const SDL_Keycode sym = event.keysym.sym;
  const bool full_screen = IsFullScreenKey(event.keysym);
  if (!full_screen && sym != SDLK_F12 && sym != SDLK_F9 && sym != SDLK_PAUSE) return false;
  if (event.repeat) return true;
  if (sym == SDLK_F12) {
    TakeScreenshot();
  } else if (sym == SDLK_F9) {
    ToggleMute();
  } else if (sym == SDLK_PAUSE) {
    TogglePause();
  } else {
    window::ToggleFullScreen();
  }
  return true;
}

bool OnKeyDown(const SDL_KeyboardEvent& event) {
  // The window's keys type no text, so the text that follows is the next key's.
  if (OnDeviceKey(event)) {
    drop_next_text = false;
    return false;
  }
  // The game stands still while paused, and the keys typed then are nobody's.
  if (clock::Paused()) return false;
  const auto key = KeyFromKeydown(event.keysym);
  drop_next_text = key.has_value();
  if (key) journal::PushKey(key->ascii, key->scan);
  return key.has_value();
}

bool OnText(const SDL_TextInputEvent& event) {
  if (drop_next_text || clock::Paused()) {
    drop_next_text = false;
    return false;
  }
  const std::string characters = CharactersFromText(event.text);
  for (char c : characters) journal::PushKey(static_cast<std::uint8_t>(c));
  return !characters.empty();
}

// Captured, the pointer moves by the hand's motion from wherever the game's limits stopped
// it; the core does the clamping.
bool OnMotion(const SDL_MouseMotionEvent& event) {
  if (SDL_GetRelativeMouseMode()) {
    const double scale = window::PicturePointsPerWindowPoint();
    motion_x += event.xrel * scale;
    motion_y += event.yrel * scale;
    const int dx = static_cast<int>(motion_x);
    const int dy = static_cast<int>(motion_y);
    motion_x -= dx;
    motion_y -= dy;
    journal::SetMousePosition(core::PointerX() + dx, core::PointerY() + dy);
    return true;
  }
  int x = 0;
  int y = 0;
  window::PicturePoint(event.x, event.y, x, y);
  journal::SetMousePosition(x, y);
  return true;
}

bool OnButton(const SDL_MouseButtonEvent& event) {
  const bool down = event.state == SDL_PRESSED;
  // A click that ends a pause is for the window, not for the game.
  if (clock::Paused()) {
    if (down) TogglePause();
    return false;
  }
  if (event.button == SDL_BUTTON_LEFT) left = down;
  if (event.button == SDL_BUTTON_MIDDLE) middle = down;
  if (event.button == SDL_BUTTON_RIGHT) right = down;
  journal::SetMouseButtons(left, middle, right);
  return true;
}

// A game is on while the game reads the mouse; it reads it many times a tick.
bool GameOn() {
  static std::uint64_t readings = 0;
  static std::uint64_t last_reading = 0;
  const std::uint64_t now = clock::Now();
  if (core::MouseReadings() != readings) {
    readings = core::MouseReadings();
    last_reading = now;
  }
  return core::PointerInPlay() && readings != 0 && now - last_reading < kGameReadsWithinUs;
}

void OnWindow(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window::Invalidate();
  }
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST && GameOn() &&
      options::Current().pause_on_focus_loss && !clock::Paused()) {
    TogglePause();
  }
}

// The pointer is held in the window while a game is on and the window has the focus; the
// player's desktop gets it back otherwise.
void CapturePointer() {
  SDL_Window* handle = window::Handle();
  if (handle == nullptr) return;
  const bool focused = (SDL_GetWindowFlags(handle) & SDL_WINDOW_INPUT_FOCUS) != 0;
  const bool wanted = GameOn() && focused && !clock::Paused();
  if (wanted == (SDL_GetRelativeMouseMode() == SDL_TRUE)) return;
  motion_x = 0;
  motion_y = 0;
  SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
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
  // The player is there, and what they do may well sound: the speaker gets ready.
  if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEMOTION ||
      event.type == SDL_MOUSEBUTTONDOWN) {
    audio::Wake();
  }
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
  CapturePointer();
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
