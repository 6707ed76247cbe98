// whole_run_test.cpp -- the whole program with a bot player: it ends, saves and frees everything,
// with good data files and with garbage in every one of them
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/support/tempdir.h"
#include "tools/measure/whole_run.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr int kHits = 15;  // into level 2

// Scrambled bytes of every value.
std::string Garbage(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<char>(seed >> 16);
  }
  return bytes;
}

void ExpectEndedWell(const whole_run::Outcome& outcome) {
  EXPECT_EQ(outcome.result.end, sim::End::kReturned) << outcome.result.message;
  EXPECT_EQ(outcome.result.status, 0);
  EXPECT_EQ(outcome.keys_left, 0u) << "the run did not go the way the keys were typed for";
  EXPECT_GE(outcome.hits, kHits);
  EXPECT_EQ(outcome.heap_left, 0u);
  EXPECT_EQ(outcome.files_left, 0u);
  const std::string saved = ReadFile("records.txt");
  EXPECT_EQ(saved.substr(0, saved.find('\n') + 1), std::to_string(outcome.hits) + " Bot\r\n");
}

TEST(WholeRun, OneGameThenTheTopTenThenEscape) {
  testing_support::TempDir dir;
  whole_run::WriteSmallDataFiles();
  ExpectEndedWell(whole_run::PlayOneGame(kHits));
}

// Short garbage for the melodies: every code could be a note followed by a pause of a minute.
TEST(WholeRun, GarbageInEveryDataFileStillPlaysAndSaves) {
  testing_support::TempDir dir;
  std::uint32_t seed = 1;
  for (const std::string& name : whole_run::DataFileNames()) {
    WriteFile(name, Garbage(name.ends_with(".mus") ? 200 : 5000, seed++));
  }
  // One line of garbage under a score of 0, so that the bot's score still leads the table.
  std::string line = Garbage(300, seed);
  std::replace(line.begin(), line.end(), '\n', ' ');
  WriteFile("records.txt", "0 " + line + "\r\n");
  ExpectEndedWell(whole_run::PlayOneGame(kHits));
}

}  // namespace
