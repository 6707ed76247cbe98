// speaker.cpp -- the PC speaker's square wave, rendered from a queue of tones
#include "platform/core/speaker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::core::speaker {
namespace {

// Headroom: the high-pass lets the edges of a square wave overshoot.
constexpr float kVolume = 0.25f;
// A small speaker in a box: no deep bass, no hiss.
constexpr double kHighPassHz = 150.0;
constexpr double kLowPassHz = 6000.0;

// Farther off than this (the first block, a stalled device) the stream jumps to the callback.
constexpr double kResyncUs = 100'000.0;
// The loop's bandwidth: slow enough to smooth out callbacks that come in bursts, fast enough
// to learn the device's rate within a second.
constexpr double kLoopHz = 0.5;
// The learnt rate stays this close to the nominal one, whatever the callbacks do: room for the
// drivers that take their stream 4.5 % fast, while a starved callback thread (a loaded
// machine) cannot make a 1 ms tone much shorter in the stream.
constexpr double kRateSlack = 0.08;
// A tone that ended this long before its place came (the device stalled) is not played late.
constexpr double kStaleUs = 100'000.0;

// The correction that turns a step of the naive wave into a band-limited one;
// t is the phase since the step, dt the phase advance of one sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The gain of a one-pole filter with that corner.
float PoleGain(double corner_hz, int sample_rate) {
  return static_cast<float>(std::exp(-2.0 * std::numbers::pi * corner_hz / sample_rate));
}

}  // namespace

StreamClock::StreamClock(int sample_rate, double latency_us)
    : nominal_sample_us_(1e6 / sample_rate),
      latency_us_(latency_us),
      sample_us_(nominal_sample_us_) {}

// A second-order delay-locked loop: the prediction of each callback's time is pulled towards
// the time it came at, and the period per sample towards the one the callbacks keep.
StreamClock::Block StreamClock::NextBlock(double now_us, std::size_t samples) {
  const double count = static_cast<double>(std::max<std::size_t>(samples, 1));
  double smoothed = now_us;
  double error = 0.0;
  if (next_us_ && std::abs(now_us - *next_us_) <= kResyncUs) {
    smoothed = *next_us_;
    error = now_us - smoothed;
  }
  const double omega = 2.0 * std::numbers::pi * kLoopHz * count * nominal_sample_us_ * 1e-6;
  sample_us_ += omega * omega * error / count;
  sample_us_ = std::clamp(sample_us_, nominal_sample_us_ * (1.0 - kRateSlack),
                          nominal_sample_us_ * (1.0 + kRateSlack));
  next_us_ = smoothed + count * sample_us_ + std::numbers::sqrt2 * omega * error;
  return {smoothed - latency_us_, sample_us_};
}

void StreamClock::Restart(int sample_rate) {
  next_us_.reset();
  if (1e6 / sample_rate != nominal_sample_us_) *this = StreamClock(sample_rate, latency_us_);
}

Speaker::Speaker(int sample_rate)
    : sample_rate_(sample_rate),
      high_pass_gain_(PoleGain(kHighPassHz, sample_rate)),
      low_pass_gain_(PoleGain(kLowPassHz, sample_rate)) {}

float Speaker::Next(std::uint16_t frequency) {
  return Filter(Oscillate(frequency));
}

// The phase runs on from one tone to the next, so a change of note makes no click of its own.
float Speaker::Oscillate(std::uint16_t frequency) {
  // A square wave above half the sample rate has nothing below it to hear.
  if (frequency < kLowestAudibleFrequency || 2 * frequency >= sample_rate_) {
    phase_ = 0.0;
    return 0.0f;
  }
  const double dt = static_cast<double>(frequency) / sample_rate_;
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  value += PolyBlep(phase_, dt);
  value -= PolyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
  return kVolume * static_cast<float>(value);
}

float Speaker::Filter(float x) {
  high_passed_ = high_pass_gain_ * (high_passed_ + x - last_input_);
  last_input_ = x;
  low_passed_ = high_passed_ + low_pass_gain_ * (low_passed_ - high_passed_);
  return low_passed_;
}

ToneSequencer::ToneSequencer(int sample_rate, double latency_us)
    : clock_(sample_rate, latency_us) {}

void ToneSequencer::Add(Tone tone) {
  while (!waiting_.empty() && waiting_.back().end > tone.start) {
    if (waiting_.back().start >= tone.start) {
      waiting_.pop_back();
    } else {
      waiting_.back().end = tone.start;
    }
  }
  if (tone.end > tone.start) waiting_.push_back(tone);
}

void ToneSequencer::Restart(int sample_rate) {
  clock_.Restart(sample_rate);
  restarted_ = true;
}

void ToneSequencer::Sequence(double now_us, std::span<std::uint16_t> out) {
  const StreamClock::Block block = clock_.NextBlock(now_us, out.size());
  if (restarted_ && !waiting_.empty()) {
    shift_us_ = std::max(shift_us_, block.first_us - static_cast<double>(waiting_.front().start));
  }
  restarted_ = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (left_ == 0)
      StartDue(block.first_us + static_cast<double>(i) * block.sample_us, block.sample_us);
    if (left_ == 0) {
      out[i] = 0;
    } else {
      out[i] = frequency_;
      --left_;
    }
  }
}

// Starts the first waiting tone whose time (shifted, after a restart) has come at clock time
// t, or that follows on from the tone that just ended; its length is counted in samples of the
// device's learnt rate.
void ToneSequencer::StartDue(double t, double sample_us) {
  while (!waiting_.empty()) {
    const Tone tone = waiting_.front();
    const bool follows_on = tone.start <= last_end_;
    if (!follows_on && static_cast<double>(tone.start) + shift_us_ > t) return;
    waiting_.pop_front();
    if (static_cast<double>(tone.end) + shift_us_ + kStaleUs < t) continue;
    last_end_ = tone.end;
    frequency_ = tone.frequency;
    left_ = static_cast<std::size_t>(
        std::lround(static_cast<double>(tone.end - tone.start) / sample_us));
    if (left_ > 0) return;
  }
  // Caught up: a tone asked for from now on is in time for its own place.
  shift_us_ = 0.0;
}

SpeakerStream::SpeakerStream(int sample_rate, double latency_us)
    : sample_rate_(sample_rate), sequencer_(sample_rate, latency_us), speaker_(sample_rate) {}

// At the same rate the wave goes on as it was: a tone held over a pause goes on unbroken.
void SpeakerStream::Restart(int sample_rate) {
  sequencer_.Restart(sample_rate);
  if (sample_rate == sample_rate_) return;
  sample_rate_ = sample_rate;
  speaker_ = Speaker(sample_rate);
}

void SpeakerStream::Render(double now_us, std::span<float> out) {
  frequencies_.resize(out.size());
  sequencer_.Sequence(now_us, frequencies_);
  std::transform(frequencies_.begin(), frequencies_.end(), out.begin(),
                 [this](std::uint16_t frequency) { return speaker_.Next(frequency); });
}

}  // namespace platform::core::speaker
