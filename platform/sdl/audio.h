// audio.h -- the speaker on the SDL audio device
#pragma once

#include <cstdint>

namespace platform::sdl::audio {

// The stream asked of the device: blocks of kBlockSamples at kSampleRate (the device may
// choose another rate), sounding each tone kLatencyUs after its time: room for a block and
// for callbacks that come late (a tone later still is shifted, never lost).
inline constexpr int kSampleRate = 48000;
inline constexpr int kBlockSamples = 256;
inline constexpr double kLatencyUs = 15'000.0;

// Opens the audio device and starts its callback; without a device there is
// simply no sound. Needs SDL's audio subsystem.
void Open();
void Close();
// The speaker sounds the frequency from start to end (device clock, microseconds).
void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);
// Muted, the tones run their time unheard: the game's timing stays as it is.
void SetMuted(bool muted);
bool Muted();

}  // namespace platform::sdl::audio
