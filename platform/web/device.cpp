// device.cpp -- the web device: the page's canvas, keyboard, mouse and touch, Web Audio, the clock
//
// The game's blocking loops run unchanged: every wait gives the page control until its
// deadline (the build makes the game's stack resumable). Everything starts on the first
// call, so the game's main knows nothing of the browser.
#include "platform/device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/web/audio.h"
#include "platform/web/browser.h"
#include "platform/web/canvas.h"
#include "platform/web/input.h"

namespace platform::device {
namespace {

namespace web = platform::web;

// The folder where the game plays, with the data files the build packed into it; its
// records.txt is kept in IndexedDB.
constexpr const char* kPlayFolder = "/partida";
constexpr const char* kKeptFile = "/partida/records.txt";
// Waits give the page control at least this often, so its painting and sound go on.
constexpr std::uint64_t kNapIntervalUs = 8'000;

bool started = false;
double zero_ms = 0;
std::uint64_t time_of_day_at_zero = 0;

void Start() {
  if (started) return;
  started = true;
  zero_ms = web::browser::NowMs();
  time_of_day_at_zero = static_cast<std::uint64_t>(web::browser::LocalTimeOfDayMs() * 1000.0);
  // Emscripten's umask starts at 0777, which would create files that nobody may read.
  umask(022);
  web::browser::LoadStoredFile(kKeptFile);
  chdir(kPlayFolder);
  web::input::Listen();
}

std::uint64_t Clock() {
  return static_cast<std::uint64_t>((web::browser::NowMs() - zero_ms) * 1000.0);
}

void Service() {
  const std::uint64_t now = Clock();
  web::canvas::PresentIfDue(now);
  web::audio::Feed(now);
}

// When the wait next has something to do: its end, a frame to show, or the page's turn.
std::uint64_t NextWake(std::uint64_t now, std::uint64_t deadline) {
  return std::min({deadline, now + kNapIntervalUs, std::max(now, web::canvas::NextFrameDue(now))});
}

void Wait(std::uint64_t deadline, bool for_input) {
  Start();
  // An event of the page is being handled (the page closing): no nap until it is done.
  if (web::input::HandlingEvent()) return;
  for (;;) {
    Service();
    if (web::input::TakeArrived() && for_input) return;
    const std::uint64_t now = Clock();
    if (now >= deadline) return;
    const std::uint64_t wake = NextWake(now, deadline);
    const bool precise = wake == deadline && !for_input;
    web::browser::NapUntil(zero_ms + static_cast<double>(wake) / 1000.0, precise, for_input);
    if (precise) return;
  }
}

}  // namespace

std::uint64_t Now() {
  Start();
  return Clock();
}

std::uint64_t TimeOfDayAtZero() {
  Start();
  return time_of_day_at_zero;
}

void WaitUntil(std::uint64_t deadline) {
  const double begun = web::browser::NowMs();
  Wait(deadline, false);
  web::browser::ReportWait(begun, zero_ms + static_cast<double>(deadline) / 1000.0,
                           web::browser::NowMs());
}

void WaitForInput(std::uint64_t deadline) {
  Wait(deadline, true);
}

// Input comes into the core as the page's events arrive, between waits.
void PollInput() {
  Start();
}

bool SetGraphics(bool) {
  Start();
  web::canvas::Invalidate();
  return true;
}

// A mouse, or a finger.
bool MousePresent() {
  Start();
  return true;
}

void Tone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  Start();
  web::audio::AddTone(frequency, start, end);
}

void FileStored(std::string_view path) {
  char resolved[PATH_MAX];
  if (realpath(std::string(path).c_str(), resolved) == nullptr) return;
  if (std::string_view(resolved) == kKeptFile) web::browser::StoreFile(resolved, path);
}

// The page's console shows it, as a terminal would.
void ConsoleOutput(std::string_view text) {
  Start();
  const std::string utf8 = cp437::ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void ShowFatalError(std::string_view message) {
  web::browser::ShowFatalMessage(message);
}

// The page says the game has ended, and offers another.
[[noreturn]] void EndProgram(int status) {
  std::exit(status);
}

}  // namespace platform::device
