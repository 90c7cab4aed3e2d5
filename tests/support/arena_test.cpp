/*
 * Checks the arena's block list and the default allocator by comparing raw addresses and block
 * fields. Blocks hang in a list from first, and requests are served from current, which moves
 * forward through the list until a reset sends it back to first. Tests work out where a piece
 * should lie from the end of the block header. The later tests cover the allocator embedded in an
 * arena, the default one behind it and the requests both refuse.
 */
#include "support/arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Walks from first rather than current, so blocks kept after a reset are counted as well.
size_t blockCount(const Arena& arena) {
  size_t n = 0;
  for (ArenaBlock* b = arena.first; b; b = b->next) ++n;
  return n;
}

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// A block's data begins right behind its header, so stepping one ArenaBlock on gives the first
// usable byte.
uintptr_t dataStart(const ArenaBlock* b) { return address(b + 1); }

TEST(Arena, InitAllocatesNothingAndFillsTheEmbeddedAllocator) {
  Arena arena(0x4000);
  EXPECT_EQ(arena.first, nullptr);
  EXPECT_EQ(arena.current, nullptr);
  EXPECT_EQ(arena.blockSize, 0x4000u);
  EXPECT_EQ(arena.allocator.userData, &arena);
  // The arena owns no block at this point, so setting it up a second time loses none.
  Arena::init(&arena, 0x1000);
  EXPECT_EQ(arena.blockSize, 0x1000u);
  Arena::release(&arena);
  EXPECT_EQ(arena.first, nullptr);
}

TEST(Arena, SmallAllocationsAreEightAlignedAndEightApart) {
  Arena arena(0x10000);
  void* a = Arena::allocate(&arena, 1, 1);
  void* b = Arena::allocate(&arena, 1, 1);
  // Alignments 0 and 1 both act as 8, so one-byte pieces lie 8 apart.
  void* c = Arena::allocate(&arena, 1, 0);
  EXPECT_EQ(address(a) % 8, 0u);
  EXPECT_EQ(address(b) - address(a), 8u);
  EXPECT_EQ(address(c) - address(b), 8u);
  EXPECT_EQ(blockCount(arena), 1u);
}

// The 400 pieces total far more than one 4096-byte block, so alignment must hold across many
// blocks. Contents are checked after the last allocation, when an overlapping later piece would
// have overwritten an earlier fill.
TEST(Arena, AlignmentIsAbsoluteAndAllocationsDoNotOverlap) {
  Arena arena(4096);
  struct Piece { unsigned char* p; size_t size; unsigned char fill; };
  std::vector<Piece> pieces;
  const size_t aligns[] = {1, 8, 16, 64, 256};
  for (int i = 0; i < 400; ++i) {
    // 37 shares no factor with 300, so the first 300 rounds give each size from 1 to 300 once.
    size_t size = 1 + (i * 37) % 300;
    size_t align = aligns[i % 5];
    auto* p = static_cast<unsigned char*>(Arena::allocate(&arena, size, align));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(address(p) % (align < 8 ? 8 : align), 0u);
    std::memset(p, i & 0xFF, size);
    pieces.push_back({p, size, static_cast<unsigned char>(i & 0xFF)});
  }
  for (const Piece& piece : pieces) {
    for (size_t k = 0; k < piece.size; ++k) ASSERT_EQ(piece.p[k], piece.fill);
  }
}

TEST(Arena, LargeRequestGetsItsOwnBlockAndTheTailIsNotRevisited) {
  Arena arena(0x10000);
  Arena::allocate(&arena, 16, 8);
  void* big = Arena::allocate(&arena, 100 * 1024, 8);
  ASSERT_EQ(blockCount(arena), 2u);
  ArenaBlock* bigBlock = arena.first->next;
  // A request too big for the usual 65536 bytes gets its size plus its alignment: 102400 + 8 =
  // 102408.
  EXPECT_EQ(bigBlock->capacity, 100u * 1024 + 8);
  EXPECT_EQ(arena.current, bigBlock);
  EXPECT_EQ(address(big), dataStart(bigBlock));
  // Eight bytes are left in the big block: a request of 16 goes to a new one.
  void* next = Arena::allocate(&arena, 16, 8);
  ASSERT_EQ(blockCount(arena), 3u);
  EXPECT_EQ(arena.current, bigBlock->next);
  EXPECT_EQ(arena.current->capacity, 0x10000u);
  EXPECT_EQ(address(next), dataStart(arena.current));
  // The first block had room, but it is behind the current one.
  Arena::allocate(&arena, 8, 8);
  // Going back to the first block would have made this 24.
  EXPECT_EQ(arena.first->used, 16u);
}

