/*
 * Hands out memory from a chain of heap blocks by moving each block's fill mark forward. A request
 * tries the current block, then the later ones an earlier cycle left, and goes to the heap when
 * none fits. Containers reach the same path through the embedded allocator, whose userData is the
 * arena. Rewinding and releasing both walk the chain from its first block.
 */
#include "support/arena.h"

#include <cstdint>
#include <cstdlib>

namespace {

void* arenaAllocate(void* user, size_t size, size_t alignment) {
  return Arena::allocate(static_cast<Arena*>(user), size, alignment);
}

void arenaFree(void*, void*, size_t) {}

unsigned char* blockData(ArenaBlock* block) { return reinterpret_cast<unsigned char*>(block + 1); }

// The aligned address in `block` for `size` bytes, or null when they do not fit.
void* takeFrom(ArenaBlock* block, size_t size, size_t align) {
  uintptr_t start = reinterpret_cast<uintptr_t>(blockData(block));
  // The address is aligned, not the offset: with data starting at 0x1018, nothing used and align
  // 16, the candidate is 0x1020 and 8 bytes go to padding.
  uintptr_t candidate = (start + block->used + (align - 1)) & ~static_cast<uintptr_t>(align - 1);
  uint64_t offset = candidate - start;
  if (offset > block->capacity || size > block->capacity - offset) return nullptr;
  block->used = offset + size;
  return reinterpret_cast<void*>(candidate);
}

}  // namespace

void Arena::init(Arena* arena, uint64_t blockSize) {
  arena->first = nullptr;
  arena->current = nullptr;
  arena->blockSize = blockSize;
  arena->allocator = Allocator{arena, arenaAllocate, arenaFree};
}

void* Arena::allocate(Arena* arena, size_t size, size_t alignment) {
  size_t align = alignment < 8 ? 8 : alignment;
  if ((align & (align - 1)) != 0) return nullptr;
  for (ArenaBlock* block = arena->current; block;) {
    if (void* p = takeFrom(block, size, align)) return p;
    // Blocks after the current one were kept from an earlier cycle.
    block = block->next;
    if (block) {
      block->used = 0;
      arena->current = block;
    }
  }
  if (size > SIZE_MAX - align - sizeof(ArenaBlock)) return nullptr;
  // Adding the alignment covers the worst padding, so the final takeFrom on the new block
  // succeeds.
  uint64_t capacity = arena->blockSize > size + align ? arena->blockSize : size + align;
  if (capacity > SIZE_MAX - sizeof(ArenaBlock)) return nullptr;
  auto* block = static_cast<ArenaBlock*>(std::malloc(sizeof(ArenaBlock) + capacity));
  if (!block) return nullptr;
  block->next = nullptr;
  block->capacity = capacity;
  block->used = 0;
  // The loop has moved current to the chain's last block, so linking here drops no kept block.
  if (arena->current) {
    arena->current->next = block;
  } else {
    arena->first = block;
  }
  arena->current = block;
  return takeFrom(block, size, align);
}

void Arena::reset(Arena* arena) {
  for (ArenaBlock* block = arena->first; block; block = block->next) block->used = 0;
  arena->current = arena->first;
}

void Arena::release(Arena* arena) {
  ArenaBlock* block = arena->first;
  while (block) {
    ArenaBlock* next = block->next;
    std::free(block);
    block = next;
  }
  arena->first = nullptr;
  arena->current = nullptr;
}
