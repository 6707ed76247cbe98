// device.cpp -- the simulator as a device: a virtual clock, scripted keys and mouse
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/sim/machine.h"
#include "platform/sim/replay_device.h"

namespace sim {
namespace {

constexpr std::uint64_t kForever = std::numeric_limits<std::uint64_t>::max();

std::string AtTime(std::uint64_t us) {
  return " at " + std::to_string(us / 1000) + " ms";
}

void FireQuitBefore(std::uint64_t target) {
  Machine& m = machine();
  if (!m.quit_at_us || *m.quit_at_us > target) return;
  m.now_us = std::max(m.now_us, *m.quit_at_us);
  m.quit_at_us.reset();
  platform::core::RequestQuit();
}

// Moves the clock forward; the window closes on the way when QuitAt says so.
void AdvanceTo(std::uint64_t target) {
  FireQuitBefore(target);
  Machine& m = machine();
  const std::uint64_t limit = m.options.time_limit_ms * 1000;
  if (target > limit) {
    m.now_us = std::max(m.now_us, limit);
    throw Stop(End::kTimeLimit, 0, "the program still ran at the time limit" + AtTime(limit));
  }
  m.now_us = std::max(m.now_us, target);
}

// When the key at the front of the script goes into the keyboard: at its time, or (without
// one) as soon as the keyboard has room; none while it has to wait for room.
std::optional<std::uint64_t> TypedAt(const ScriptedKey& key) {
  if (key.typed_at_us) return key.typed_at_us;
  if (platform::core::KeyboardHasRoom()) return 0;
  return std::nullopt;
}

void PushDueKeys() {
  Machine& m = machine();
  for (; !m.keys.empty(); m.keys.pop_front()) {
    const std::optional<std::uint64_t> typed_at = TypedAt(m.keys.front());
    if (!typed_at || *typed_at > m.now_us) return;
    platform::core::PushKey(m.keys.front().ascii, m.keys.front().scan);
  }
}

platform::MouseState CurrentMouse() {
  const Machine& m = machine();
  if (m.mouse_bot) return m.mouse_bot(m.now_us / 1000);
  const auto after = std::upper_bound(
      m.mouse_timeline.begin(), m.mouse_timeline.end(), m.now_us,
      [](std::uint64_t now, const MouseEvent& event) { return now < event.at_us; });
  return after == m.mouse_timeline.begin() ? platform::MouseState{} : std::prev(after)->state;
}

void Apply(const platform::MouseState& state) {
  platform::core::SetMousePosition(state.x, state.y);
  platform::core::SetMouseButtons(state.left, state.middle, state.right);
}

void UpdateMouse() {
  Machine& m = machine();
  if (!m.mouse_bot && m.mouse_timeline.empty()) return;
  // The changes since the last reading reach the core in order, as a real mouse's events
  // do: a click that starts and ends between two readings is seen too.
  for (const MouseEvent& event : m.mouse_bot ? std::vector<MouseEvent>{} : m.mouse_timeline) {
    if (event.at_us > m.mouse_read_us && event.at_us < m.now_us) Apply(event.state);
  }
  Apply(CurrentMouse());
  m.mouse_read_us = m.now_us;
}

// Where a wait ends: a Delay lasts delay_stretch times its length, counted as the
// core counts it (from the previous deadline when it follows right after it);
// a Beep's wait keeps its length.
std::uint64_t WaitTarget(std::uint64_t deadline) {
  const Machine& m = machine();
  if (m.options.delay_stretch == 1.0 || m.tone_end_us == deadline) return deadline;
  const bool chained = m.last_deadline_us && m.now_us >= *m.last_deadline_us &&
                       m.now_us - *m.last_deadline_us < platform::core::kWaitChainUs;
  const std::uint64_t start = chained ? *m.last_deadline_us : m.now_us;
  const double length = deadline > start ? static_cast<double>(deadline - start) : 0.0;
  return m.now_us + static_cast<std::uint64_t>(std::llround(length * m.options.delay_stretch));
}

// ReadKey with nothing left to read: only a pending quit can still end the wait.
void WaitForever() {
  const Machine& m = machine();
  if (!m.quit_at_us) {
    throw Stop(End::kScriptExhausted, 0,
               "the program waits for a key, but the script holds no more" + AtTime(m.now_us));
  }
  AdvanceTo(*m.quit_at_us);
}

}  // namespace
}  // namespace sim

namespace platform::device {

std::uint64_t Now() {
  if (sim::Replay* replay = sim::machine().replay.get()) return sim::replay::Now(*replay);
  return sim::machine().now_us;
}

std::uint64_t TimeOfDayAtZero() {
  if (sim::Replay* replay = sim::machine().replay.get()) {
    return sim::replay::TimeOfDayAtZero(*replay);
  }
  return std::uint64_t{sim::machine().options.start_time_of_day} * 10000;
}

void WaitUntil(std::uint64_t deadline) {
  if (sim::Replay* replay = sim::machine().replay.get()) {
    return sim::replay::Wait(*replay, deadline, false);
  }
  const std::uint64_t target = sim::WaitTarget(deadline);
  sim::machine().last_deadline_us = deadline;
  if (target > sim::machine().now_us) sim::AdvanceTo(target);
  PollInput();
}

void WaitForInput(std::uint64_t deadline) {
  sim::Machine& m = sim::machine();
  m.key_waits.push_back(core::Awaited());
  if (m.replay) return sim::replay::Wait(*m.replay, deadline, true);
  PollInput();
  if (core::KeysWaiting() > 0) return;
  const auto typed_at = m.keys.empty() ? std::nullopt : sim::TypedAt(m.keys.front());
  if (typed_at && std::max(m.now_us, *typed_at) <= deadline) {
    sim::AdvanceTo(*typed_at);
  } else if (deadline == sim::kForever) {
    sim::WaitForever();
  } else {
    sim::AdvanceTo(deadline);
  }
  PollInput();
}

void PollInput() {
  if (sim::Replay* replay = sim::machine().replay.get()) return sim::replay::PollInput(*replay);
  sim::PushDueKeys();
  sim::UpdateMouse();
}

bool SetGraphics(bool graphics) {
  if (sim::Replay* replay = sim::machine().replay.get()) {
    return sim::replay::SetGraphics(*replay, graphics);
  }
  return !graphics || sim::machine().options.graphics_available;
}

bool MousePresent() {
  if (sim::Replay* replay = sim::machine().replay.get()) return sim::replay::MousePresent(*replay);
  return sim::machine().options.mouse_present;
}

void Tone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  sim::machine().tones.push_back({frequency, start, end});
  sim::machine().tone_end_us = end;
}

// The simulator's files are the real ones of its folder.
void FileStored(std::string_view) {}

// Files live on the disk, where the core's own lock holds them.
void FileLocked(std::string_view) {}
void FileUnlocked(std::string_view) {}

void ConsoleOutput(std::string_view text) {
  sim::machine().console_output += text;
}

void ShowFatalError(std::string_view message) {
  sim::machine().fatal_messages.emplace_back(message);
}

[[noreturn]] void EndProgram(int status) {
  if (sim::Replay* replay = sim::machine().replay.get()) sim::replay::EndProgram(*replay, status);
  throw sim::Stop(sim::End::kExited, status,
                  "the program ended with status " + std::to_string(status) +
                      sim::AtTime(sim::machine().now_us));
}

}  // namespace platform::device
