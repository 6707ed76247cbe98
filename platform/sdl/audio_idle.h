// audio_idle.h -- when the audio device is open: while it may sound, not through long silences
//
// An open device costs a wake-up of its thread every block, sound or not: in a long silence it
// is closed, and opened again as soon as a tone comes or the player presses a key or a button
// (a sound may well follow). Plain code with no SDL: the audio module's worker thread follows it.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::sdl {

// A silence this long, with no input either, closes the device.
inline constexpr std::uint64_t kIdleSilenceUs = 2'500'000;

class AudioIdle {
 public:
  enum class Step { kWait, kOpen, kClose };
  // A recording (SDL's disk driver writes what it plays to a file, and truncates the file when
  // it is opened) must stay open for the whole run to keep one capture.
  explicit AudioIdle(bool recording);
  // A tone came, or the player's input, while the device was closed or closing.
  void Ask();
  // What to do at now. wanted: when a tone last sounded or waited, or the player last gave
  // input; sounding: whether a tone sounds or waits now.
  Step Next(std::uint64_t now, std::uint64_t wanted, bool sounding);
  // After kWait: when to ask Next again, unless Ask comes first; none: only after Ask.
  std::optional<std::uint64_t> LookAt() const { return look_at_; }
  // The open asked for worked or failed (then there is no sound for the rest of the run).
  void Opened(bool worked);
  void Closed();

 private:
  enum class State { kClosed, kOpen, kGone };
  bool recording_;
  State state_ = State::kClosed;
  bool asked_ = false;
  std::optional<std::uint64_t> look_at_;
};

}  // namespace platform::sdl
