/*
 * Hands out blocks in whole large pages, by anonymous mappings where KELTO_MAPPED_PAGES is defined
 * and from the C heap elsewhere. Nothing is remembered between calls, so the caller carries the
 * pointer and its current size from take to grow to give back. The mapped build needs that size to
 * unmap the whole block, while the heap build needs it only to copy.
 */
#include "support/large_pages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define KELTO_MAPPED_PAGES 1
#endif

namespace klu {

#ifdef KELTO_MAPPED_PAGES

namespace {

// Advice only: where it is not taken, small pages serve as before.
void advise(void* block, std::uint64_t size) { madvise(block, size, MADV_HUGEPAGE); }

}  // namespace

void* take_large_pages(std::uint64_t size) {
  if (size == 0 || size % kLargePageBytes != 0) return nullptr;
  // Mapped with a large page to spare, then trimmed to the aligned part.
  const std::uint64_t mapped = size + kLargePageBytes;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  // With 2 MiB pages and a size of 0x200000, a start ending in 0x301000 rounds up to 0x400000. The
  // 0xFF000 bytes before it and the 0x101000 after the block are unmapped, together the one spare
  // page.
  const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + size;
  if (start + mapped > end) munmap(reinterpret_cast<void*>(end), start + mapped - end);
  void* block = reinterpret_cast<void*>(aligned);
  advise(block, size);
  return block;
}

void* grow_large_pages(void* block, std::uint64_t old_size, std::uint64_t new_size) {
  if (!block || new_size % kLargePageBytes != 0 || new_size < old_size) return nullptr;
  // A move unmaps the old address, so after success only the returned pointer may be used.
  void* moved = mremap(block, old_size, new_size, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) return nullptr;
  advise(moved, new_size);
  return moved;
}

void give_back_large_pages(void* block, std::uint64_t size) {
  if (block) munmap(block, size);
}

#else

void* take_large_pages(std::uint64_t size) {
  if (size == 0 || size % kLargePageBytes != 0) return nullptr;
  return std::aligned_alloc(static_cast<std::size_t>(kLargePageBytes), static_cast<std::size_t>(size));
}

void* grow_large_pages(void* block, std::uint64_t old_size, std::uint64_t new_size) {
  if (!block || new_size % kLargePageBytes != 0 || new_size < old_size) return nullptr;
  void* moved = take_large_pages(new_size);
  // Leaving before the copy and the free keeps the old block valid.
  if (!moved) return nullptr;
  std::memcpy(moved, block, static_cast<std::size_t>(old_size));
  std::free(block);
  return moved;
}

void give_back_large_pages(void* block, std::uint64_t) { std::free(block); }

#endif

}  // namespace klu
