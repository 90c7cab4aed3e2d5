/*
 * Wraps the allocator and arena calls so that a null result ends the program in outOfMemory, and
 * works out how arrays grow. A growing array first asks grownCapacity for the new item count, then
 * hands that count to regrowBlock, which moves the items.
 */
#include "ui/memory/ui_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace klu {

namespace {

[[noreturn]] void outOfMemory(size_t size) {
  std::fprintf(stderr, "Kelto: the UI core ran out of memory (asked for %zu bytes)\n", size);
  std::abort();
}

}  // namespace

void* takeMemory(const Allocator* allocator, size_t size, size_t alignment) {
  const Allocator* a = allocatorOrDefault(allocator);
  void* p = a->allocate(a->userData, size, alignment);
  if (!p) outOfMemory(size);
  return p;
}

void giveMemory(const Allocator* allocator, void* pointer, size_t size) {
  if (!pointer) return;
  const Allocator* a = allocatorOrDefault(allocator);
  a->free(a->userData, pointer, size);
}

void* takeArenaMemory(Arena* arena, size_t size, size_t alignment) {
  void* p = Arena::allocate(arena, size, alignment);
  if (!p) outOfMemory(size);
  return p;
}

// Counts in 64 bits so doubling cannot wrap: from 8 with 20 needed it goes 16, 32. The initial
// size must be above 0, or doubling would never get there.
uint32_t grownCapacity(uint32_t capacity, uint64_t needed, uint32_t initial) {
  if (needed > UINT32_MAX) outOfMemory(static_cast<size_t>(-1));
  uint64_t c = capacity == 0 ? initial : uint64_t{capacity} * 2;
  while (c < needed) c *= 2;
  // Still enough room, since needed was checked against the same limit above.
  if (c > UINT32_MAX) c = UINT32_MAX;
  return static_cast<uint32_t>(c);
}

void* regrowBlock(const Allocator* allocator, void* old, uint32_t oldCapacity, uint32_t used,
                  uint32_t newCapacity, size_t itemSize, size_t alignment) {
  // Keeps the byte size from wrapping where size_t is narrow, which would yield a block too small
  // for the copy.
  if (newCapacity > SIZE_MAX / itemSize) outOfMemory(SIZE_MAX);
  void* p = takeMemory(allocator, size_t{newCapacity} * itemSize, alignment);
  if (old && used) std::memcpy(p, old, size_t{used} * itemSize);
  giveMemory(allocator, old, size_t{oldCapacity} * itemSize);
  return p;
}

}  // namespace klu
