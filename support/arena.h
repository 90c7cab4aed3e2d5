// A block arena for data that lives exactly as long as one task (a parsed
// JSON document, one frame of a view): allocation is a pointer bump, nothing
// is freed piece by piece, and the whole arena is rewound or released at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/allocator.h"

// A block's header; its data follows directly in the same heap piece.
struct ArenaBlock {
  ArenaBlock* next;
  uint64_t capacity;  // bytes of data after the header
  uint64_t used;      // bytes handed out since the block last became current
};

struct Arena {
  ArenaBlock* first = nullptr;
  ArenaBlock* current = nullptr;
  uint64_t blockSize = 0;
  // userData is the arena, allocate is Arena::allocate, free does nothing:
  // containers on it grow by allocate-copy-free and leave old storage here.
  Allocator allocator;

  explicit Arena(uint64_t blockSize = 0x10000) { init(this, blockSize); }
  ~Arena() { release(this); }
  // The embedded allocator points at the arena itself, so it stays in place.
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Makes an empty arena; allocates nothing.
  static void init(Arena* arena, uint64_t blockSize);
  // `size` bytes aligned to the alignment (8 when below 8); null only when
  // the heap refuses a new block.
  static void* allocate(Arena* arena, size_t size, size_t alignment);
  // Ends a cycle: all blocks are kept for reuse, everything handed out is dead.
  static void reset(Arena* arena);
  // Frees every block; the arena stays usable with the same block size.
  static void release(Arena* arena);
};
