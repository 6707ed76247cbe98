// musica.h -- melody files (.mus) and playing them on the speaker
#pragma once

#include <cstdint>
#include <string_view>

namespace musica {

struct MelodyRecord;           // private to musica.cpp
using Melody = MelodyRecord*;  // none is nullptr

// An empty melody; status false (and the melody untouched) when the heap has no room.
void CreateMelody(Melody& melody, bool& status);
// Reads the pause and the notes of the file into a created, empty melody;
// status false when the file does not exist.
void LoadMelody(std::string_view fileName, Melody& melody, bool& status);
// Releases the notes and the record; the melody becomes none. None is left alone.
void DestroyMelody(Melody& melody);
// Plays the melody repeats + 1 times; status := the melody exists.
void PlayMelody(Melody& melody, std::uint16_t repeats, bool& status);

}  // namespace musica
