// hit_scan.h -- finds the hit chirps in a capture of the speaker's sound
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace hit_scan {

struct Scan {
  std::vector<std::size_t> hits;  // the first sample of every chirp heard whole
  std::size_t hits_apart = 0;     // those whose tones stood apart, with silence between
  std::size_t other_sounds = 0;   // sounds that are not whole chirps (tunes, broken chirps)
};

// A chirp is heard whole where the capture is, sample for sample, the speaker's own rendering
// of its five tones, each as long as the others and 0.9 to 1.15 ms long, one after the other
// or apart (by half a second at most).
Scan Find(std::span<const float> capture, int sample_rate);

}  // namespace hit_scan
