// memory_limit.cpp -- capping the address space of the test process
#include "tests/support/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JUEGO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define JUEGO_ADDRESS_SANITIZER 1
#endif

#ifdef JUEGO_ADDRESS_SANITIZER
// The heap asks for blocks without throwing and takes null as no room: AddressSanitizer
// must give null too, not stop the test, when a block is larger than it can ever give.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
#endif

namespace testing_support {

bool CanLimitAddressSpace() {
#ifdef JUEGO_ADDRESS_SANITIZER
  return false;
#else
  return true;
#endif
}

bool LimitAddressSpace(std::size_t extra_bytes) {
  std::size_t pages = 0;
  if (!(std::ifstream("/proc/self/statm") >> pages)) return false;
  const auto mapped = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const rlimit limit{mapped + extra_bytes, mapped + extra_bytes};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace testing_support
