// audio_idle.cpp -- when the audio device is open: while it may sound, not through long silences
#include "platform/sdl/audio_idle.h"

namespace platform::sdl {

AudioIdle::AudioIdle(bool recording) : recording_(recording) {}

void AudioIdle::Ask() {
  asked_ = true;
}

AudioIdle::Step AudioIdle::Next(std::uint64_t now, std::uint64_t wanted, bool sounding) {
  look_at_.reset();
  switch (state_) {
    case State::kGone:
      return Step::kWait;
    case State::kClosed:
      return asked_ ? Step::kOpen : Step::kWait;
    case State::kOpen:
      break;
  }
  if (recording_) return Step::kWait;
  const std::uint64_t last = sounding ? now : wanted;
  if (now < last + kIdleSilenceUs) {
    look_at_ = last + kIdleSilenceUs;
    return Step::kWait;
  }
  // An ask that came while the device was open is answered: only one after this counts.
  asked_ = false;
  return Step::kClose;
}

void AudioIdle::Opened(bool worked) {
  asked_ = false;
  state_ = worked ? State::kOpen : State::kGone;
}

void AudioIdle::Closed() {
  state_ = State::kClosed;
}

}  // namespace platform::sdl
