// The UI core's one allocation policy: every buffer of the core (draw lists,
// element lists, text buffers, layer records, the frame arena's records)
// takes its memory here, and these calls never hand out null. A core that has
// no memory for its own records cannot draw or answer input, so an allocator
// that refuses stops the program with a message naming the size asked for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/allocator.h"
#include "support/arena.h"

namespace klu {

// Storage of `size` bytes from the allocator (the default one when null).
void* takeMemory(const Allocator* allocator, size_t size, size_t alignment);
// Gives back storage of takeMemory; null is ignored.
void giveMemory(const Allocator* allocator, void* pointer, size_t size);
// Storage from a frame or document arena, under the same policy.
void* takeArenaMemory(Arena* arena, size_t size, size_t alignment);

// The capacity that holds `needed` items: `initial` when the old one was 0,
// else twice the old one, doubling until it fits. Stops the program when the
// count cannot be held in 32 bits.
uint32_t grownCapacity(uint32_t capacity, uint64_t needed, uint32_t initial);

// Moves `used` items of `itemSize` bytes into a block of `newCapacity` items
// from the allocator and frees the old block with its size.
void* regrowBlock(const Allocator* allocator, void* old, uint32_t oldCapacity, uint32_t used,
                  uint32_t newCapacity, size_t itemSize, size_t alignment);

}  // namespace klu
