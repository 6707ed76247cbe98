// device.cpp -- the SDL device: a window, the keyboard and mouse, the speaker, the clock
//
// Everything starts on the first call, so the game's main knows nothing of SDL. With
// no display the console falls back to the terminal.
#include "platform/core/device.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "platform/core/waiting.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/events.h"
#include "platform/sdl/journal.h"
#include "platform/sdl/options.h"
#include "platform/sdl/terminal.h"
#include "platform/sdl/window.h"
#include "platform/sdl/x11.h"

namespace platform::device {
namespace {

namespace sdl = platform::sdl;
using Kind = platform::core::journal::Kind;
using platform::core::waiting::kSignalCheckUs;
using platform::core::waiting::Waiting;

// Where the video driver can't wake a wait on events (the dummy driver), waits take events
// this often: keys and the pointer stay fresh, and a signal is noticed soon.
constexpr std::uint64_t kPumpIntervalUs = 8'000;
// The end of a timed wait is slept precisely; an event wait's milliseconds stop this short.
constexpr std::uint64_t kExactTailUs = 2'000;
// Input taken this recently is still fresh: a wait needn't take it again at its start.
constexpr std::uint64_t kFreshInputUs = 500;

bool started = false;
bool windowed = false;
// The X connection is gone: nothing may speak to it again, SDL's teardown included.
bool display_lost = false;
bool events_wake = false;
std::uint64_t last_service = 0;
platform::core::waiting::WaitHistory history;

void Shutdown() {
  sdl::journal::Close();
  sdl::audio::Close();
  sdl::window::Close();
  SDL_Quit();
}

// A lost display ends the run as a closed window does, the table saved; the exit is the
// handler's own, or the one here when a quit was already under way or none is set.
[[noreturn]] void LoseDisplay() {
  display_lost = true;
  sdl::journal::RequestQuit();
  EndProgram(0);
}

// Drivers that show nothing. SDL falls back to them without a display, and the game would
// run unseen, deaf to the terminal; only a driver the player names is taken as a display.
bool ShowsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// The first video driver that starts, of those SDL has that show something, or the one the
// player named. False with every driver's reason in one line.
bool StartVideo(std::string& reason) {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  if (named != nullptr && *named != '\0') {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    reason = SDL_GetError();
    return false;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (ShowsNothing(driver)) continue;
    // Above the environment: an empty SDL_VIDEODRIVER would still outrank a normal hint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (!reason.empty()) reason += "; ";
    reason += SDL_GetError();
  }
  if (reason.empty()) reason = "no video driver";
  return false;
}

// Without a window the console falls back to the terminal; stderr says why, once.
void OpenWindow() {
  std::string reason;
  if (StartVideo(reason)) {
    if (sdl::window::Open()) {
      windowed = true;
      sdl::x11::WatchWindow(sdl::window::Handle());
      const std::string_view driver = SDL_GetCurrentVideoDriver();
      events_wake = driver == "x11" || driver == "wayland";
      return;
    }
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::fprintf(stderr, "No hay pantalla gráfica: %s\n", reason.c_str());
}

// A standard stream that is closed would hand its number to the next file opened, and
// console text or keys would go to that file: it reads and writes nothing instead.
void FillClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
  }
}

void Start() {
  if (started) return;
  started = true;
  FillClosedStandardStreams();
  sdl::clock::Start();
  sdl::journal::Open(sdl::clock::TimeOfDayAtZero());
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A finger is taken as a finger: the mouse SDL would make of it too would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The window's class matches the desktop entry's StartupWMClass.
  SDL_SetHint(SDL_HINT_APP_NAME, "zurpiloneros");
  setenv("SDL_VIDEO_X11_WMCLASS", "zurpiloneros", 0);
  SDL_Init(0);
  std::atexit(Shutdown);
  sdl::events::InstallSignalHandlers();
  sdl::x11::WhenConnectionLost(LoseDisplay);
  // Muted first: the window's first title says so.
  sdl::audio::SetMuted(sdl::options::Current().mute);
  OpenWindow();
  core::SetCatchClicks(sdl::options::Current().catch_clicks);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) sdl::audio::Open();
}

// Events into the core (unless input was just taken), quit requests delivered, a changed
// screen shown if allowed. Frames are paced on the time that runs on through pauses.
bool TakeEvents(bool may_present, bool take_input = true) {
  bool input = false;
  if (take_input) input = windowed ? sdl::events::Pump() : sdl::terminal::ReadKeys(0, false);
  sdl::events::DeliverQuit();
  if (windowed) sdl::window::ShowPointer();
  if (windowed && may_present) sdl::window::PresentIfDue(sdl::clock::Elapsed());
  return input;
}

// Input into the core. While paused the game stands still here, in whatever it was doing,
// and the window goes on showing the pause and taking events.
bool Service(bool may_present, bool take_input = true) {
  bool input = TakeEvents(may_present, take_input);
  while (sdl::clock::Paused()) {
    SDL_Delay(static_cast<Uint32>(kPumpIntervalUs / 1000));
    input = TakeEvents(true) || input;
  }
  last_service = sdl::clock::Now();
  return input;
}

