// fuzz_support.h -- one fuzz input as a file of a fresh directory, on a fresh simulator
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// Resets the simulator and writes the input as `name` in the fuzzer's own directory.
void PrepareFile(std::string_view name, const std::uint8_t* data, std::size_t size);

// Aborts when the heap ledger is not back to zero.
void ExpectNothingAllocated();

}  // namespace fuzz
