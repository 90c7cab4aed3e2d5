// Large buffers that builtins take and give back many times a frame (a
// sort's records and orders), kept for the next taker instead of going back
// to the C allocator: it would hand the pages to the system and every big
// sort would fault them in afresh.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace kelto_script {

class ScratchBlocks {
 public:
  ScratchBlocks() = default;
  ~ScratchBlocks();
  ScratchBlocks(const ScratchBlocks&) = delete;
  ScratchBlocks& operator=(const ScratchBlocks&) = delete;

  // At least `bytes` bytes, aligned for any type; null when memory runs out.
  void* take(std::size_t bytes);
  // Gives back a block of take(); null is ignored.
  void give(void* block);

  std::size_t kept_bytes() const { return kept_bytes_; }

 private:
  struct Kept {
    void* block;
    std::size_t room;
  };
  std::vector<Kept> kept_;
  std::size_t kept_bytes_ = 0;
};

// A std allocator over ScratchBlocks, for the vectors of one builtin call or
// walk; with no blocks, the usual allocator's.
template <typename T>
struct ScratchAllocator {
  using value_type = T;
  ScratchBlocks* blocks;

  explicit ScratchAllocator(ScratchBlocks* b) : blocks(b) {}
  template <typename U>
  ScratchAllocator(const ScratchAllocator<U>& other) : blocks(other.blocks) {}

  T* allocate(std::size_t n) {
    if (!blocks) return std::allocator<T>().allocate(n);
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* p = blocks->take(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (blocks) blocks->give(p);
    else std::allocator<T>().deallocate(p, n);
  }

  template <typename U>
  bool operator==(const ScratchAllocator<U>& other) const {
    return blocks == other.blocks;
  }
};

template <typename T>
using ScratchVector = std::vector<T, ScratchAllocator<T>>;

}  // namespace kelto_script
