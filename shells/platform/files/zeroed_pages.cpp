#include "shells/platform/files/zeroed_pages.h"

#include <sys/mman.h>

namespace klshell {

void* mapZeroedPages(size_t bytes) {
  if (bytes == 0) return nullptr;
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  // Only advice: without huge pages the memory is the same.
  madvise(pages, bytes, MADV_HUGEPAGE);
#endif
  return pages;
}

void unmapZeroedPages(void* pages, size_t bytes) {
  if (pages && bytes) munmap(pages, bytes);
}

}  // namespace klshell
