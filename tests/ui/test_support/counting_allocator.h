// An Allocator that counts what passes through it, and can be told to refuse.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/allocator.h"

namespace klu::test {

// Hand get() to the code under test and read the counters afterwards. The memory itself comes from
// the default allocator.
struct CountingAllocator {
  // Holds this object's address, so a copy would still count into the original.
  Allocator record{this, &CountingAllocator::allocateThunk, &CountingAllocator::freeThunk};
  uint64_t allocations = 0;
  uint64_t frees = 0;
  int64_t liveBytes = 0;
  bool refuse = false;

  const Allocator* get() { return &record; }

  static void* allocateThunk(void* user, size_t size, size_t alignment) {
    auto* self = static_cast<CountingAllocator*>(user);
    // A refused request leaves the counters as they were.
    if (self->refuse) return nullptr;
    ++self->allocations;
    self->liveBytes += static_cast<int64_t>(size);
    return defaultAllocate(nullptr, size, alignment);
  }
  static void freeThunk(void* user, void* p, size_t size) {
    auto* self = static_cast<CountingAllocator*>(user);
    if (!p) return;
    ++self->frees;
    // Returns to 0 only if callers free with the size they asked for.
    self->liveBytes -= static_cast<int64_t>(size);
    defaultFree(nullptr, p, size);
  }
};

}  // namespace klu::test
