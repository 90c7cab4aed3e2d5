// The kept scratch blocks: a large block given back serves the next taker of
// its size, while small, much larger and surplus blocks go back to the C
// allocator.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/heap/scratch_blocks.h"

namespace kelto_script {
namespace {

TEST(ScratchBlocks, ALargeBlockServesTheNextTakerOfItsSize) {
  ScratchBlocks blocks;
  void* first = blocks.take(1 << 20);
  ASSERT_NE(first, nullptr);
  std::memset(first, 0xAB, 1 << 20);
  blocks.give(first);
  EXPECT_EQ(blocks.kept_bytes(), std::size_t{1} << 20);
  // A somewhat smaller request takes it; a far smaller one does not.
  void* small = blocks.take(1000);
  EXPECT_NE(small, first);
  void* again = blocks.take(600 * 1024);
  EXPECT_EQ(again, first);
  EXPECT_EQ(blocks.kept_bytes(), 0u);
  blocks.give(small);
  EXPECT_EQ(blocks.kept_bytes(), 0u);  // too small to keep
  blocks.give(again);
  blocks.give(nullptr);
  EXPECT_EQ(blocks.kept_bytes(), std::size_t{1} << 20);
}

TEST(ScratchBlocks, KeepsABoundedNumberOfBytes) {
  ScratchBlocks blocks;
  std::vector<void*> taken;
  for (int i = 0; i < 10; ++i) taken.push_back(blocks.take(8 << 20));
  for (void* block : taken) blocks.give(block);
  EXPECT_LE(blocks.kept_bytes(), std::size_t{64} << 20);
  EXPECT_GT(blocks.kept_bytes(), 0u);
}

TEST(ScratchBlocks, VectorsGrowAndShrinkThroughIt) {
  ScratchBlocks blocks;
  {
    ScratchVector<int> numbers{ScratchAllocator<int>(&blocks)};
    for (int i = 0; i < 100000; ++i) numbers.push_back(i);
    EXPECT_EQ(numbers[99999], 99999);
  }
  EXPECT_GT(blocks.kept_bytes(), 0u);
  ScratchVector<int> reused(100000, 7, ScratchAllocator<int>(&blocks));
  EXPECT_EQ(reused.back(), 7);
}

}  // namespace
}  // namespace kelto_script
