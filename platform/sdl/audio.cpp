// audio.cpp -- the speaker on the SDL audio device
//
// Beeps are queued with their times on the device clock; the callback places them on its
// stream a latency behind the clock, so what sounds is decided by the time stamps, never by
// when a callback happens to run.
#include "platform/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>

#include "platform/sdl/clock.h"
#include "platform/sdl/speaker.h"

namespace platform::sdl::audio {
namespace {

struct Stream {
  std::mutex mutex;
  std::optional<SpeakerStream> speaker;
};

SDL_AudioDeviceID device = 0;
Stream stream;
std::atomic<bool> muted = false;

// Paused, the stream stands still with the clock: the tone it was sounding goes on after.
void Callback(void*, Uint8* bytes, int length) {
  const std::span<float> out(reinterpret_cast<float*>(bytes),
                             static_cast<std::size_t>(length) / sizeof(float));
  if (clock::Paused()) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  const std::lock_guard lock(stream.mutex);
  stream.speaker->Render(static_cast<double>(clock::Now()), out);
  if (muted) std::fill(out.begin(), out.end(), 0.0f);
}

}  // namespace

void Open() {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBlockSamples;
  wanted.callback = Callback;
  SDL_AudioSpec got{};
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) return;
  stream.speaker.emplace(got.freq, kLatencyUs);
  SDL_PauseAudioDevice(device, 0);
}

void Close() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
}

void SetMuted(bool mute) {
  muted = mute;
}

bool Muted() {
  return muted;
}

void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  if (device == 0) return;
  const std::lock_guard lock(stream.mutex);
  stream.speaker->Add({frequency, start, end});
}

}  // namespace platform::sdl::audio
