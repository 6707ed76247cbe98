// keyboard.cpp -- the key queue: DOS key codes as ReadKey gives them
#include <deque>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/internal.h"
#include "platform/screen.h"

namespace platform {
namespace {

constexpr std::uint64_t kPollWaitUs = 1000;
// The PC's keyboard buffer: 16 words with one always free.
constexpr std::size_t kKeyPlaces = 15;

struct Key {
  std::uint8_t ascii;
  std::uint8_t scan;

  // 0 and 224 (the separate cursor keys) are read as 0, then the scan code.
  bool Extended() const { return ascii == 0 || ascii == 224; }
};

struct KeyboardState {
  std::deque<Key> keys;
  std::optional<char> second_code;  // of an extended key whose 0 was read
  bool polled_empty = false;        // the last KeyPressed found nothing and no wait came since
  bool reading_line = false;
  core::AwaitedKey awaited = core::AwaitedKey::kNone;
};

KeyboardState keyboard;

bool Waiting() {
  return keyboard.second_code || !keyboard.keys.empty();
}

void WaitForKey(std::uint64_t deadline, core::AwaitedKey awaited) {
  keyboard.awaited = awaited;
  device::WaitForInput(deadline);
  keyboard.awaited = core::AwaitedKey::kNone;
  core::EndWaitChain();
}

}  // namespace

bool KeyPressed() {
  if (!Waiting() && keyboard.polled_empty) {
    // A tight polling loop: wait a little for input instead of spinning (the wait
    // takes the input in itself).
    WaitForKey(device::Now() + kPollWaitUs, core::AwaitedKey::kPolled);
  } else {
    device::PollInput();
  }
  keyboard.polled_empty = !Waiting();
  return Waiting();
}

char ReadKey() {
  core::NoteWait();
  if (keyboard.second_code) return *std::exchange(keyboard.second_code, std::nullopt);
  const auto awaited = keyboard.reading_line ? core::AwaitedKey::kLine : core::AwaitedKey::kAny;
  while (keyboard.keys.empty()) WaitForKey(std::numeric_limits<std::uint64_t>::max(), awaited);
  const Key key = keyboard.keys.front();
  keyboard.keys.pop_front();
  if (!key.Extended()) return static_cast<char>(key.ascii);
  keyboard.second_code = static_cast<char>(key.scan);
  return '\0';
}

namespace core {

void PushKey(std::uint8_t ascii, std::uint8_t scan) {
  // The PC's buffer holds 15 keys: keys typed ahead can hold the game up no longer than that. A
  // key that finds it full is lost, as there (whose beep we leave out).
  if (!KeyboardHasRoom()) return;
  keyboard.keys.push_back({ascii, scan});
}

AwaitedKey Awaited() {
  return keyboard.awaited;
}

void ReadingLine(bool reading) {
  keyboard.reading_line = reading;
}

bool KeyboardHasRoom() {
  return keyboard.keys.size() < kKeyPlaces;
}

std::size_t KeysWaiting() {
  return keyboard.keys.size() + (keyboard.second_code ? 1 : 0);
}

void NoteWait() {
  keyboard.polled_empty = false;
}

void ResetKeyboard() {
  keyboard = KeyboardState{};
}

}  // namespace core
}  // namespace platform
