// audio.h -- the speaker on Web Audio
#pragma once

#include <cstdint>

namespace platform::web::audio {

// The speaker sounds the frequency from start to end (device clock).
void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);
// Renders the sound since the last block and hands it to the page.
void Feed(std::uint64_t now);
// When Feed next has sound to hand over (the largest time while the speaker is silent).
std::uint64_t NextFeed(std::uint64_t now);

}  // namespace platform::web::audio
