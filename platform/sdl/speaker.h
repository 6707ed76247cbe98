// speaker.h -- the PC speaker's square wave, rendered from a timeline of tones
//
// Plain code with no SDL in it: the audio callback drives it, and tests run it alone.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace platform::sdl {

// 18 Hz or less leaves the speaker silent.
inline constexpr std::uint16_t kLowestAudibleFrequency = 19;

// The tones to sound, by device time in microseconds. Like the speaker, it sounds
// one frequency at a time: a tone cuts short whatever it overlaps.
class ToneTimeline {
 public:
  void Add(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);
  // The frequency sounding at time t, 0 for silence. Times asked must not go back:
  // tones that ended by t are forgotten.
  std::uint16_t FrequencyAt(std::uint64_t t);
  bool Empty() const { return tones_.empty(); }

 private:
  struct Tone {
    std::uint16_t frequency;
    std::uint64_t start;
    std::uint64_t end;
  };
  std::deque<Tone> tones_;
};

// A band-limited square wave (PolyBLEP) through a speaker-like band-pass.
class Speaker {
 public:
  explicit Speaker(int sample_rate);
  // Fills out with the sound of the timeline from device time first_us on, one
  // sample every 1 / sample_rate seconds.
  void Render(ToneTimeline& timeline, double first_us, std::span<float> out);
  int sample_rate() const { return sample_rate_; }

 private:
  float Oscillate(std::uint16_t frequency);
  float Filter(float x);

  int sample_rate_;
  double phase_ = 0.0;  // 0..1 through one period
  float high_pass_gain_;
  float low_pass_gain_;
  float last_input_ = 0.0f;
  float high_passed_ = 0.0f;
  float low_passed_ = 0.0f;
};

}  // namespace platform::sdl
