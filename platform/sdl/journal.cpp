// journal.cpp -- the SDL device's journal: every value the game gets from outside, for a replay
#include "platform/sdl/journal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/core.h"
#include "platform/core/screenshot.h"

namespace platform::sdl::journal {
namespace {

namespace format = core::journal;
using format::Kind;

// The only state a run starts from besides the data files, which a replay must have too.
constexpr const char* kRecordsFile = "records.txt";

struct Journal {
  std::FILE* file = nullptr;
  std::uint64_t last_seed = 0;
};

Journal journal;

void Write(const format::Entry& entry) {
  const std::string line = format::Format(entry) + '\n';
  std::fwrite(line.data(), 1, line.size(), journal.file);
}

void Write(Kind kind, std::uint64_t first = 0, std::uint64_t second = 0, std::uint64_t third = 0) {
  Write(format::Entry{kind, {first, second, third}, {}});
}

format::Entry RecordsAtStart() {
  std::ifstream in(kRecordsFile, std::ios::binary);
  if (!in) return {Kind::kRecords, {0, 0, 0}, {}};
  return {Kind::kRecords, {1, 0, 0}, {std::istreambuf_iterator<char>(in), {}}};
}

}  // namespace

void Open(std::uint64_t time_of_day_at_zero) {
  const char* path = std::getenv("ZURPILONEROS_RECORD");
  if (path == nullptr || *path == '\0') return;
  journal.file = std::fopen(path, "w");
  if (journal.file == nullptr) {
    std::fprintf(stderr, "No se puede grabar la partida en %s: %s\n", path, std::strerror(errno));
    return;
  }
  journal.last_seed = core::LastSeed();
  std::fprintf(journal.file, "%.*s\n", static_cast<int>(format::kVersionLine.size()),
               format::kVersionLine.data());
  Write(Kind::kTimeOfDay, time_of_day_at_zero);
  Write(RecordsAtStart());
}

void Close() {
  if (journal.file == nullptr) return;
  Write(Kind::kEnd, core::ScreenHash());
  std::fclose(journal.file);
  journal.file = nullptr;
}

void Call(Kind kind, std::uint64_t first, std::uint64_t second) {
  if (journal.file == nullptr) return;
  if (core::LastSeed() != journal.last_seed) {
    journal.last_seed = core::LastSeed();
    Write(Kind::kSeed, journal.last_seed);
  }
  Write(kind, first, second);
}

void PushKey(std::uint8_t ascii, std::uint8_t scan) {
  if (journal.file != nullptr) Write(Kind::kKey, ascii, scan);
  core::PushKey(ascii, scan);
}

void SetMousePosition(int x, int y) {
  if (journal.file != nullptr) {
    Write(Kind::kMove, static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y));
  }
  core::SetMousePosition(x, y);
}

void SetMouseButtons(bool left, bool middle, bool right) {
  if (journal.file != nullptr) Write(Kind::kButtons, left, middle, right);
  core::SetMouseButtons(left, middle, right);
}

void RequestQuit() {
  if (journal.file != nullptr) Write(Kind::kQuit);
  core::RequestQuit();
}

void NoteScreenshot() {
  if (journal.file != nullptr) Write(Kind::kShot);
}

}  // namespace platform::sdl::journal
