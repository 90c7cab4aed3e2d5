// The allocator record: callbacks through which a growable buffer (the JSON
// writer, a draw list, the arena's own blocks) obtains and returns memory,
// so that no container calls the heap directly.
#pragma once

#include <cstddef>

struct Allocator {
  void* userData = nullptr;
  // Storage of at least `size` bytes aligned to `alignment`; null when none can be had.
  void* (*allocate)(void* userData, size_t size, size_t alignment) = nullptr;
  // Gives back storage from `allocate` of the same record; `size` is the size asked for.
  void (*free)(void* userData, void* pointer, size_t size) = nullptr;
};

// Aligned heap storage: alignments below 8 count as 8 and the size is rounded
// up to a multiple of the alignment. Null when the heap refuses.
void* defaultAllocate(void* user, size_t size, size_t alignment);
// Returns storage of defaultAllocate to the heap; null is ignored.
void defaultFree(void* user, void* pointer, size_t size);

// The process-wide record of defaultAllocate and defaultFree; never written.
const Allocator* defaultAllocator();

// The given allocator, or the default one for a component given none.
inline const Allocator* allocatorOrDefault(const Allocator* allocator) {
  return allocator ? allocator : defaultAllocator();
}
