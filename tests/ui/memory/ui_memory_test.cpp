/*
 * Checks how UI buffers pick a capacity, return their memory and stop on a refused allocation,
 * using a CountingAllocator whose tallies are read once the buffer is gone.
 */
#include "ui/memory/ui_memory.h"

#include <gtest/gtest.h>

#include "tests/ui/test_support/counting_allocator.h"
#include "ui/memory/growable.h"

namespace klu::test {
namespace {

TEST(GrownCapacity, StartsAtTheInitialSizeAndDoubles) {
  EXPECT_EQ(grownCapacity(0, 1, 8), 8u);
  EXPECT_EQ(grownCapacity(0, 9, 8), 16u);
  EXPECT_EQ(grownCapacity(8, 9, 8), 16u);
  // 16 doubles through 32 and 64 to 128, the first of these sizes that holds 100.
  EXPECT_EQ(grownCapacity(16, 100, 16), 128u);
}

TEST(Growable, GrowsThroughItsAllocatorAndFreesWithTheSizeItAskedFor) {
  CountingAllocator counter;
  {
    TextBuffer t;
    t.allocator = counter.get();
    t.set("");
    EXPECT_EQ(t.capacity, 8u);
    EXPECT_STREQ(t.c_str(), "");
    // Seven characters and the terminator fill all 8 slots, so the appended one makes count 9 and
    // doubles capacity to 16.
    t.set("seven b");
    EXPECT_EQ(t.capacity, 8u);
    t.appendText("!");
    EXPECT_STREQ(t.c_str(), "seven b!");
    EXPECT_EQ(t.count, 9u);
    EXPECT_EQ(t.capacity, 16u);
  }
  EXPECT_EQ(counter.liveBytes, 0);
  EXPECT_EQ(counter.allocations, counter.frees);
}

TEST(UiMemoryDeath, ARefusedAllocationStopsWithAClearMessage) {
  CountingAllocator counter;
  counter.refuse = true;
  EXPECT_DEATH(takeMemory(counter.get(), 64, 8), "UI core ran out of memory \\(asked for 64 bytes\\)");
  Growable<int> g;
  g.allocator = counter.get();
  EXPECT_DEATH(g.push(1), "ran out of memory");
}

}  // namespace
}  // namespace klu::test
