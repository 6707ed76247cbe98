// records_bench.cpp -- loading a records.txt of 100,000 lines in score order
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "records/records.h"

namespace {

constexpr int Lines = 100000;
constexpr const char* FileName = "records.txt";

// The lines as saving writes them: highest score first, runs of equal scores, then zeros.
std::string LinesInScoreOrder() {
  std::string file;
  for (int line = 0; line < Lines; ++line) {
    const int score = line < 90000 ? 65535 - line * 65535 / 90000 : 0;
    file += std::to_string(score) + " Jugador n\xA3mero " + std::to_string(line) + "\r\n";
  }
  return file;
}

// A folder of its own holding the file, the current directory while it lasts.
struct FileFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "records_bench";

  FileFolder() {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::ofstream(FileName, std::ios::binary) << LinesInScoreOrder();
  }
  ~FileFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
};

// Merges the file into a new table of ten placeholders, as the game does at start.
void LoadRecordsInScoreOrder(benchmark::State& state) {
  const FileFolder folder;
  bool status = false;
  for (auto _ : state) {
    state.PauseTiming();
    records::RecordTable table = nullptr;
    records::CreateRecordTable(table, status);
    state.ResumeTiming();
    records::LoadRecords(FileName, table, status);
    state.PauseTiming();
    records::DestroyRecordTable(table, status);
    state.ResumeTiming();
  }
  if (!status) state.SkipWithError("records.txt did not load");
  state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(LoadRecordsInScoreOrder)->Unit(benchmark::kMillisecond);

}  // namespace
