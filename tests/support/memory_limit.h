// memory_limit.h -- a machine that runs out of memory: the address space of this process capped
#pragma once

#include <cstddef>

namespace testing_support {

// False where the cap can't work (AddressSanitizer reserves terabytes of address space).
bool CanLimitAddressSpace();
// From now on the process may map only this many bytes beyond what it maps already (for a
// child of EXPECT_EXIT: the cap can't be lifted again).
bool LimitAddressSpace(std::size_t extra_bytes);

}  // namespace testing_support
