// audio.h -- the speaker on the SDL audio device
#pragma once

#include <cstdint>
#include <span>

namespace platform::sdl::audio {

// The stream asked of the device: blocks of kBlockSamples at kSampleRate (the device may
// choose another rate), sounding each tone kLatencyUs after its time: room for a block and
// for callbacks that come late (a tone later still is shifted, never lost).
inline constexpr int kSampleRate = 48000;
inline constexpr int kBlockSamples = 256;
inline constexpr double kLatencyUs = 15'000.0;

// Starts the speaker: the audio device opens soon after, and closes and opens again as the
// sound needs it (without a device there is simply no sound). Needs SDL's audio subsystem.
// Neither this nor anything below waits for the device.
void Open();
// Closes the device for good.
void Close();
// The speaker sounds the frequency from start to end (device clock, microseconds); a tone
// asked for while the device is closed waits for it and sounds whole.
void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);
// The player pressed a key or a button: a sound may follow, so the device is opened if it was
// closed.
void Wake();
// Whether the device is open now.
bool DeviceOpen();
// From now on every block the device plays also goes to the listener, with the device's
// sample rate, on the audio thread (nullptr: to no one). For tests and measures.
using Listener = void (*)(std::span<const float> block, int sample_rate);
void Listen(Listener listener);
// Muted, the tones run their time unheard: the game's timing stays as it is.
void SetMuted(bool muted);
bool Muted();

}  // namespace platform::sdl::audio
