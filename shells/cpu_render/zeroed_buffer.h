// Large pixel buffers that start as zeros without being written: their
// memory is pages the system zeroes only when they are first touched (in huge
// pages where it can), so a glyph atlas or a render target costs no pass over
// memory that is never or only later drawn into, and few page faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "shells/platform/files/zeroed_pages.h"

namespace klshell {

template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  // Blocks below a megabyte come from calloc, the rest from the system's pages.
  static constexpr size_t kPagesFrom = size_t(1) << 20;
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* p = n * sizeof(T) < kPagesFrom ? std::calloc(n, sizeof(T)) : mapZeroedPages(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) < kPagesFrom) std::free(p);
    else unmapZeroedPages(p, n * sizeof(T));
  }
  // Elements made without a value are the zeros calloc left.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
  template <typename U>
  bool operator!=(const ZeroedAllocator<U>&) const noexcept {
    return false;
  }
};

// Zeros only when made by zeroedBuffer: resize() of a buffer that shrank
// brings back what it held.
template <typename T>
using ZeroedBuffer = std::vector<T, ZeroedAllocator<T>>;

// A buffer of `count` zeros in fresh memory.
template <typename T>
ZeroedBuffer<T> zeroedBuffer(size_t count) {
  ZeroedBuffer<T> out;
  out.resize(count);
  return out;
}

}  // namespace klshell
