// melody_fuzz.cpp -- any .mus file loads, plays and is released
#include "music/musica.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareFile("tune.mus", data, size);
  musica::Melody melody = nullptr;
  bool status = false;
  musica::CreateMelody(melody, status);
  musica::LoadMelody("tune.mus", melody, status);
  musica::PlayMelody(melody, 1, status);
  musica::DestroyMelody(melody);
  fuzz::ExpectNothingAllocated();
  return 0;
}