TEST(Arena, ResetReusesKeptBlocksInOrderBeforeTakingNewOnes) {
  Arena arena(1024);
  // Two pieces of 1000 exceed 1024, so each takes a block of its own.
  for (int i = 0; i < 5; ++i) Arena::allocate(&arena, 1000, 8);
  ASSERT_EQ(blockCount(arena), 5u);
  Arena::reset(&arena);
  EXPECT_EQ(arena.current, arena.first);
  for (ArenaBlock* b = arena.first; b; b = b->next) EXPECT_EQ(b->used, 0u);
  void* p = Arena::allocate(&arena, 4, 16);
  // Rounds the data address up to a multiple of 16; one ending in 8 moves on by 8.
  EXPECT_EQ(address(p), (dataStart(arena.first) + 15) & ~uintptr_t{15});
  // The small piece ends within 16 bytes, and 16 + 1000 still fits in 1024. The first of these
  // therefore shares block one, and the other four fill the remaining kept blocks.
  for (int i = 0; i < 5; ++i) Arena::allocate(&arena, 1000, 8);
  EXPECT_EQ(blockCount(arena), 5u);
  Arena::allocate(&arena, 1000, 8);
  EXPECT_EQ(blockCount(arena), 6u);
}

TEST(Arena, ReleaseLeavesAnEmptyUsableArena) {
  Arena arena(256);
  Arena::allocate(&arena, 1000, 8);
  Arena::allocate(&arena, 10, 8);
  Arena::release(&arena);
  EXPECT_EQ(arena.first, nullptr);
  EXPECT_EQ(arena.current, nullptr);
  EXPECT_EQ(arena.blockSize, 256u);
  EXPECT_EQ(arena.allocator.userData, &arena);
  void* p = Arena::allocate(&arena, 10, 8);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(blockCount(arena), 1u);
}

TEST(Arena, EmbeddedAllocatorTakesFromTheArenaAndFreesNothing) {
  Arena arena(0x1000);
  const Allocator& a = arena.allocator;
  auto* p = static_cast<char*>(a.allocate(a.userData, 32, 1));
  ASSERT_NE(p, nullptr);
  // 26 counts the 25 characters and the terminator that the later string comparison needs.
  std::memcpy(p, "kept until the arena goes", 26);
  a.free(a.userData, p, 32);
  EXPECT_STREQ(p, "kept until the arena goes");
  EXPECT_EQ(arena.first->used, 32u);
}

TEST(Arena, RequestsBeyondTheAddressSpaceGiveNull) {
  Arena arena(0x1000);
  // Adding the alignment to SIZE_MAX would wrap to 7; SIZE_MAX - 8 plus 8 just fits but leaves no
  // room for a block header.
  EXPECT_EQ(Arena::allocate(&arena, SIZE_MAX, 8), nullptr);
  EXPECT_EQ(Arena::allocate(&arena, SIZE_MAX - 8, 8), nullptr);
  EXPECT_EQ(Arena::allocate(&arena, 8, 24), nullptr);  // not a power of two
  EXPECT_NE(Arena::allocate(&arena, 8, 8), nullptr);
}

TEST(DefaultAllocator, RoundsTheSizeToTheAlignment) {
  const Allocator* a = defaultAllocator();
  EXPECT_EQ(a->userData, nullptr);
  EXPECT_EQ(a->allocate, &defaultAllocate);
  EXPECT_EQ(a->free, &defaultFree);
  auto* p = static_cast<unsigned char*>(a->allocate(a->userData, 20, 16));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(address(p) % 16, 0u);
  // All 32 bytes of the rounded size are usable (the sanitizer checks it).
  std::memset(p, 0xAB, 32);
  // The free call gets the requested 20, not the rounded 32.
  a->free(a->userData, p, 20);
  void* small = defaultAllocate(nullptr, 3, 1);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(address(small) % 8, 0u);
  defaultFree(nullptr, small, 3);
  defaultFree(nullptr, nullptr, 0);
}

TEST(DefaultAllocator, RefusesImpossibleRequests) {
  // Rounding SIZE_MAX up to a multiple of 16 would wrap to 0; 48 in the next call is not a power
  // of two.
  EXPECT_EQ(defaultAllocate(nullptr, SIZE_MAX, 16), nullptr);
  EXPECT_EQ(defaultAllocate(nullptr, 16, 48), nullptr);
}

TEST(DefaultAllocator, ComponentsWithoutOneUseTheDefault) {
  Arena arena(64);
  EXPECT_EQ(allocatorOrDefault(nullptr), defaultAllocator());
  EXPECT_EQ(allocatorOrDefault(&arena.allocator), &arena.allocator);
}

}  // namespace
