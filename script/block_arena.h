// Bump allocator over large blocks from the C allocator. Syntax trees, their
// lists and interned texts live in one and are given back all at once; the
// script VM uses the same class as its per-frame heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace kelto_script {

class BlockArena {
 public:
  struct Block {
    unsigned char* data = nullptr;
    std::uint64_t size = 0;  // capacity
    std::uint64_t used = 0;  // bytes handed out, padding included
  };

  // A block size of 0 becomes 1. The first block is obtained at once; when
  // that fails the arena starts without blocks and tries again on first use.
  BlockArena(std::uint64_t block_size, bool grow);
  ~BlockArena();
  BlockArena(const BlockArena&) = delete;
  BlockArena& operator=(const BlockArena&) = delete;

  // Null when the memory cannot be had (or the current block is full and
  // growth is off). `alignment` is a power of two; 0 counts as 1, as does a
  // size of 0.
  void* allocate(std::uint64_t size, std::uint64_t alignment);

  // Empties the arena, keeping only its first block.
  void reset();
  // Gives every block back; the arena has no blocks afterwards.
  void release();

  std::uint64_t bytes_used() const;
  bool owner(const void* pointer) const;

  std::uint64_t peak() const { return peak_; }
  std::uint64_t block_size() const { return block_size_; }
  bool grows() const { return grow_; }
  std::uint64_t current() const { return current_; }
  const std::vector<Block>& blocks() const { return blocks_; }

  // Places a value-initialised T. Arena objects never see a destructor, so
  // only trivially destructible types may live here.
  template <typename T>
  T* create() {
    static_assert(std::is_trivially_destructible_v<T>);
    void* p = allocate(sizeof(T), alignof(T));
    return p ? ::new (p) T() : nullptr;
  }

  // An array of `count` value-initialised T; null when the memory cannot be
  // had or the byte count would overflow.
  template <typename T>
  T* create_array(std::uint64_t count) {
    static_assert(std::is_trivially_destructible_v<T>);
    if (count > UINT64_MAX / sizeof(T)) return nullptr;
    void* p = allocate(count * sizeof(T), alignof(T));
    if (!p) return nullptr;
    T* items = static_cast<T*>(p);
    for (std::uint64_t i = 0; i < count; ++i) ::new (items + i) T();
    return items;
  }

 private:
  bool add_block(std::uint64_t size);
  void note_peak();

  std::vector<Block> blocks_;
  std::uint64_t block_size_;
  std::uint64_t current_ = 0;
  std::uint64_t peak_ = 0;
  bool grow_;
};

}  // namespace kelto_script
