// heap_test.cpp -- the heap ledger and its budget
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/sim/sim.h"
#include "platform/system.h"
#include "tests/support/memory_limit.h"

namespace {

// Checks how the heap ledger counts blocks and bytes, keeps the peak and answers whether more
// would fit. Sizes go in at HeapAllocate and must be given again at HeapRelease, while HeapNew and
// HeapDelete work from the type. The ledger is shared by the whole process, so each test starts
// with sim::Reset, which also sets or drops the budget. Tests that end the program run in a child
// process.
struct Record {
  int value = 7;
  char name[50];
};

TEST(Heap, TheBudgetBoundsWhatIsInUse) {
  sim::Reset({.heap_budget = 100});
  EXPECT_TRUE(platform::HeapHasRoom(100));
  EXPECT_FALSE(platform::HeapHasRoom(101));
  EXPECT_FALSE(platform::HeapHasRoom(std::numeric_limits<std::size_t>::max()));

  void* block = platform::HeapAllocate(60);
  // 100 minus the 60 in use leaves exactly 40.
  EXPECT_TRUE(platform::HeapHasRoom(40));
  EXPECT_FALSE(platform::HeapHasRoom(41));
  EXPECT_EQ(sim::HeapBytesInUse(), 60u);

  platform::HeapRelease(block, 60);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
  // Releasing lowers the bytes in use but not the peak.
  EXPECT_EQ(sim::HeapPeakBytes(), 60u);
  EXPECT_TRUE(platform::HeapHasRoom(100));
}

TEST(Heap, TypedRecordsAreCountedAndInitialised) {
  sim::Reset();
  Record* first = platform::HeapNew<Record>();
  Record* second = platform::HeapNew<Record>();
  EXPECT_EQ(first->value, 7);
  // The array has no initialiser of its own, so its zeros come from the way HeapNew builds the
  // record.
  EXPECT_EQ(second->name[49], '\0');
  EXPECT_EQ(platform::core::HeapBlocksInUse(), 2u);
  EXPECT_EQ(sim::HeapBytesInUse(), 2 * sizeof(Record));
  platform::HeapDelete(first);
  platform::HeapDelete(second);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(platform::core::HeapBlocksInUse(), 0u);
  EXPECT_EQ(sim::HeapPeakBytes(), 2 * sizeof(Record));
}

TEST(Heap, ResetFreesWhatAProgramLeftBehind) {
  sim::Reset();
  platform::HeapAllocate(10);
  sim::Reset();
  EXPECT_EQ(platform::core::HeapBlocksInUse(), 0u);
  EXPECT_EQ(sim::HeapPeakBytes(), 0u);
}

TEST(Heap, WithoutABudgetTheRoomTestAsksTheMachine) {
  sim::Reset();
  EXPECT_TRUE(platform::HeapHasRoom(std::size_t{1} << 20));
  EXPECT_FALSE(platform::HeapHasRoom(std::numeric_limits<std::size_t>::max() / 2));
  EXPECT_EQ(platform::core::HeapBlocksInUse(), 0u) << "a room test allocates nothing";
  EXPECT_EQ(sim::HeapBytesInUse(), 0u);
}

// The machine itself runs out: the room test says no instead of the program aborting, and
// the rest of the program still has room to finish its work.
TEST(HeapDeathTest, AMachineOutOfMemoryIsNoRoomNotAnAbort) {
  if (!testing_support::CanLimitAddressSpace()) GTEST_SKIP() << "no address-space cap here";
  sim::Reset();
  constexpr std::size_t kBlock = 64 << 10;
  const auto fill_the_machine = [] {
    std::vector<void*> blocks;
    // Reserved before the cap applies, so that the vector never has to grow under it: 65536
    // entries, while 64 MiB holds at most 1024 blocks of 64 KiB.
    blocks.reserve(1 << 16);  // room for far more blocks than the cap lets in
    if (!testing_support::LimitAddressSpace(std::size_t{64} << 20)) std::exit(2);
    while (platform::HeapHasRoom(kBlock)) blocks.push_back(platform::HeapAllocate(kBlock));
    if (blocks.empty()) std::exit(3);
    // Needs 1 MiB after the room test has refused 64 KiB, so that test must say no while memory is
    // still left.
    const std::string afterwards(std::size_t{1} << 20, 'x');  // a file's buffers, the save
    for (void*& block : blocks) platform::HeapRelease(block, kBlock);
    std::exit(platform::HeapHasRoom(kBlock) && afterwards.size() > 0 ? 0 : 4);
  };
  EXPECT_EXIT(fill_the_machine(), testing::ExitedWithCode(0), "");
}

TEST(HeapDeathTest, MisuseStopsTheProgram) {
  sim::Reset({.heap_budget = 10});
  void* none = nullptr;
  EXPECT_DEATH(platform::HeapRelease(none, 4), "not allocated");
  EXPECT_DEATH(platform::HeapAllocate(11), "without room");
  void* block = platform::HeapAllocate(8);
  // The death happens in a child, so the block is still allocated here and can be released with
  // its true size.
  EXPECT_DEATH(platform::HeapRelease(block, 4), "size");
  platform::HeapRelease(block, 8);
}

}  // namespace
