// machine.h -- the simulated machine's state, shared by the device and the test API
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sim/sim.h"

namespace sim {

struct ScriptedKey {
  std::uint8_t ascii;
  std::uint8_t scan;
  std::optional<std::uint64_t> typed_at_us;  // none: as soon as the keyboard has room
};

struct MouseEvent {
  std::uint64_t at_us;
  platform::MouseState state;
};

struct Replay;  // replay.cpp's: the journal being played back

struct Machine {
  Options options;
  std::uint64_t now_us = 0;
  std::deque<ScriptedKey> keys;
  std::vector<MouseEvent> mouse_timeline;  // in time order
  std::uint64_t mouse_read_us = 0;         // when the core last took the mouse
  std::function<platform::MouseState(std::uint64_t)> mouse_bot;
  std::optional<std::uint64_t> quit_at_us;
  std::optional<std::uint64_t> tone_end_us;       // the wait to this end is a Beep's, not a Delay's
  std::optional<std::uint64_t> last_deadline_us;  // of the last WaitUntil
  std::vector<Tone> tones;
  std::string console_output;
  std::vector<std::string> fatal_messages;
  std::vector<platform::core::AwaitedKey> key_waits;
  std::shared_ptr<Replay> replay;  // set while the device answers from a journal
};

Machine& machine();

// Thrown through the program to end a run; Run turns it into its result.
class Stop : public std::runtime_error {
 public:
  Stop(End end, int status, const std::string& message)
      : std::runtime_error(message), end_(end), status_(status) {}
  End end() const { return end_; }
  int status() const { return status_; }

 private:
  End end_;
  int status_;
};

}  // namespace sim
