// Large blocks that are filled soon after they are had: on Linux they are
// mapped on their own, backed by large pages where the kernel can (first
// touching a megabyte then costs one fault rather than hundreds), and grow
// by moving their pages, never their bytes.
#pragma once

#include <cstdint>

namespace klu {

// The size and alignment at which large pages apply.
inline constexpr std::uint64_t kLargePageBytes = std::uint64_t{2} << 20;

// `size` rounded up to whole large pages.
inline std::uint64_t large_page_size(std::uint64_t size) {
  return (size + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
}

// Storage of `size` bytes, a whole number of large pages, aligned to them.
// Null when refused.
void* take_large_pages(std::uint64_t size);
// The storage of take_large_pages grown from `old_size` to `new_size`
// (both whole large pages), its bytes kept, maybe in another place. Null
// when refused; the storage is left as it was.
void* grow_large_pages(void* block, std::uint64_t old_size, std::uint64_t new_size);
// Gives back storage of take_large_pages or grow_large_pages; null is ignored.
void give_back_large_pages(void* block, std::uint64_t size);

}  // namespace klu
