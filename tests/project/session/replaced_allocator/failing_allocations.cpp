// The replaced operator new and delete: plain malloc and free, with large
// allocations refused while a test asks for it.
#include "tests/project/session/replaced_allocator/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace failing_allocations {
namespace {

// The three atomics start from constants, so they are ready before dynamic initializers run, which
// may already call operator new.
std::atomic<size_t> threshold{0};  // 0: none fails
// A positive value counts down to 0 and then nothing more is refused; a negative value is left as
// it is and sets no limit.
std::atomic<int> remaining{0};
std::atomic<int> refusedCount{0};

// Decides on one allocation and uses up one refusal if it says yes. After failFrom(65536, 1), a
// request for 65535 bytes passes, the first for 65536 or more is refused (1 to 0), and the next
// one passes.
bool shouldFail(size_t size) {
  const size_t from = threshold.load();
  if (from == 0 || size < from) return false;
  int left = remaining.load();
  while (left != 0) {
    // A failed exchange reloads left and the loop tests it again, so two threads cannot both take
    // the last refusal. A negative count skips the exchange.
    if (left < 0 || remaining.compare_exchange_weak(left, left - 1)) {
      ++refusedCount;
      return true;
    }
  }
  return false;
}

// Null means either a refusal or a real failure; the throwing and nothrow operators each turn that
// into their own result. An alignment of 0 stands for the default.
void* allocate(size_t size, size_t alignment) {
  if (shouldFail(size)) return nullptr;
  // malloc(0) may return null, which would look like a failure here, while operator new has to
  // give a non-null pointer for size 0.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* p = nullptr;
  // posix_memalign reports failure through its return value, so p is used only when that is 0. Its
  // memory is released with free, as malloc's is.
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

void* allocateOrThrow(size_t size, size_t alignment) {
  void* p = allocate(size, alignment);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void failFrom(size_t bytes, int count) {
  refusedCount = 0;
  remaining = count;
  // Set last because a nonzero threshold is what arms the refusals: starting from a stopped state,
  // the counts are in place before one can happen.
  threshold = bytes;
}

// Leaves the refusal count alone, so a test can stop first and read refused() afterwards.
void stop() { threshold = 0; }

int refused() { return refusedCount.load(); }

}  // namespace failing_allocations

// The replacements pair malloc with free; the compiler cannot see that the
// two sides match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

using failing_allocations::allocate;
using failing_allocations::allocateOrThrow;

void* operator new(size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](size_t size) { return allocateOrThrow(size, 0); }
void* operator new(size_t size, std::align_val_t a) { return allocateOrThrow(size, size_t(a)); }
void* operator new[](size_t size, std::align_val_t a) { return allocateOrThrow(size, size_t(a)); }
// The nothrow forms call allocate directly: an exception leaving a noexcept function would end the
// program.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, size_t(a));
}
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, size_t(a));
}
// All the delete forms can ignore size and alignment, because both branches of allocate return
// memory that free accepts.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
