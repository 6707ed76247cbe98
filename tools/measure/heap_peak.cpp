// heap_peak.cpp -- the heap ledger's peak over a whole run on the simulator with the game's own
// data files, and how fast the simulator runs it. Usage: heap_peak <game folder>; prints
// "heap_peak_bytes N", "hits N" and "sim_per_real_x N" (simulated seconds per real second).
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/measure/whole_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHits = 40;  // into level 3

// The data files copied into a fresh folder, the current one while it lasts.
struct RunFolder {
  fs::path previous = fs::current_path();
  fs::path folder = fs::temp_directory_path() / ("heap_peak." + std::to_string(getpid()));

  explicit RunFolder(const fs::path& game) {
    fs::create_directories(folder);
    for (const std::string& name : whole_run::DataFileNames()) {
      fs::copy_file(game / name, folder / name, fs::copy_options::overwrite_existing);
    }
    fs::current_path(folder);
  }
  ~RunFolder() {
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: heap_peak <game folder>\n";
    return 2;
  }
  const RunFolder folder(fs::absolute(argv[1]));
  const auto start = std::chrono::steady_clock::now();
  const whole_run::Outcome outcome = whole_run::PlayOneGame(kHits);
  const std::chrono::duration<double> real = std::chrono::steady_clock::now() - start;
  if (outcome.result.end != sim::End::kReturned || outcome.keys_left != 0) {
    std::cerr << "heap_peak: the run went wrong: " << outcome.result.message << "\n";
    return 1;
  }
  std::cout << "heap_peak_bytes " << outcome.heap_peak << "\nhits " << outcome.hits
            << "\nsim_per_real_x " << static_cast<double>(sim::NowUs()) / 1e6 / real.count()
            << "\n";
  return 0;
}
