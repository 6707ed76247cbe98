// heap.cpp -- the heap ledger: a budget of bytes, what is in use, and its peak
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <unordered_map>

#include "platform/core/core.h"
#include "platform/core/internal.h"
#include "platform/system.h"

namespace platform {
namespace {

struct Ledger {
  std::size_t budget = std::numeric_limits<std::size_t>::max();
  std::size_t in_use = 0;
  std::size_t peak = 0;
  std::unordered_map<void*, std::size_t> blocks;  // each block and its size
};

Ledger ledger;

[[noreturn]] void Misuse(const char* what, std::size_t bytes) {
  std::fprintf(stderr, "platform heap: %s (%zu bytes)\n", what, bytes);
  std::abort();
}

}  // namespace

bool HeapHasRoom(std::size_t bytes) {
  return ledger.in_use <= ledger.budget && bytes <= ledger.budget - ledger.in_use;
}

void* HeapAllocate(std::size_t bytes) {
  if (!HeapHasRoom(bytes)) Misuse("allocation without room", bytes);
  void* block = ::operator new(bytes);
  ledger.blocks.emplace(block, bytes);
  ledger.in_use += bytes;
  ledger.peak = std::max(ledger.peak, ledger.in_use);
  return block;
}

void HeapRelease(void*& block, std::size_t bytes) {
  const auto found = ledger.blocks.find(block);
  if (found == ledger.blocks.end()) Misuse("release of a block that is not allocated", bytes);
  if (found->second != bytes) Misuse("release with a size other than the allocation's", bytes);
  ledger.blocks.erase(found);
  ledger.in_use -= bytes;
  ::operator delete(block);
  block = nullptr;
}

namespace core {

std::size_t HeapBytesInUse() {
  return ledger.in_use;
}
std::size_t HeapPeakBytes() {
  return ledger.peak;
}
std::size_t HeapBlocksInUse() {
  return ledger.blocks.size();
}
void SetHeapBudget(std::size_t bytes) {
  ledger.budget = bytes;
}

void ResetHeap() {
  // Blocks a finished program left behind are freed, not leaked.
  for (const auto& [block, bytes] : ledger.blocks) ::operator delete(block);
  ledger = Ledger{};
}

}  // namespace core
}  // namespace platform
