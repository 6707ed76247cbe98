// hit_scan_test.cpp -- the hit chirps found in a capture of the speaker's sound
#include "tools/measure/hit_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/speaker.h"

namespace {

constexpr int kRate = 48000;

// A sound as the speaker plays it: runs of a frequency (0 for silence), `samples` long.
struct Stretch {
  std::uint16_t frequency;
  std::size_t samples;
};

// One Speaker plays all the runs, so its state carries over from tone to tone. The silence in
// front is plain zeros, but the silence behind comes from the speaker, so whatever it still gives
// out after the last tone is in the capture.
std::vector<float> Capture(const std::vector<Stretch>& runs) {
  platform::core::speaker::Speaker speaker(kRate);
  std::vector<float> capture(2000, 0.0f);
  for (const Stretch& run : runs) {
    for (std::size_t i = 0; i < run.samples; ++i) capture.push_back(speaker.Next(run.frequency));
  }
  for (int i = 0; i < 2000; ++i) capture.push_back(speaker.Next(0));
  return capture;
}

// Five tones up and down, each length samples long: 48 is 1 ms at kRate. With apart set, that much
// silence goes between tones, not before the first or after the last.
std::vector<Stretch> Chirp(std::size_t length, std::size_t apart = 0) {
  std::vector<Stretch> runs;
  for (const std::uint16_t frequency : {440, 540, 640, 540, 440}) {
    if (apart > 0 && !runs.empty()) runs.push_back({0, apart});
    runs.push_back({frequency, length});
  }
  return runs;
}

std::vector<Stretch> Join(std::vector<std::vector<Stretch>> parts) {
  std::vector<Stretch> runs;
  for (const auto& part : parts) runs.insert(runs.end(), part.begin(), part.end());
  return runs;
}

TEST(HitScan, FindsWholeChirpsOnlyAmongOtherSounds) {
  struct Case {
    std::string name;
    std::vector<Stretch> runs;
    std::size_t hits;
    std::size_t apart;
    std::size_t other;
  };
  std::vector<Stretch> clipped = Chirp(50);
  // The middle tone loses 20 of its 50 samples, which is too much for a hit; uneven loses a single
  // sample and must still count.
  clipped[2].samples = 30;
  std::vector<Stretch> uneven = Chirp(50);
  uneven[3].samples = 49;
  std::vector<Stretch> first_lost = Chirp(50);
  first_lost.erase(first_lost.begin());
  // A hit with gaps between its tones counts in both hits and apart. A gap of 200 samples, about 4
  // ms, still makes one hit; kRate * 6 / 10 is 28800 samples, or 600 ms, and leaves five separate
  // sounds. A broken chirp with no gaps counts as one other sound, not one for each tone.
  const std::vector<Case> cases = {
      {"one chirp", Chirp(48), 1, 0, 0},
      {"a chirp at a faster device's rate", Chirp(50), 1, 0, 0},
      {"two chirps chained", Join({Chirp(50), Chirp(50)}), 2, 0, 0},
      {"two chirps 2 ms apart", Join({Chirp(50), {{0, 96}}, Chirp(50)}), 2, 0, 0},
      {"tones standing apart", Chirp(50, 200), 1, 1, 0},
      {"tones too far apart to be one hit", Chirp(50, kRate * 6 / 10), 0, 0, 5},
      {"a tone a sample shorter", uneven, 1, 0, 0},
      {"the first tone lost", first_lost, 0, 0, 1},
      {"a tone clipped", clipped, 0, 0, 1},
      {"a long note, then a chirp", Join({{{440, 4800}, {0, 1000}}, Chirp(50)}), 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const hit_scan::Scan scan = hit_scan::Find(Capture(c.runs), kRate);
    EXPECT_EQ(scan.hits.size(), c.hits);
    EXPECT_EQ(scan.hits_apart, c.apart);
    EXPECT_EQ(scan.other_sounds, c.other);
  }
}

}  // namespace
