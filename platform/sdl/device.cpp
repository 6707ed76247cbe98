// device.cpp -- the SDL device: a window, the keyboard and mouse, the speaker, the clock
//
// Everything starts on the first call, so the game's main knows nothing of SDL. With
// no display the console falls back to the terminal.
#include "platform/device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/audio.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/events.h"
#include "platform/sdl/terminal.h"
#include "platform/sdl/window.h"

namespace platform::device {
namespace {

namespace sdl = platform::sdl;

// Longer waits are cut in slices so a signal is noticed soon.
constexpr std::uint64_t kLongestSliceUs = 50'000;
// SDL's event wait counts whole milliseconds and may end a millisecond late:
// it sleeps the coarse part of a wait, the clock's precise sleep the rest.
constexpr std::uint64_t kPreciseFinishUs = 2'000;

bool started = false;
bool windowed = false;
std::string no_display_reason;

void Shutdown() {
  sdl::audio::Close();
  sdl::window::Close();
  SDL_Quit();
}

void OpenWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && sdl::window::Open()) {
    windowed = true;
    return;
  }
  no_display_reason = SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Start() {
  if (started) return;
  started = true;
  sdl::clock::Start();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_Init(0);
  std::atexit(Shutdown);
  sdl::events::InstallSignalHandlers();
  OpenWindow();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) sdl::audio::Open();
}

// Input into the core, quit requests delivered, a changed screen shown.
bool Service() {
  const bool input = windowed ? sdl::events::Pump() : sdl::terminal::ReadKeys(0, false);
  sdl::events::DeliverQuit();
  if (windowed) sdl::window::PresentIfDue(sdl::clock::Now());
  return input;
}

int WholeMilliseconds(std::uint64_t microseconds) {
  return static_cast<int>(std::min(microseconds, kLongestSliceUs) / 1000);
}

// One sleep of a wait on the window; true when input came.
bool SleepOnWindow(std::uint64_t now, std::uint64_t wake, bool for_input) {
  const std::uint64_t left = wake - now;
  const std::uint64_t precise = for_input ? 0 : kPreciseFinishUs;
  if (left < precise + 1'000) {
    sdl::clock::SleepUntil(wake);
    return false;
  }
  SDL_Event event;
  return SDL_WaitEventTimeout(&event, WholeMilliseconds(left - precise)) != 0 &&
         sdl::events::Handle(event);
}

// One sleep of a wait on the terminal; true when input came.
bool SleepOnTerminal(std::uint64_t now, std::uint64_t wake, bool for_input) {
  const std::uint64_t left = wake - now;
  if (for_input && left > 1'000 && sdl::terminal::ReadKeys(WholeMilliseconds(left), true)) {
    return true;
  }
  sdl::clock::SleepUntil(std::min(wake, sdl::clock::Now() + kLongestSliceUs));
  return false;
}

void Wait(std::uint64_t deadline, bool for_input) {
  Start();
  for (;;) {
    if (Service() && for_input) return;
    const std::uint64_t now = sdl::clock::Now();
    if (now >= deadline) return;
    const std::uint64_t wake =
        windowed ? std::min(deadline, sdl::window::NextFrameDue(now)) : deadline;
    const bool input =
        windowed ? SleepOnWindow(now, wake, for_input) : SleepOnTerminal(now, wake, for_input);
    if (input && for_input) return;
  }
}

}  // namespace

std::uint64_t Now() {
  Start();
  return sdl::clock::Now();
}

std::uint64_t TimeOfDayAtZero() {
  Start();
  return sdl::clock::TimeOfDayAtZero();
}

void WaitUntil(std::uint64_t deadline) {
  Wait(deadline, false);
}

void WaitForInput(std::uint64_t deadline) {
  Wait(deadline, true);
}

void PollInput() {
  Start();
  Service();
}

bool SetGraphics(bool graphics) {
  Start();
  if (windowed) {
    sdl::window::Invalidate();
    return true;
  }
  if (graphics) std::fprintf(stderr, "No hay pantalla gráfica: %s\n", no_display_reason.c_str());
  return !graphics;
}

bool MousePresent() {
  Start();
  return windowed;
}

void Tone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  Start();
  sdl::audio::AddTone(frequency, start, end);
}

void ConsoleOutput(std::string_view text) {
  Start();
  sdl::terminal::Write(text);
}

void ShowFatalError(std::string_view message) {
  if (!windowed) return;
  const std::string text(message);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zurpiloneros", text.c_str(),
                           sdl::window::Handle());
}

[[noreturn]] void EndProgram(int status) {
  Shutdown();
  std::exit(status);
}

}  // namespace platform::device
