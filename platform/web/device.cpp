// device.cpp -- the web device: the page's canvas, keyboard, mouse and touch, Web Audio, the clock
//
// The game's blocking loops run unchanged: every wait gives the page control until its
// deadline (the build makes the game's stack resumable). Everything starts on the first
// call, so the game's main knows nothing of the browser.
#include "platform/core/device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/core.h"
#include "platform/core/waiting.h"
#include "platform/cp437.h"
#include "platform/web/audio.h"
#include "platform/web/browser.h"
#include "platform/web/canvas.h"
#include "platform/web/input.h"
#include "platform/web/pause.h"
#include "platform/web/taps.h"

namespace platform::device {
namespace {

namespace web = platform::web;

// The folder where the game plays, with the data files the build packed into it; its
// records.txt is kept in IndexedDB.
constexpr const char* kPlayFolder = "/partida";
constexpr const char* kKeptFile = "/partida/records.txt";
// A nap lasts at most this long: the page's timers can't wait for ever.
constexpr double kLongestNapMs = 1000;
// A polling loop's wait for input lasts as long when none comes: the page has no signals to
// look for, and any input ends it at once.
constexpr std::uint64_t kIdlePollUs = 1'000'000;

platform::core::waiting::WaitHistory history;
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

// The device's clock stands still while the page is paused.
std::uint64_t Clock() {
  return static_cast<std::uint64_t>((web::browser::NowMs() - zero_ms - web::pause::StoppedMs()) *
                                    1000.0);
}

// The page's clock when the device's reads that time, if no pause comes first.
double PageMs(std::uint64_t time) {
  return zero_ms + web::pause::StoppedMs() + static_cast<double>(time) / 1000.0;
}

void Service() {
  const std::uint64_t now = Clock();
  web::canvas::PresentIfDue(now);
  web::audio::Feed(now);
  // Taps caught between readings belong to the game that is running, not to the next one.
  if (!web::GameOn()) core::ForgetCaughtClicks();
}

// When the wait next has something to do: its end, a frame to show, or sound to feed.
std::uint64_t NextWake(std::uint64_t now, std::uint64_t deadline) {
  return std::min(
      {deadline, web::audio::NextFeed(now), std::max(now, web::canvas::NextFrameDue(now))});
}

// A nap that ends as soon as input comes: a wait for input, or a Delay's slack.
void Nap(std::uint64_t wake, bool precise, bool wakes_on_input) {
  const double longest = web::browser::NowMs() + kLongestNapMs;
  web::browser::NapUntil(std::min(PageMs(wake), longest), precise, wakes_on_input);
}

// Input wakes a nap, as events wake the desktop's waits: a Delay in a run may sleep on a
// little past its deadline.
void Wait(std::uint64_t deadline, bool for_input) {
  Start();
  // An event of the page is being handled (the page closing): no nap until it is done.
  if (web::input::HandlingEvent()) return;
  const std::uint64_t start = Clock();
  if (for_input) deadline = std::max(deadline, start + kIdlePollUs);
  const platform::core::waiting::Waiting wait =
      platform::core::waiting::PlanWait(history, start, deadline, for_input, true);
  const bool slack = wait.latest > wait.deadline;
  bool input = false;
  for (;;) {
    Service();
    if (web::pause::Paused()) {
      web::browser::NapUntil(web::browser::NowMs() + kLongestNapMs, false, true);
      continue;
    }
    input = web::input::TakeArrived() || input;
    if (input && for_input) return;
    const std::uint64_t now = Clock();
    if (platform::core::waiting::Over(now, wait, input)) return;
    const std::uint64_t end = input || !slack ? wait.deadline : wait.latest;
    const std::uint64_t wake = NextWake(now, end);
    const bool precise = wake == wait.deadline && !for_input && !slack;
    Nap(wake, precise, for_input || slack);
    if (precise && Clock() >= wait.deadline) return;
  }
}

// The records kept in IndexedDB, by the path the core gives (relative to the play folder).
bool Kept(std::string_view path) {
  std::string absolute(path);
  if (!path.starts_with('/')) absolute = std::string(kPlayFolder) + "/" + absolute;
  char resolved[PATH_MAX];
  if (realpath(absolute.c_str(), resolved) != nullptr) absolute = resolved;
  return absolute == kKeptFile;
}

}  // namespace

std::uint64_t Now() {
  Start();
  return Clock();
}

std::uint64_t TimeOfDayAtZero() {
  Start();
  return time_of_day_at_zero + static_cast<std::uint64_t>(web::pause::StoppedMs() * 1000.0);
}

void WaitUntil(std::uint64_t deadline) {
  const double begun = web::browser::NowMs();
  Wait(deadline, false);
  web::browser::ReportWait(begun, PageMs(deadline), web::browser::NowMs());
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
  history.last_tone_end = end;
}

void FileStored(std::string_view path) {
  if (Kept(path)) web::browser::StoreFile(kKeptFile, path.substr(path.rfind('/') + 1));
}

// Another tab may have saved since: the merge reads the table as it is stored now. A page
// that is closing can't wait, and saves what it has.
void FileLocked(std::string_view path) {
  if (!Kept(path) || web::input::HandlingEvent()) return;
  web::browser::LockStoredFile(kKeptFile);
  web::browser::LoadStoredFile(kKeptFile);
}

void FileUnlocked(std::string_view path) {
  if (Kept(path)) web::browser::UnlockStoredFile(kKeptFile, !web::input::HandlingEvent());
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
