// audio.h -- the speaker on Web Audio
#pragma once

#include <cstdint>

namespace platform::web::audio {

// The speaker sounds the frequency from start to end (device clock).
void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end);
// Renders the sound since the last block and hands it to the page.
void Feed(std::uint64_t now);
// When Feed next has something to do: sound to hand over, or the page's audio to rest after
// a silence (the largest time when it rests).
std::uint64_t NextFeed(std::uint64_t now);

}  // namespace platform::web::audio
