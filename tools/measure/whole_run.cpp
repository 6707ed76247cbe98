// whole_run.cpp -- the whole program on the simulator, played by a bot that sweeps the board
#include "tools/measure/whole_run.h"

#include <cstdint>
#include <fstream>
#include <string_view>

#include "common/ctes.h"
#include "platform/program.h"
#include "platform/screen.h"

namespace whole_run {
namespace {

constexpr std::string_view kPictures[] = {"portada", "historia", "menu", "fondo", "fin", "menupas"};
constexpr std::string_view kDigits[] = {"cero",  "uno",  "dos",   "tres", "cuatro",
                                        "cinco", "seis", "siete", "ocho", "nueve"};
constexpr std::string_view kMelodies[] = {"barbq", "starwars", "muerto"};

// The keys after the game: Escape, the name, a key off the top ten, 'R', a key, Escape.
constexpr std::string_view kLeaving = "\033Bot\rxRx\033";

// The top tone of the hit chirp; every melody note lasts 10 ms or more, a chirp's tones 1 ms.
constexpr std::uint16_t kChirpTopHz = 640;
constexpr std::uint64_t kChirpToneUs = 1000;

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts the chirps in the simulator's tone log, reading each tone once.
class ChirpCounter {
 public:
  int Count() {
    const std::vector<sim::Tone>& tones = sim::Tones();
    for (; seen_ < tones.size(); ++seen_) {
      const sim::Tone& tone = tones[seen_];
      if (tone.frequency == kChirpTopHz && tone.end_us - tone.start_us == kChirpToneUs) ++count_;
    }
    return count_;
  }

 private:
  std::size_t seen_ = 0;
  int count_ = 0;
};

// The centre of the n-th square of a walk over the board, row by row, over and over.
platform::MouseState SweepPoint(unsigned n, bool pressed) {
  constexpr unsigned kSquares = ctes::BoardSize * ctes::BoardSize;
  const unsigned square = n % kSquares;
  const auto centre = [](unsigned cell, std::uint16_t origin) {
    return static_cast<std::uint16_t>(origin + cell * ctes::CellSize + ctes::CellSize / 2);
  };
  return {.left = pressed,
          .x = centre(square % ctes::BoardSize, ctes::BoardX),
          .y = centre(square / ctes::BoardSize, ctes::BoardY)};
}

}  // namespace

const std::vector<std::string>& DataFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const std::string_view name : kPictures) all.push_back(std::string(name) + ".rle");
    for (const std::string_view name : kDigits) all.push_back(std::string(name) + ".raw");
    for (const std::string_view name : kMelodies) all.push_back(std::string(name) + ".mus");
    return all;
  }();
  return names;
}

// Each picture 1,600 pixels of a colour of its own, digit d a block of colour d + 1,
// each melody two short notes.
void WriteSmallDataFiles() {
  char colour = 1;
  for (const std::string_view name : kPictures) {
    Write(std::string(name) + ".rle", std::string(100, static_cast<char>(0xF0 | colour++)));
  }
  colour = 1;
  for (const std::string_view name : kDigits) {
    Write(std::string(name) + ".raw", std::string(ctes::SpritePixels, colour++));
  }
  for (const std::string_view name : kMelodies)
    Write(std::string(name) + ".mus", "10\r\n08_C2 08_E2\r\n");
}

Outcome PlayOneGame(int hits) {
  sim::Reset();
  sim::QueueText("xxJ");
  ChirpCounter chirps;
  bool leaving = false;
  unsigned readings = 0;
  sim::SetMouseBot([&](std::uint64_t) {
    if (!leaving && chirps.Count() >= hits) {
      leaving = true;
      sim::QueueText(kLeaving);
    }
    return SweepPoint(readings++, !leaving);
  });
  Outcome outcome;
  outcome.result = sim::Run(platform::Game);
  sim::SetMouseBot({});  // it refers to this frame
  outcome.hits = chirps.Count();
  outcome.keys_left = sim::KeysLeft();
  outcome.heap_peak = sim::HeapPeakBytes();
  outcome.heap_left = sim::HeapBytesInUse();
  outcome.files_left = sim::OpenFiles();
  return outcome;
}

}  // namespace whole_run
