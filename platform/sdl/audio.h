// audio.h -- the speaker on the SDL audio device
#pragma once

#include <cstdint>

namespace platform::sdl::audio {

// Opens the audio device and starts its callback; without a device there is
// simply no sound. Needs SDL's audio subsystem.
void Open();
void Close();
// The speaker sounds the frequency from start to end (device clock, microseconds).
void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);

}  // namespace platform::sdl::audio
