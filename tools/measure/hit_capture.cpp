// hit_capture.cpp -- counts the hit chirps heard whole in a capture of SDL's disk audio driver
// Usage: hit_capture FILE [sample rate]. The file holds 32-bit float mono samples, as the game's
// audio device asks for. Prints "hits_whole N", "hits_apart N" and "other_sounds N".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/measure/hit_scan.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: hit_capture FILE [SAMPLE_RATE]\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "hit_capture: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), samples.size() * sizeof(float),
              reinterpret_cast<char*>(samples.data()));
  const int rate = argc == 3 ? std::atoi(argv[2]) : 48000;
  const hit_scan::Scan scan = hit_scan::Find(samples, rate);
  std::printf("hits_whole %zu\nhits_apart %zu\nother_sounds %zu\n", scan.hits.size(),
              scan.hits_apart, scan.other_sounds);
  return 0;
}