// When the wait next has something to do: its end, a frame to show, or events to take.
std::uint64_t NextWake(std::uint64_t now, const Waiting& wait, bool input) {
  std::uint64_t wake = std::min(input ? wait.deadline : wait.latest,
                                now + (events_wake ? kSignalCheckUs : kPumpIntervalUs));
  if (windowed) {
    const std::uint64_t elapsed = sdl::clock::Elapsed();
    const std::uint64_t due = sdl::window::NextFrameDue(elapsed);
    const std::uint64_t frame = due == std::numeric_limits<std::uint64_t>::max()
                                    ? due
                                    : now + (std::max(due, elapsed) - elapsed);
    if (platform::core::waiting::RoomToPresent(frame, wait)) wake = std::min(wake, frame);
  }
  return wake;
}

// Sleeps until wake, exactly when that is the end of a timed wait on its own, or until
// events come where they can wake it; true when input came. On the terminal a wait for
// input ends as soon as a key comes.
bool SleepUntil(std::uint64_t now, std::uint64_t wake, const Waiting& wait) {
  if (!windowed && wait.for_input) {
    const auto milliseconds = static_cast<int>((wake - now) / 1000);
    return sdl::terminal::ReadKeys(milliseconds, true);
  }
  const bool end = wake == wait.deadline && !wait.for_input;
  if (events_wake) {
    const std::uint64_t span = wake - now;
    const std::uint64_t block = end ? span - std::min(span, kExactTailUs) : span + 999;
    if (block >= 1000) return sdl::events::WaitAndPump(static_cast<int>(block / 1000));
  }
  if (end && !wait.in_run) {
    sdl::clock::SleepUntil(wake);
  } else {
    sdl::clock::SleepRoughlyUntil(wake);
  }
  return false;
}

void Wait(std::uint64_t deadline, bool for_input) {
  Start();
  const std::uint64_t start = sdl::clock::Now();
  const Waiting wait =
      platform::core::waiting::PlanWait(history, start, deadline, for_input, events_wake);
  bool fresh = start - last_service < kFreshInputUs;
  // Input taken this recently is still fresh: a wait for it sleeps first, a timed wait only
  // shows what is due.
  if (fresh && !for_input) Service(platform::core::waiting::RoomToPresent(start, wait), false);
  bool input = false;
  for (;;) {
    if (!fresh)
      input = Service(platform::core::waiting::RoomToPresent(sdl::clock::Now(), wait)) || input;
    fresh = false;
    if (input && for_input) return;
    const std::uint64_t now = sdl::clock::Now();
    if (platform::core::waiting::Over(now, wait, input)) return;
    input = SleepUntil(now, NextWake(now, wait, input), wait) || input;
    if (input && for_input) return;
    // A timed wait ends right when it is over: the next platform call takes the input.
    if (!for_input && platform::core::waiting::Over(sdl::clock::Now(), wait, input)) return;
  }
}

bool ShowGraphics(bool graphics) {
  if (windowed) {
    sdl::window::Invalidate();
    return true;
  }
  return !graphics;
}

}  // namespace

std::uint64_t Now() {
  Start();
  const std::uint64_t now = sdl::clock::Now();
  sdl::journal::Call(Kind::kNow, now);
  return now;
}

std::uint64_t TimeOfDayAtZero() {
  Start();
  return sdl::clock::TimeOfDayAtZero();
}

void WaitUntil(std::uint64_t deadline) {
  Start();
  sdl::journal::Call(Kind::kWait, deadline);
  Wait(deadline, false);
}

void WaitForInput(std::uint64_t deadline) {
  Start();
  sdl::journal::Call(Kind::kInput, deadline);
  Wait(deadline, true);
}

// A poll shows no frame: between two readings of the mouse it would make the next wait late.
void PollInput() {
  Start();
  sdl::journal::Call(Kind::kPoll);
  Service(false);
}

bool SetGraphics(bool graphics) {
  Start();
  const bool shown = ShowGraphics(graphics);
  sdl::journal::Call(Kind::kGraphics, graphics, shown);
  return shown;
}

bool MousePresent() {
  Start();
  sdl::journal::Call(Kind::kMouse, windowed);
  return windowed;
}

void Tone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  Start();
  history.last_tone_end = end;
  sdl::audio::AddTone(frequency, start, end);
}

// The rename is already on the disk.
void FileStored(std::string_view) {}

// Files live on the disk, where the core's own lock holds them.
void FileLocked(std::string_view) {}
void FileUnlocked(std::string_view) {}

void ConsoleOutput(std::string_view text) {
  Start();
  sdl::terminal::Write(text);
}

void ShowFatalError(std::string_view message) {
  if (!windowed) return;
  sdl::events::EndOnSignals();
  const std::string text(message);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zurpiloneros", text.c_str(),
                           sdl::window::Handle());
}

[[noreturn]] void EndProgram(int status) {
  sdl::journal::Call(Kind::kExit, static_cast<std::uint64_t>(status));
  if (display_lost) {
    // No atexit handler and no SDL teardown: both would speak to the dead connection.
    sdl::journal::Close();
    std::fflush(nullptr);
    _exit(status);
  }
  Shutdown();
  std::exit(status);
}

}  // namespace platform::device
