#include "support/allocator.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool isPowerOfTwo(size_t n) { return n != 0 && (n & (n - 1)) == 0; }

constexpr Allocator kDefaultAllocator{nullptr, defaultAllocate, defaultFree};

}  // namespace

void* defaultAllocate(void*, size_t size, size_t alignment) {
  size_t align = alignment < 8 ? 8 : alignment;
  // aligned_alloc wants a power of two and a size that is a multiple of it.
  if (!isPowerOfTwo(align) || size > SIZE_MAX - (align - 1)) return nullptr;
  size_t rounded = (size + align - 1) & ~(align - 1);
  return std::aligned_alloc(align, rounded);
}

void defaultFree(void*, void* pointer, size_t) { std::free(pointer); }

const Allocator* defaultAllocator() { return &kDefaultAllocator; }
