// heap.cpp -- the heap ledger: a budget of bytes, what is in use, and its peak
//
// The room test is true to the machine: it takes the block from the system there and
// then, without throwing, and keeps it for the allocation that follows; a block the
// system refuses is the "no room" that every caller handles.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/core/core.h"
#include "platform/core/internal.h"
#include "platform/system.h"

namespace platform {
namespace {

// Address space kept back while the game allocates; given up when the machine runs out,
// so that what follows (files, the window, the save) still has room to finish its work.
constexpr std::size_t kCushionBytes = std::size_t{4} << 20;

struct Ledger {
  std::size_t budget = std::numeric_limits<std::size_t>::max();
  std::size_t in_use = 0;
  std::size_t peak = 0;
  std::unordered_map<void*, std::size_t> blocks;  // each block and its size, the spare too
  void* spare = nullptr;                          // taken by the room test for the next allocation
  std::size_t spare_bytes = 0;
  void* cushion = nullptr;
};

Ledger ledger;

[[noreturn]] void Misuse(const char* what, std::size_t bytes) {
  std::fprintf(stderr, "platform heap: %s (%zu bytes)\n", what, bytes);
  std::abort();
}

bool WithinBudget(std::size_t bytes) {
  return ledger.in_use <= ledger.budget && bytes <= ledger.budget - ledger.in_use;
}

void DropSpare() {
  if (ledger.spare == nullptr) return;
  ledger.blocks.erase(ledger.spare);
  ::operator delete(ledger.spare);
  ledger.spare = nullptr;
}

// The block and its place in the ledger, or false when the system has no room for either.
bool TakeSpare(std::size_t bytes) {
  void* block = ::operator new(bytes, std::nothrow);
  if (block == nullptr) return false;
  try {
    ledger.blocks.emplace(block, bytes);
  } catch (const std::bad_alloc&) {
    ::operator delete(block);
    return false;
  }
  ledger.spare = block;
  ledger.spare_bytes = bytes;
  return true;
}

bool HoldCushion() {
  if (ledger.cushion == nullptr) ledger.cushion = ::operator new(kCushionBytes, std::nothrow);
  return ledger.cushion != nullptr;
}

void ReleaseCushion() {
  ::operator delete(ledger.cushion);
  ledger.cushion = nullptr;
}

}  // namespace

bool HeapHasRoom(std::size_t bytes) {
  if (!WithinBudget(bytes)) return false;
  if (ledger.spare != nullptr && ledger.spare_bytes == bytes) return true;
  DropSpare();
  if (!HoldCushion()) return false;
  if (TakeSpare(bytes)) return true;
  ReleaseCushion();
  return false;
}

void* HeapAllocate(std::size_t bytes) {
  if (!HeapHasRoom(bytes)) Misuse("allocation without room", bytes);
  void* block = std::exchange(ledger.spare, nullptr);
  ledger.in_use += bytes;
  ledger.peak = std::max(ledger.peak, ledger.in_use);
  return block;
}

void HeapRelease(void*& block, std::size_t bytes) {
  const auto found = ledger.blocks.find(block);
  if (found == ledger.blocks.end() || block == ledger.spare) {
    Misuse("release of a block that is not allocated", bytes);
  }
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
  return ledger.blocks.size() - (ledger.spare != nullptr ? 1 : 0);
}
void SetHeapBudget(std::size_t bytes) {
  ledger.budget = bytes;
}

void ResetHeap() {
  // Blocks a finished program left behind are freed, not leaked. The cushion is kept
  // for the next program: taking megabytes from the system for every one of thousands
  // of short runs (tests, fuzz inputs) would cost more than the runs themselves.
  for (const auto& [block, bytes] : ledger.blocks) ::operator delete(block);
  void* cushion = std::exchange(ledger.cushion, nullptr);
  ledger = Ledger{};
  ledger.cushion = cushion;
}

}  // namespace core
}  // namespace platform
