/*
 * Shrinks a range to the whole pages inside it and has Linux map them writable; elsewhere it does
 * nothing.
 */
#include "support/fresh_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// Older headers lack the request (Linux 5.14 answers it; older kernels refuse it).
#if defined(__linux__) && !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23
#endif

void map_fresh_pages(void* data, std::uint64_t size) {
#if defined(__linux__)
  if (!data || size < kFreshPagesMinBytes) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0 || (page & (page - 1)) != 0) return;
  // With 4096-byte pages, 0x40000 bytes at 0x1001 give 0x2000 to 0x41000; pages shared with
  // neighbouring data are left out.
  const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
  if (end > start) (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)size;
#endif
}
