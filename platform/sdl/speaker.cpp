// speaker.cpp -- the PC speaker's square wave, rendered from a timeline of tones
#include "platform/sdl/speaker.h"

#include <cmath>
#include <numbers>

namespace platform::sdl {
namespace {

// Headroom: the high-pass lets the edges of a square wave overshoot.
constexpr float kVolume = 0.25f;
// A small speaker in a box: no deep bass, no hiss.
constexpr double kHighPassHz = 150.0;
constexpr double kLowPassHz = 6000.0;

// Farther off than this (the first block, a stalled device) the stream jumps.
constexpr double kResyncUs = 100'000.0;
// Smaller offsets are closed a little at every block, too little to hear.
constexpr double kCatchUp = 1.0 / 128.0;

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

void ToneTimeline::Add(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  while (!tones_.empty() && tones_.back().end > start) {
    if (tones_.back().start >= start) {
      tones_.pop_back();
    } else {
      tones_.back().end = start;
    }
  }
  if (frequency >= kLowestAudibleFrequency && end > start) {
    tones_.push_back({frequency, start, end});
  }
}

std::uint16_t ToneTimeline::FrequencyAt(std::uint64_t t) {
  while (!tones_.empty() && tones_.front().end <= t) tones_.pop_front();
  if (tones_.empty() || tones_.front().start > t) return 0;
  return tones_.front().frequency;
}

SampleClock::SampleClock(int sample_rate, double latency_us)
    : sample_us_(1e6 / sample_rate), latency_us_(latency_us) {}

double SampleClock::NextBlock(double now_us, std::size_t samples) {
  const double target = now_us - latency_us_;
  double start = target;
  if (next_us_ && std::abs(target - *next_us_) <= kResyncUs) {
    start = *next_us_ + (target - *next_us_) * kCatchUp;
  }
  next_us_ = start + sample_us_ * static_cast<double>(samples);
  return start;
}

Speaker::Speaker(int sample_rate)
    : sample_rate_(sample_rate),
      high_pass_gain_(PoleGain(kHighPassHz, sample_rate)),
      low_pass_gain_(PoleGain(kLowPassHz, sample_rate)) {}

void Speaker::Render(ToneTimeline& timeline, double first_us, std::span<float> out) {
  const double sample_us = 1e6 / sample_rate_;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = first_us + static_cast<double>(i) * sample_us;
    const auto frequency = timeline.FrequencyAt(t <= 0.0 ? 0 : static_cast<std::uint64_t>(t));
    out[i] = Filter(Oscillate(frequency));
  }
}

// The phase runs on across tones, so a change of note makes no click of its own.
float Speaker::Oscillate(std::uint16_t frequency) {
  // A square wave above half the sample rate has nothing below it to hear.
  if (frequency == 0 || 2 * frequency >= sample_rate_) return 0.0f;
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

}  // namespace platform::sdl
