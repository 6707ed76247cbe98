// whole_run.h -- the whole program on the simulator: start-up, one game played by a bot,
// the top ten and Escape
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sim/sim.h"

namespace whole_run {

// The data files the game reads from its folder: pictures, digit images, melodies.
const std::vector<std::string>& DataFileNames();
// Every data file, small but well formed, in the current folder.
void WriteSmallDataFiles();

struct Outcome {
  sim::RunResult result;
  int hits = 0;               // hit chirps heard
  std::size_t keys_left = 0;  // keys typed that the program never read
  std::size_t heap_peak = 0;
  std::size_t heap_left = 0;   // heap bytes still in use when the program ended
  std::size_t files_left = 0;  // files still open then
};

// On a fresh simulator, in the current folder with its data files: a key past the title and
// the story, then 'J'. A bot sweeps the board with the button down until `hits` hits are
// heard, then presses Escape, types the name "Bot", leaves the top ten, shows it again
// with 'R' and ends the program with Escape.
Outcome PlayOneGame(int hits);

}  // namespace whole_run
