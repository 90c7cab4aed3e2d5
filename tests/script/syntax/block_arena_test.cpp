/*
 * Checks an arena that hands out memory by bumping through blocks, from its first block through
 * growth, in-place growing, reset and release. Each test builds its own arena from a block size
 * and a flag that allows further blocks, makes requests, then compares the pointers it got with
 * the arena's figures: bytes in use, peak, current block, and the lists of blocks and spares.
 * Padding before an aligned request counts as used, so the expected sums include it. The random
 * run near the end recounts those figures from the blocks after each step.
 */
#include "script/syntax/block_arena.h"

#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/xorshift.h"

namespace kelto_script {
namespace {

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(BlockArena, StartsWithOneBlockOfItsSize) {
  BlockArena arena(4096, true);
  ASSERT_EQ(arena.blocks().size(), 1u);
  EXPECT_EQ(arena.blocks()[0].size, 4096u);
  EXPECT_EQ(arena.bytes_used(), 0u);
  EXPECT_EQ(arena.peak(), 0u);
  EXPECT_EQ(arena.current(), 0u);
}

TEST(BlockArena, BlockSizeZeroBecomesOne) {
  BlockArena arena(0, true);
  EXPECT_EQ(arena.block_size(), 1u);
  ASSERT_EQ(arena.blocks().size(), 1u);
  EXPECT_EQ(arena.blocks()[0].size, 1u);
}

TEST(BlockArena, ZeroSizeAndAlignmentGiveOneByte) {
  BlockArena arena(64, false);
  void* p = arena.allocate(0, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(arena.owner(p));
  EXPECT_EQ(arena.bytes_used(), 1u);
}

TEST(BlockArena, AlignsEveryRequest) {
  BlockArena arena(1024, true);
  struct Case { std::uint64_t size, alignment; };
  const Case cases[] = {{1, 1}, {3, 4}, {1, 8}, {5, 2}, {7, 8}, {1, 16}, {2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    void* p = arena.allocate(c.size, c.alignment);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(address(p) % c.alignment, 0u);
  }
  // The sizes add up to 20 bytes and the padding to at most 36, so 1024 bytes hold them with no
  // second block.
  EXPECT_EQ(arena.blocks().size(), 1u);
}

TEST(BlockArena, BumpsWithinTheBlockAndCountsPadding) {
  BlockArena arena(1024, true);
  auto* a = static_cast<unsigned char*>(arena.allocate(1, 1));
  auto* b = static_cast<unsigned char*>(arena.allocate(8, 8));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The outer remainder turns 8 into 0 when a + 1 is already aligned. If a + 1 lies 1 past a
  // multiple of 8, the padding is 7 and the total is 1 + 7 + 8 = 16.
  const std::uint64_t padding = (8 - (address(a + 1) % 8)) % 8;
  EXPECT_EQ(address(b), address(a + 1) + padding);
  EXPECT_EQ(arena.bytes_used(), 1 + padding + 8);
}

TEST(BlockArena, LargeRequestGetsItsOwnBlockAndTheCurrentOneServesOn) {
  BlockArena arena(4096, true);
  auto* before = static_cast<unsigned char*>(arena.allocate(4000, 8));
  ASSERT_NE(before, nullptr);
  void* big = arena.allocate(10000, 8);
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(arena.blocks().size(), 2u);
  // The extra alignment - 1 bytes leave room to align the request wherever the block begins: 10007
  // bytes for 10000. The slack stays out of bytes_used, which counts 14000 below.
  EXPECT_EQ(arena.blocks()[1].size, 10000u + 8 - 1);
  EXPECT_EQ(address(big) % 8, 0u);
  EXPECT_EQ(arena.current(), 0u);
  EXPECT_EQ(arena.bytes_used(), 4000u + 10000u);
  // The rest of the first block still serves small requests.
  void* small = arena.allocate(16, 8);
  EXPECT_EQ(small, before + 4000);
  EXPECT_EQ(arena.blocks().size(), 2u);
  EXPECT_TRUE(arena.owner(small));
  EXPECT_TRUE(arena.owner(big));
}

TEST(BlockArena, TheLastAllocationGrowsWhereItIs) {
  BlockArena arena(4096, true);
  ASSERT_NE(arena.allocate(100, 8), nullptr);
  auto* grown = static_cast<unsigned char*>(arena.allocate(64, 8));
  ASSERT_NE(grown, nullptr);
  for (int i = 0; i < 64; ++i) grown[i] = static_cast<unsigned char>(i);
  EXPECT_EQ(arena.grow(grown, 64, 1000), grown);
  // The second request starts at 104, the first multiple of 8 from 100. Growing replaces its 64
  // bytes by 1000 instead of adding to them, so 1104 are in use.
  EXPECT_EQ(arena.bytes_used(), 104u + 1000u);
  EXPECT_EQ(grown[63], 63);
  // Once something follows it, it can grow in place no more.
  ASSERT_NE(arena.allocate(8, 8), nullptr);
  EXPECT_EQ(arena.grow(grown, 1000, 2000), nullptr);
  EXPECT_EQ(arena.bytes_used(), 104u + 1000u + 8u);
  // Nor past its block's end.
  void* last = arena.allocate(8, 8);
  // This one starts at 1112, and 1112 + 4096 runs past the block's 4096 bytes. Null comes back
  // although the arena may add blocks, so a caller has to handle the move itself.
  EXPECT_EQ(arena.grow(last, 8, 4096), nullptr);
}

TEST(BlockArena, AnAllocationAloneInItsBlockGrowsKeepingItsBytes) {
  BlockArena arena(4096, true);
  ASSERT_NE(arena.allocate(100, 8), nullptr);
  std::uint64_t size = 8192;
  auto* alone = static_cast<std::uint64_t*>(arena.allocate(size, 8));
  ASSERT_NE(alone, nullptr);
  for (std::uint64_t i = 0; i < 1024; ++i) alone[i] = i * 7;
  // What the other allocation takes, padding included. It stays constant while the large one
  // grows, so each round can expect exactly others + next.
  const std::uint64_t others = arena.bytes_used() - size;
  // From the C heap's block, into large pages, then on within them.
  for (const std::uint64_t next : {std::uint64_t{1} << 20, std::uint64_t{5} << 20, std::uint64_t{9} << 20}) {
    auto* moved = static_cast<std::uint64_t*>(arena.grow(alone, size, next));
    ASSERT_NE(moved, nullptr) << next;
    for (std::uint64_t i = 0; i < 1024; ++i) ASSERT_EQ(moved[i], i * 7) << next;
    // From the second round on, the last word holds the mark written at the end of the round
    // before: with size 1 MiB, word 131071 holds 1048576. In the first round that word is still i
    // * 7, which the loop above has checked.
    if (size > 8192) {
      ASSERT_EQ(moved[size / 8 - 1], size) << next;
    }
    moved[next / 8 - 1] = next;
    EXPECT_TRUE(arena.owner(moved + next / 8 - 1));
    EXPECT_EQ(arena.bytes_used(), others + next);
    alone = moved;
    size = next;
  }
  // The first block served on throughout.
  EXPECT_EQ(arena.current(), 0u);
  EXPECT_EQ(arena.blocks().size(), 2u);
  // The budget of 64 MiB has room for the grown block, so it becomes a spare instead of being
  // freed.
  arena.reset(64ull << 20);
  EXPECT_EQ(arena.bytes_used(), 0u);
  EXPECT_EQ(arena.spares().size(), 1u);
}

TEST(BlockArena, GrowingBlocksTakeAboutTheBytesInUse) {
  BlockArena arena(4096, true);
  arena.set_largest_block(65536);
  for (int i = 0; i < 64; ++i) ASSERT_NE(arena.allocate(1000, 8), nullptr);
  // 64,000 bytes in blocks of 4,096 would take sixteen of them.
  EXPECT_LE(arena.blocks().size(), 6u);
  for (const BlockArena::Block& block : arena.blocks()) EXPECT_LE(block.size, 65536u);
}

TEST(BlockArena, WithoutGrowthAFullBlockRefusesAndStaysUnchanged) {
  BlockArena arena(64, false);
  ASSERT_NE(arena.allocate(60, 1), nullptr);
  const std::uint64_t used = arena.bytes_used();
  const std::uint64_t peak = arena.peak();
  // 60 + 8 exceeds 64. The refusal must not touch the bump position, or the 4 bytes that are left
  // could not be handed out below.
  EXPECT_EQ(arena.allocate(8, 1), nullptr);
  EXPECT_EQ(arena.blocks().size(), 1u);
  EXPECT_EQ(arena.bytes_used(), used);
  EXPECT_EQ(arena.peak(), peak);
  // What still fits is still handed out.
  EXPECT_NE(arena.allocate(4, 1), nullptr);
  EXPECT_EQ(arena.allocate(1, 1), nullptr);
}

TEST(BlockArena, ResetKeepsTheFirstBlockAndThePeak) {
  BlockArena arena(128, true);
  for (int i = 0; i < 10; ++i) ASSERT_NE(arena.allocate(100, 8), nullptr);
  const std::uint64_t before = arena.bytes_used();
  EXPECT_GT(arena.blocks().size(), 1u);
  EXPECT_EQ(arena.peak(), before);
  unsigned char* first = arena.blocks()[0].data;
  arena.reset();
  ASSERT_EQ(arena.blocks().size(), 1u);
  EXPECT_EQ(arena.blocks()[0].data, first);
  EXPECT_EQ(arena.blocks()[0].size, 128u);
  EXPECT_EQ(arena.bytes_used(), 0u);
  EXPECT_EQ(arena.current(), 0u);
  EXPECT_EQ(arena.peak(), before);
  // After the reset the first block serves again from its start.
  EXPECT_EQ(arena.allocate(1, 1), first);
  EXPECT_EQ(arena.peak(), before);
}

TEST(BlockArena, ResetKeepsSparesWithinTheirBudgetForTheNextGrowth) {
  BlockArena arena(128, true);
  for (int i = 0; i < 4; ++i) ASSERT_NE(arena.allocate(100, 8), nullptr);
  // 100 bytes leave 28 of 128, too few for the next request, so each of the four opens a block.
  ASSERT_EQ(arena.blocks().size(), 4u);
  std::vector<unsigned char*> later;
  for (std::size_t i = 1; i < 4; ++i) later.push_back(arena.blocks()[i].data);
  // Room for two of the three later blocks: the third goes back.
  arena.reset(256);
  ASSERT_EQ(arena.blocks().size(), 1u);
  ASSERT_EQ(arena.spares().size(), 2u);
  EXPECT_EQ(arena.spares()[0].data, later[0]);
  EXPECT_EQ(arena.spares()[1].data, later[1]);
  // A spare is not owned until growth takes it back into use, so a pointer kept from before the
  // reset is no longer recognised.
  EXPECT_FALSE(arena.owner(later[0]));
  // Growth takes the spares first, each from its start.
  ASSERT_NE(arena.allocate(100, 8), nullptr);
  EXPECT_EQ(arena.allocate(100, 8), later[0]);
  EXPECT_EQ(arena.allocate(100, 8), later[1]);
  EXPECT_TRUE(arena.spares().empty());
  EXPECT_EQ(arena.bytes_used(), 300u);
  // A block too small for the request is passed over.
  arena.reset(1024);
  ASSERT_EQ(arena.spares().size(), 2u);
  ASSERT_NE(arena.allocate(100, 8), nullptr);
  void* big = arena.allocate(500, 8);
  ASSERT_NE(big, nullptr);
  EXPECT_NE(big, later[0]);
  EXPECT_EQ(arena.spares().size(), 2u);
  arena.release();
  EXPECT_TRUE(arena.spares().empty());
}

TEST(BlockArena, OwnerKnowsOnlyItsBlocks) {
  BlockArena arena(256, true);
  auto* p = static_cast<unsigned char*>(arena.allocate(16, 1));
  ASSERT_NE(p, nullptr);
  const BlockArena::Block& block = arena.blocks()[0];
  int local = 0;
  EXPECT_FALSE(arena.owner(nullptr));
  EXPECT_FALSE(arena.owner(&local));
  EXPECT_TRUE(arena.owner(block.data));
  // Ownership covers the whole block, not just the 16 bytes handed out: byte 255 belongs to it,
  // and byte 256, one past the end, does not.
  EXPECT_TRUE(arena.owner(block.data + block.size - 1));
  EXPECT_FALSE(arena.owner(block.data + block.size));
}

TEST(BlockArena, ReleaseLeavesNoBlocksAndAllocationStartsOver) {
  BlockArena arena(256, true);
  void* p = arena.allocate(16, 8);
  arena.release();
  EXPECT_TRUE(arena.blocks().empty());
  EXPECT_FALSE(arena.owner(p));
  EXPECT_EQ(arena.bytes_used(), 0u);
  arena.reset();  // nothing to reset
  EXPECT_TRUE(arena.blocks().empty());
  // A first request larger than the block size gets a block of its size.
  ASSERT_NE(arena.allocate(1000, 8), nullptr);
  ASSERT_EQ(arena.blocks().size(), 1u);
  EXPECT_EQ(arena.blocks()[0].size, 1000u);
}

TEST(BlockArena, ImpossibleRequestsGiveNull) {
  BlockArena arena(256, true);
  // With alignment 8 the sum size + alignment - 1 would wrap round to 6 and look like a tiny
  // request. The next two sizes need no slack but exceed PTRDIFF_MAX, the last of them by one.
  // None of the refusals may add a block or count bytes.
  EXPECT_EQ(arena.allocate(UINT64_MAX, 8), nullptr);
  EXPECT_EQ(arena.allocate(UINT64_MAX - 2, 1), nullptr);
  EXPECT_EQ(arena.allocate(static_cast<std::uint64_t>(PTRDIFF_MAX) + 1, 1), nullptr);
  EXPECT_EQ(arena.allocate(8, 3), nullptr);  // not a power of two
  EXPECT_EQ(arena.blocks().size(), 1u);
  EXPECT_EQ(arena.bytes_used(), 0u);
}

// bytes_used and the peak are kept as running figures; whatever the mix of
// requests, resets and releases, they must equal the sums over the blocks.
TEST(BlockArena, UsageAndPeakAlwaysMatchTheBlocks) {
  // Recounts the usage block by block, independently of the running total it is compared with.
  auto block_sum = [](const BlockArena& arena) {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < arena.blocks().size(); ++i) total += arena.used_in(i);
    return total;
  };
  // The fixed seed repeats the same sequence on each run, so the step number in a failure is
  // enough to find it again.
  klu::testing::Xorshift next{0x2545F4914F6CDD1Dull};
  for (bool grow : {true, false}) {
    SCOPED_TRACE(grow);
    BlockArena arena(512, grow);
    std::uint64_t highest = 0;
    for (int step = 0; step < 5000; ++step) {
      // Of 100 rolls, 0 resets, 1 releases, 2 to 4 ask for 500 to 1699 bytes, and the rest ask for
      // 0 to 39, which includes the zero-size case. Alignments run from 1 to 32.
      const std::uint64_t roll = next() % 100;
      if (roll == 0) {
        arena.reset();
      } else if (roll == 1) {
        arena.release();
      } else {
        // Mostly small requests, now and then one larger than a block.
        const std::uint64_t size = roll < 5 ? 500 + next() % 1200 : next() % 40;
        const std::uint64_t alignment = std::uint64_t{1} << (next() % 6);
        void* p = arena.allocate(size, alignment);
        // Null is a normal answer here, since the arena without growth fills up. The checks below
        // still run, so a refused request must leave the figures consistent too.
        if (p) {
          EXPECT_EQ(address(p) % alignment, 0u);
          EXPECT_TRUE(arena.owner(p));
        }
      }
      ASSERT_EQ(arena.bytes_used(), block_sum(arena)) << "step " << step;
      // Never lowered after a reset or release, so the peak has to outlive both. Each step makes
      // at most one request, so looking once per step misses no high point.
      highest = std::max(highest, block_sum(arena));
      ASSERT_EQ(arena.peak(), highest) << "step " << step;
    }
  }
}

TEST(BlockArena, CreatePlacesZeroedObjects) {
  struct Pair { std::int32_t a; double b; };
  BlockArena arena(64, true);
  Pair* pair = arena.create<Pair>();
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->a, 0);
  EXPECT_EQ(pair->b, 0.0);
  EXPECT_EQ(address(pair) % alignof(Pair), 0u);
  // 400 bytes do not fit the 64-byte block, so the array also shows that memory from an added
  // block arrives zeroed.
  std::uint32_t* items = arena.create_array<std::uint32_t>(100);
  ASSERT_NE(items, nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(items[i], 0u);
  // 2^62 - 1 items of 8 bytes come to 2^65 - 8 bytes, more than 64 bits can hold, so the
  // multiplication must not be trusted to give a usable size.
  EXPECT_EQ(arena.create_array<std::uint64_t>(UINT64_MAX / 4), nullptr);
}

}  // namespace
}  // namespace kelto_script
