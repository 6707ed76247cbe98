// audio.h -- the speaker on the SDL audio device
#pragma once

#include <cstdint>

namespace platform::sdl::audio {

// The stream asked of the device: blocks of kBlockSamples at kSampleRate (the device may
// choose another rate), playing the timeline kLatencyUs behind the device clock: more than
// one block's worth, with room for callbacks that come early.
inline constexpr int kSampleRate = 48000;
inline constexpr int kBlockSamples = 256;
inline constexpr double kLatencyUs = 20'000.0;

// Opens the audio device and starts its callback; without a device there is
// simply no sound. Needs SDL's audio subsystem.
void Open();
void Close();
// The speaker sounds the frequency from start to end (device clock, microseconds).
void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);

}  // namespace platform::sdl::audio
