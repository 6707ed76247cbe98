// waiting.h -- when the device's waits end and where they may show a frame
//
// Plain rules with no SDL in them: the device follows them, and tests run them alone.
#pragma once

#include <cstdint>

namespace platform::core::waiting {

// Where events wake a wait (x11, wayland), only a signal has to be looked for this often.
inline constexpr std::uint64_t kSignalCheckUs = 100'000;
// There a KeyPressed loop's wait for input lasts as long when none comes: a key or a click
// still ends it at once, and the loop wakes 10 times a second, not 1,000.
inline constexpr std::uint64_t kIdlePollUs = kSignalCheckUs;
// Showing a frame takes up to a millisecond or two (software rendering).
inline constexpr std::uint64_t kPresentRoomUs = 4'000;
// Where events wake a wait, a Delay in a run that no input ends may sleep on this long past
// its deadline: the Delays after it count from the deadline and catch up at once, and the
// mouse readings between them see what they would have seen, since nothing came. A tick's
// 150 one-millisecond waits then wake the machine some 17 times, not 150; input ends such a
// wait as soon as it comes.
inline constexpr std::uint64_t kRunSlackUs = 8'000;

struct Waiting {
  std::uint64_t deadline;
  bool for_input;
  // A Delay that starts within the chaining window of the previous one: the Delay after it
  // counts from its deadline and makes up for lateness, so it needn't end exactly and may
  // run over by the showing of one frame. A beep's wait, or a Delay on its own, may not.
  bool in_run;
  // The latest a timed wait ends when no input comes: its deadline, or the slack after it.
  std::uint64_t latest;
};

// What the waits before this one leave for it to know.
struct WaitHistory {
  std::uint64_t last_deadline = 0;  // of the last timed wait
  std::uint64_t last_tone_end = 0;  // of the last tone asked for
};

// The wait that starts at start for deadline; a timed one becomes the history's last.
Waiting PlanWait(WaitHistory& history, std::uint64_t start, std::uint64_t deadline, bool for_input,
                 bool events_wake);
// A timed wait is over at its deadline once input came in it, or else at its latest.
bool Over(std::uint64_t now, const Waiting& wait, bool input);
// A frame is shown only in a wait with room for it, so showing one never makes a run of
// waits late; a poll for input may run over too.
bool RoomToPresent(std::uint64_t at, const Waiting& wait);

}  // namespace platform::core::waiting
