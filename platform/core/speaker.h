// speaker.h -- the PC speaker's square wave, rendered from a queue of tones
//
// Plain code with no SDL in it: an audio callback drives it, and tests run it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace platform::core::speaker {

// 18 Hz or less leaves the speaker silent.
inline constexpr std::uint16_t kLowestAudibleFrequency = 19;

// A tone asked for on the monotonic clock, in microseconds.
struct Tone {
  std::uint16_t frequency;
  std::uint64_t start;
  std::uint64_t end;
};

// Where the device's blocks of samples fall on the monotonic clock. The callbacks' times are
// smoothed by a delay-locked loop, which also learns how fast the device really takes its
// samples: a device may well consume its stream a few per cent off its nominal rate.
class StreamClock {
 public:
  struct Block {
    double first_us;   // the clock time the block's first sample stands for
    double sample_us;  // the clock time one sample stands for
  };
  StreamClock(int sample_rate, double latency_us);
  // The block of `samples` asked for by a callback at now_us: it plays the clock latency_us
  // behind the callback's smoothed time.
  Block NextBlock(double now_us, std::size_t samples);
  // The device was opened again: its next callback tells where the stream stands. At the same
  // rate it is the same device, and the rate it was learnt to keep still holds.
  void Restart(int sample_rate);

 private:
  double nominal_sample_us_;
  double latency_us_;
  double sample_us_;
  std::optional<double> next_us_;  // the smoothed time the next callback is expected at
};

// A band-limited square wave (PolyBLEP) through a speaker-like band-pass, one sample at a time.
class Speaker {
 public:
  explicit Speaker(int sample_rate);
  // The next sample of the frequency (0 for silence). A tone that starts from silence starts
  // at the same point of its wave, so a sound always begins the same way.
  float Next(std::uint16_t frequency);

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

// The tones in the order they were asked for, each placed on the samples of the stream. A tone
// never sounds before its time, and always for its whole length: one that comes too late for
// its place is shifted, not clipped, and a tone that starts where the one before ended follows
// it without a gap. Like the speaker, it sounds one tone at a time.
class ToneSequencer {
 public:
  ToneSequencer(int sample_rate, double latency_us);
  // A tone cuts short any tone still waiting that it overlaps.
  void Add(Tone tone);
  // The frequency of every sample of the block asked for at now_us, 0 for silence.
  void Sequence(double now_us, std::span<std::uint16_t> out);
  // The device starts anew (see StreamClock::Restart). The tones asked for while it was away
  // sound from where its stream then stands, whole and as far apart as they were asked for:
  // the device's absence is no stall, and none of them is too old to play.
  void Restart(int sample_rate);
  // No tone sounding and none waiting.
  bool Silent() const { return left_ == 0 && waiting_.empty(); }

 private:
  void StartDue(double t, double sample_us);

  StreamClock clock_;
  std::deque<Tone> waiting_;
  std::uint16_t frequency_ = 0;  // of the tone sounding
  std::size_t left_ = 0;         // its samples still to come
  std::uint64_t last_end_ = 0;   // the end, as asked, of the last tone started
  bool restarted_ = false;       // the next block is the first of a device opened again
  double shift_us_ = 0.0;        // how much later than asked the waiting tones are placed
};

// The speaker's sound: the sequencer's tones through the square wave.
class SpeakerStream {
 public:
  SpeakerStream(int sample_rate, double latency_us);
  void Add(Tone tone) { sequencer_.Add(tone); }
  // Fills out with the block a callback at now_us asks for.
  void Render(double now_us, std::span<float> out);
  // The device was opened again, perhaps at another rate (see ToneSequencer::Restart).
  void Restart(int sample_rate);
  bool Silent() const { return sequencer_.Silent(); }

 private:
  int sample_rate_;
  ToneSequencer sequencer_;
  Speaker speaker_;
  std::vector<std::uint16_t> frequencies_;
};

}  // namespace platform::core::speaker
