// An Allocator for the benchmarks that counts every call to the heap through it.
#pragma once

#include <cstdint>

#include "support/allocator.h"

struct CountingAllocator {
  Allocator record{this, &CountingAllocator::allocate, &CountingAllocator::release};
  uint64_t calls = 0;
  static void* allocate(void* user, size_t size, size_t alignment) {
    ++static_cast<CountingAllocator*>(user)->calls;
    return defaultAllocate(nullptr, size, alignment);
  }
  static void release(void* user, void* p, size_t size) {
    if (p) ++static_cast<CountingAllocator*>(user)->calls;
    defaultFree(nullptr, p, size);
  }
};
