// audio.cpp -- the speaker on the SDL audio device
//
// Beeps are written into a timeline stamped with the device clock; the callback
// plays that timeline a fixed latency behind the clock, so what sounds is decided
// by the time stamps, never by when a callback happens to run.
#include "platform/sdl/audio.h"

#include <SDL.h>

#include <cmath>
#include <mutex>
#include <optional>
#include <span>

#include "platform/sdl/clock.h"
#include "platform/sdl/speaker.h"

namespace platform::sdl::audio {
namespace {

// Behind the clock by more than one callback's worth of samples, with room to spare.
constexpr double kLatencyUs = 30'000.0;
// Farther off than this (the first callback, a stalled device) the stream jumps.
constexpr double kResyncUs = 100'000.0;
// Smaller gaps are closed slowly, so sample clock and device clock can't drift apart.
constexpr double kCatchUp = 1.0 / 32.0;

struct Stream {
  std::mutex mutex;
  ToneTimeline timeline;
  std::optional<Speaker> speaker;
  std::optional<double> first_us;  // device time of the next sample to render
};

SDL_AudioDeviceID device = 0;
Stream stream;

double NextBlockStart(double now_us) {
  const double target = now_us - kLatencyUs;
  if (!stream.first_us || std::abs(target - *stream.first_us) > kResyncUs) return target;
  return *stream.first_us + (target - *stream.first_us) * kCatchUp;
}

void Callback(void*, Uint8* bytes, int length) {
  const std::span<float> out(reinterpret_cast<float*>(bytes),
                             static_cast<std::size_t>(length) / sizeof(float));
  const std::lock_guard lock(stream.mutex);
  const double start = NextBlockStart(static_cast<double>(clock::Now()));
  stream.speaker->Render(stream.timeline, start, out);
  stream.first_us = start + 1e6 * static_cast<double>(out.size()) / stream.speaker->sample_rate();
}

}  // namespace

void Open() {
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = Callback;
  SDL_AudioSpec got{};
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) return;
  stream.speaker.emplace(got.freq);
  SDL_PauseAudioDevice(device, 0);
}

void Close() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
}

void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  if (device == 0) return;
  const std::lock_guard lock(stream.mutex);
  stream.timeline.Add(frequency, start, end);
}

}  // namespace platform::sdl::audio
