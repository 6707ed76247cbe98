// events.cpp -- window events and signals taken into the platform core
#include "platform/sdl/events.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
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
// The window has the keyboard's focus, as its events tell.
bool focused = false;
// The finger that points, while one touches the screen: others touching too are ignored.
std::optional<SDL_FingerID> finger;

void AskToQuit(int) {
  quit_asked = true;
}

void EndAtOnce(int) {
  _exit(1);
}

// A closed terminal (SIGHUP) must not lose the scores of the run either.
void OnQuitSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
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

// The pointer is where the player points, in the window's points, on the board while held.
bool PointAt(int window_x, int window_y) {
  window::KeepHeld(window_x, window_y);
  int x = 0;
  int y = 0;
  window::PicturePoint(window_x, window_y, x, y);
  journal::SetMousePosition(x, y);
  return true;
}

bool OnMotion(const SDL_MouseMotionEvent& event) {
  return PointAt(event.x, event.y);
}

bool Press(Uint8 button, bool down) {
  // A click that ends a pause is for the window, not for the game.
  if (clock::Paused()) {
    if (down) TogglePause();
    return false;
  }
  if (button == SDL_BUTTON_LEFT) left = down;
  if (button == SDL_BUTTON_MIDDLE) middle = down;
  if (button == SDL_BUTTON_RIGHT) right = down;
  journal::SetMouseButtons(left, middle, right);
  return true;
}

bool OnButton(const SDL_MouseButtonEvent& event) {
  return Press(event.button, event.state == SDL_PRESSED);
}

// A finger on a touch screen is the left button at the point it touches.
bool OnFinger(const SDL_TouchFingerEvent& event) {
  if (finger.has_value() ? *finger != event.fingerId : event.type != SDL_FINGERDOWN) return false;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window::Handle(), &width, &height);
  PointAt(static_cast<int>(event.x * static_cast<float>(width)),
          static_cast<int>(event.y * static_cast<float>(height)));
  if (event.type == SDL_FINGERMOTION) return true;
  const bool down = event.type == SDL_FINGERDOWN;
  finger = down ? std::optional(event.fingerId) : std::nullopt;
  Press(SDL_BUTTON_LEFT, down);
  return true;
}

// A game is on while the game reads the mouse; it reads it many times a tick.
bool GameOn() {
  return core::MouseReadWithin(clock::Now(), kGameReadsWithinUs) && core::PointerInPlay();
}

void OnWindow(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused = true;
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) focused = false;
  if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window::Invalidate();
  }
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST && GameOn() &&
      options::Current().pause_on_focus_loss && !clock::Paused()) {
    TogglePause();
  }
}

// The pointer is held on the board while a game is on and the window has the focus; the
// player's desktop gets it back otherwise.
void FollowTheGame() {
  const bool game = GameOn();
  // Clicks caught between readings belong to the game that is running, not to the next one.
  if (!game) core::ForgetCaughtClicks();
  window::HoldPointer(game && focused && !clock::Paused());
}

}  // namespace

void InstallSignalHandlers() {
  OnQuitSignals(AskToQuit);
  // A reader of stdout that has gone only turns the console's mirror off.
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

void EndOnSignals() {
  OnQuitSignals(EndAtOnce);
}

bool Handle(const SDL_Event& event) {
  // A key or a click may well sound: the speaker gets ready. A pointer moving makes no sound,
  // and waking the device at each of its moves would keep it running through a whole game.
  if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
      event.type == SDL_FINGERDOWN) {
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
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return OnFinger(event.tfinger);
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

namespace {

// The events already taken from the window system. SDL_PollEvent would ask the X server
// again before each one: a pointer moving sends many.
bool HandleQueued() {
  bool input = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    input = Handle(event) || input;
  }
  FollowTheGame();
  return input;
}

}  // namespace

bool Pump() {
  SDL_PumpEvents();
  return HandleQueued();
}

bool WaitAndPump(int milliseconds) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, milliseconds) == 0) return false;
  // The wait took every event there was.
  const bool input = Handle(event);
  return HandleQueued() || input;
}

void DeliverQuit() {
  if (quit_asked.exchange(false)) journal::RequestQuit();
}

}  // namespace platform::sdl::events
