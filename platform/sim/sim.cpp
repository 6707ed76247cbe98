// sim.cpp -- the simulator's test API: a fresh machine, scripts, what was seen and heard
#include <algorithm>

#include "platform/core/core.h"
#include "platform/sim/machine.h"

namespace sim {

// The single machine, built on first use. Reset assigns a new state to the same object, so
// references from Tones or ConsoleOutput stay valid but then show the emptied contents.
Machine& machine() {
  static Machine the_machine;
  return the_machine;
}

void Reset(const Options& options) {
  platform::core::Reset();
  // Drops scripts, mouse bot, replay and everything recorded, so scripting has to come after
  // Reset.
  machine() = Machine{};
  machine().options = options;
  // Set after the core's own reset, which therefore can't overwrite it.
  platform::core::SetHeapBudget(options.heap_budget);
}

std::uint64_t NowMs() {
  return machine().now_us / 1000;
}
std::uint64_t NowUs() {
  return machine().now_us;
}

namespace {

void Script(std::uint8_t ascii, std::uint8_t scan, std::optional<std::uint64_t> typed_at_ms) {
  // Milliseconds become the clock's microseconds, 250 giving 250000. No time stays none, which
  // isn't the same as 0: a key at 0 is due at once and doesn't wait for room.
  if (typed_at_ms) *typed_at_ms *= 1000;
  machine().keys.push_back({ascii, scan, typed_at_ms});
}

}  // namespace

void QueueKey(char ascii, std::optional<std::uint64_t> typed_at_ms) {
  Script(static_cast<std::uint8_t>(ascii), 0, typed_at_ms);
}

void QueueExtendedKey(std::uint8_t scan, std::optional<std::uint64_t> typed_at_ms) {
  Script(0, scan, typed_at_ms);
}

void QueueText(std::string_view text, std::optional<std::uint64_t> typed_at_ms) {
  // All characters get the same time, so a timed "300\r" is four keys due at one moment.
  for (const char c : text) QueueKey(c, typed_at_ms);
}

// Counts the keys still in the script and those already in the keyboard but unread.
std::size_t KeysLeft() {
  return machine().keys.size() + platform::core::KeysWaiting();
}

void MouseAt(std::uint64_t at_ms, std::uint16_t x, std::uint16_t y, bool left, bool middle,
             bool right) {
  auto& timeline = machine().mouse_timeline;
  const MouseEvent event{at_ms * 1000, {left, middle, right, x, y}};
  // Keeps the timeline in time order whatever the order of calls, as the device's binary search
  // needs. An event goes behind those of equal time, so of two calls for 5 ms the later one is
  // what the mouse reads.
  const auto after =
      std::upper_bound(timeline.begin(), timeline.end(), event,
                       [](const MouseEvent& a, const MouseEvent& b) { return a.at_us < b.at_us; });
  timeline.insert(after, event);
}

// An empty function gives the mouse back to the timeline.
void SetMouseBot(std::function<platform::MouseState(std::uint64_t now_ms)> bot) {
  machine().mouse_bot = std::move(bot);
}

void ScriptRandom(std::vector<std::uint16_t> draws) {
  platform::core::ScriptRandom(std::move(draws));
}

void QuitAt(std::uint64_t at_ms) {
  // Holds one time only: a second call replaces the first, and the device clears it once the quit
  // has been requested.
  machine().quit_at_us = at_ms * 1000;
}

const std::vector<Tone>& Tones() {
  return machine().tones;
}

std::uint8_t Pixel(int x, int y) {
  // Outside the screen reads as 0, the same as a black pixel.
  if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) return 0;
  return platform::core::Framebuffer()[static_cast<std::size_t>(y * platform::kScreenWidth + x)];
}

bool GraphicsMode() {
  return platform::core::GraphicsMode();
}

std::string ConsoleText() {
  const auto cells = platform::core::ConsoleCells();
  std::string text;
  for (int row = 0; row < platform::core::kConsoleRows; ++row) {
    std::string_view line(cells.data() + row * platform::core::kConsoleColumns,
                          platform::core::kConsoleColumns);
    // For a blank row nothing is found, and npos + 1 wraps to 0, which leaves an empty line. The
    // return below relies on the same: rows "AB", blank, "C" and blanks to the end give "AB\n\nC".
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    if (row > 0) text += '\n';
    text += line;
  }
  return text.substr(0, text.find_last_not_of('\n') + 1);
}

const std::string& ConsoleOutput() {
  return machine().console_output;
}
const std::vector<std::string>& FatalMessages() {
  return machine().fatal_messages;
}
const std::vector<platform::core::AwaitedKey>& KeyWaits() {
  return machine().key_waits;
}
std::size_t HeapBytesInUse() {
  return platform::core::HeapBytesInUse();
}
std::size_t HeapPeakBytes() {
  return platform::core::HeapPeakBytes();
}
std::size_t OpenFiles() {
  return platform::core::OpenFileCount();
}

// Doesn't reset the machine, so scripts queued before are used and the output can be read
// afterwards. Only Stop becomes a result; other exceptions pass on to the caller.
RunResult Run(const std::function<int()>& program) {
  try {
    const int status = program();
    return {End::kReturned, status, "the program returned " + std::to_string(status)};
  } catch (const Stop& stop) {
    return {stop.end(), stop.status(), stop.what()};
  }
}

}  // namespace sim
