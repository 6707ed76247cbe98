// melody_fuzz.cpp -- any .mus file loads, plays and is released
#include <cstdio>
#include <cstdlib>

#include "music/musica.h"
#include "platform/sim/sim.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareFile("tune.mus", data, size);
  musica::Melody melody = nullptr;
  // Played on the simulator's clock, as the game plays it: a short file with long
  // pauses may play past the time limit, which stops the run and is no fault.
  const sim::RunResult result = sim::Run([&melody] {
    bool status = false;
    musica::CreateMelody(melody, status);
    musica::LoadMelody("tune.mus", melody, status);
    musica::PlayMelody(melody, 1, status);
    return 0;
  });
  if (result.end != sim::End::kReturned && result.end != sim::End::kTimeLimit) {
    std::fprintf(stderr, "the melody stopped the run: %s\n", result.message.c_str());
    std::abort();
  }
  musica::DestroyMelody(melody);
  fuzz::ExpectNothingAllocated();
  return 0;
}
