// records_bench.cpp -- loading records.txt of 1,000 to 1,000,000 lines in four orders
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "records/records.h"

namespace {

constexpr const char* kFileName = "records.txt";

enum class Order { kSorted, kReverse, kAlternating, kRandom };

// The score of a line of a file of `lines` lines in that order.
std::uint16_t ScoreOf(Order order, int line, int lines, std::mt19937& random) {
  switch (order) {
    case Order::kSorted:  // as saving writes: highest first, runs of equal scores, then zeros
      return static_cast<std::uint16_t>(
          line < lines * 9 / 10 ? 65535 - std::int64_t{line} * 65535 / (lines * 9 / 10) : 0);
    case Order::kReverse:
      return static_cast<std::uint16_t>(std::int64_t{line} * 65535 / lines);
    case Order::kAlternating:  // high and low scores by turns
      return static_cast<std::uint16_t>(line % 2 == 0 ? 65535 - line / 2 % 32768
                                                      : line / 2 % 32768);
    case Order::kRandom:
      return static_cast<std::uint16_t>(random() % 65536);
  }
  return 0;
}

std::string FileOf(Order order, int lines) {
  std::mt19937 random(1);
  std::string file;
  for (int line = 0; line < lines; ++line) {
    file += std::to_string(ScoreOf(order, line, lines, random)) + " Jugador n\xA3mero " +
            std::to_string(line) + "\r\n";
  }
  return file;
}

// A folder of its own holding the file, the current directory while it lasts.
struct FileFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "records_bench";

  explicit FileFolder(const std::string& content) {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::ofstream(kFileName, std::ios::binary) << content;
  }
  ~FileFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
};

// Merges a file of state.range(0) lines into a new table of ten placeholders, as the
// game does at start.
void LoadRecords(benchmark::State& state, Order order) {
  const auto lines = static_cast<int>(state.range(0));
  const FileFolder folder(FileOf(order, lines));
  bool status = false;
  for (auto _ : state) {
    state.PauseTiming();
    records::RecordTable table = nullptr;
    records::CreateRecordTable(table, status);
    state.ResumeTiming();
    records::LoadRecords(kFileName, table, status);
    state.PauseTiming();
    records::DestroyRecordTable(table, status);
    state.ResumeTiming();
  }
  if (!status) state.SkipWithError("records.txt did not load");
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetComplexityN(lines);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
  benchmark->Complexity(benchmark::oN);
}

BENCHMARK_CAPTURE(LoadRecords, sorted, Order::kSorted)->Apply(Sizes);
BENCHMARK_CAPTURE(LoadRecords, reverse, Order::kReverse)->Apply(Sizes);
BENCHMARK_CAPTURE(LoadRecords, alternating, Order::kAlternating)->Apply(Sizes);
BENCHMARK_CAPTURE(LoadRecords, random, Order::kRandom)->Apply(Sizes);

}  // namespace
