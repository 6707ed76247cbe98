// fuzz_support.cpp -- one fuzz input as a file of a fresh directory
#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sim/sim.h"

namespace fuzz {
namespace {

// Failing to set up an input is the harness's fault, not a finding.
[[noreturn]] void HarnessFailure(const char* what) {
  std::perror(what);
  std::abort();
}

// A directory of the fuzzer's own for the whole run, entered once. It is made in
// TMPDIR, which scripts/fuzz points at a folder in memory: records_fuzz saves a file
// for every input, and on a disk the saves' syncs and renames take most of the time.
void EnterWorkDirectory() {
  static const bool entered = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "juego-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) HarnessFailure("fuzz: make the work directory");
    std::filesystem::current_path(pattern);
    return true;
  }();
  (void)entered;
}

}  // namespace

void PrepareFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
  EnterWorkDirectory();
  sim::Reset();
  // Overwritten in place and then cut to length: emptying it first would make ext4
  // flush the file to disk when it is closed.
  const int fd = ::open(std::string(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) HarnessFailure("fuzz: open the input file");
  for (std::size_t written = 0; written < size;) {
    const ssize_t count = ::write(fd, data + written, size - written);
    if (count < 0) HarnessFailure("fuzz: write the input file");
    written += static_cast<std::size_t>(count);
  }
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) HarnessFailure("fuzz: cut the input file");
  ::close(fd);
}

void ExpectNothingAllocated() {
  if (sim::HeapBytesInUse() != 0) {
    std::fprintf(stderr, "heap ledger not back to zero: %zu bytes\n", sim::HeapBytesInUse());
    std::abort();
  }
}

}  // namespace fuzz
