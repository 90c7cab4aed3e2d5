// Zeroed memory straight from the system for large pixel buffers: pages the
// kernel zeroes when first touched, in huge pages where it can, so a window's
// render target is made with few page faults.
#pragma once

#include <cstddef>

namespace klshell {

// At least `bytes` of zeros; null when the system has no memory for them.
void* mapZeroedPages(size_t bytes);
// Gives back what mapZeroedPages gave for the same byte count.
void unmapZeroedPages(void* pages, size_t bytes);

}  // namespace klshell
