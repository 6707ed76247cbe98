// speaker.h -- the PC speaker's square wave, rendered from a timeline of tones
//
// Plain code with no SDL in it: the audio callback drives it, and tests run it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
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

// Places the audio stream's blocks of samples on the device clock: each block plays
// the timeline a fixed latency behind the time it is asked for, following on from the
// block before without a gap, and slowly pulled back when the two clocks drift apart.
class SampleClock {
 public:
  SampleClock(int sample_rate, double latency_us);
  // The device time of the first sample of a block of `samples` asked for at now_us.
  double NextBlock(double now_us, std::size_t samples);

 private:
  double sample_us_;
  double latency_us_;
  std::optional<double> next_us_;  // where the block after the last one begins
};

// A band-limited square wave (PolyBLEP) through a speaker-like band-pass.
class Speaker {
 public:
  explicit Speaker(int sample_rate);
  // Fills out with the sound of the timeline from device time first_us on, one
  // sample every 1 / sample_rate seconds.
  void Render(ToneTimeline& timeline, double first_us, std::span<float> out);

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
