// media_bench.cpp -- drawing a full-screen .rle picture and loading a melody of 100,000 notes
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "images/fichgraf.h"
#include "music/musica.h"
#include "platform/screen.h"

namespace {

constexpr const char* kPictureName = "fondo.rle";
constexpr const char* kMelodyName = "largo.mus";
constexpr int kScreenPixels = platform::kScreenWidth * platform::kScreenHeight;
constexpr int kMelodyNotes = 100000;

// A full screen of runs of one length, the colour changing from run to run.
std::string PictureOfRuns(int run) {
  std::string file;
  for (int pixels = 0, colour = 0; pixels < kScreenPixels;
       pixels += run, colour = (colour + 1) % 16) {
    file += static_cast<char>((run - 1) << 4 | colour);
  }
  return file;
}

// Like the game's own pictures: flat fills, checkered dithering and narrow stripes in patches.
int DitheredColour(int x, int y) {
  switch ((x / 80 + y / 60) % 3) {
    case 0:
      return (x + y) % 2 == 0 ? 1 : 9;
    case 1:
      return y / 30 % 16;
    default:
      return x / 4 % 2 == 0 ? 2 : 3;
  }
}

// The dithered screen coded as runs of at most 16 equal pixels.
std::string DitheredPicture() {
  std::string file;
  int run = 0;
  int colour = DitheredColour(0, 0);
  for (int pixel = 0; pixel < kScreenPixels; ++pixel) {
    const int next = DitheredColour(pixel % platform::kScreenWidth, pixel / platform::kScreenWidth);
    if (run == 16 || next != colour) {
      file += static_cast<char>((run - 1) << 4 | colour);
      run = 0;
      colour = next;
    }
    ++run;
  }
  return file + static_cast<char>((run - 1) << 4 | colour);
}

// A pause, then notes of every letter, accidental and length on one line.
std::string LongMelody() {
  constexpr std::string_view kCodes[] = {"04_A4", "08#c2", "16_e3", "02_H1", "32#f5", "01_G2"};
  std::string file = "20\r\n";
  for (int note = 0; note < kMelodyNotes; ++note) {
    file += kCodes[note % std::size(kCodes)];
    file += ' ';
  }
  return file + "\r\n";
}

// A folder of its own holding the file, the current directory while it lasts.
struct FileFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "media_bench";

  FileFolder(const char* name, const std::string& content) {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::ofstream(name, std::ios::binary) << content;
  }
  ~FileFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
};

void DrawPicture(benchmark::State& state, const std::string& picture) {
  const FileFolder folder(kPictureName, picture);
  bool status = false;
  for (auto _ : state) fichgraf::ShowRlePicture(kPictureName, 0, 0, status);
  if (!status) state.SkipWithError("the picture was not found");
  state.SetItemsProcessed(state.iterations() * kScreenPixels);
  state.counters["file_bytes"] = static_cast<double>(picture.size());
}

// Argument: the run length of every byte; 16 is the smallest file, 1 the largest.
void DrawFullScreenPicture(benchmark::State& state) {
  DrawPicture(state, PictureOfRuns(static_cast<int>(state.range(0))));
}
BENCHMARK(DrawFullScreenPicture)->Arg(16)->Arg(4)->Arg(1)->Unit(benchmark::kMicrosecond);

void DrawDitheredPicture(benchmark::State& state) {
  DrawPicture(state, DitheredPicture());
}
BENCHMARK(DrawDitheredPicture)->Unit(benchmark::kMicrosecond);

// Loads the file into a new empty melody, as a tune does before it plays.
void LoadLongMelody(benchmark::State& state) {
  const FileFolder folder(kMelodyName, LongMelody());
  bool status = false;
  for (auto _ : state) {
    state.PauseTiming();
    musica::Melody melody = nullptr;
    musica::CreateMelody(melody, status);
    state.ResumeTiming();
    musica::LoadMelody(kMelodyName, melody, status);
    state.PauseTiming();
    musica::DestroyMelody(melody);
    state.ResumeTiming();
  }
  if (!status) state.SkipWithError("the melody did not load");
  state.SetItemsProcessed(state.iterations() * kMelodyNotes);
}
BENCHMARK(LoadLongMelody)->Unit(benchmark::kMillisecond);

}  // namespace
