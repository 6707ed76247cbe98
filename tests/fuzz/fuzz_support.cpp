// fuzz_support.cpp -- one fuzz input as a file of a fresh directory
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sim/sim.h"

namespace fuzz {
namespace {

// A directory of the fuzzer's own for the whole run, entered once.
void EnterWorkDirectory() {
  static const bool entered = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "juego-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    return true;
  }();
  (void)entered;
}

}  // namespace

void PrepareFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
  EnterWorkDirectory();
  sim::Reset();
  std::ofstream out{std::string(name), std::ios::binary | std::ios::trunc};
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void ExpectNothingAllocated() {
  if (sim::HeapBytesInUse() != 0) {
    std::fprintf(stderr, "heap ledger not back to zero: %zu bytes\n", sim::HeapBytesInUse());
    std::abort();
  }
}

}  // namespace fuzz
