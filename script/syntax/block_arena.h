// Bump allocator over large blocks from the C allocator. Syntax trees, their
// lists and interned texts live in one and are given back all at once; the
// script VM uses the same class as its per-frame heap.
#pragma once

#include <algorithm>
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
    // Bytes handed out, padding included, as of when the block stopped
    // being the current one; the current block's are used_in(current()).
    std::uint64_t used = 0;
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
  void* allocate(std::uint64_t size, std::uint64_t alignment) {
    if (size == 0) size = 1;
    if (alignment == 0) alignment = 1;
    // A bad alignment is a caller's mistake; refusing keeps the rounding sound.
    if ((alignment & (alignment - 1)) != 0) return nullptr;
    // The common case, a bump within the current block, stays inline.
    if (void* p = bump(size, alignment)) return p;
    return allocate_in_new_block(size, alignment);
  }

  // Blocks added from now on grow with the bytes in use (about doubling
  // them) up to `largest` bytes, instead of each being `block_size`: an
  // arena that fills many megabytes then asks for few blocks, each backed
  // by large pages.
  void set_largest_block(std::uint64_t largest) { largest_block_ = largest; }

  // Grows the allocation at `p` of `old_size` bytes (from allocate) to
  // `new_size` where it lies: at the end of what the current block handed
  // out, by bumping on, or alone in a block of its own, by growing that
  // block through the C allocator (which moves a large block's pages rather
  // than copying them). The allocation's place afterwards, or null where it
  // can grow in neither way; then it is left as it was.
  void* grow(void* p, std::uint64_t old_size, std::uint64_t new_size);

  // Empties the arena, keeping its first block, and further blocks up to
  // `spare_bytes` in all as spares that later growth takes before asking
  // the C allocator again (a frame that needs as much again as the last
  // one then costs no fresh pages).
  void reset(std::uint64_t spare_bytes = 0);
  // Gives every block back; the arena has no blocks afterwards.
  void release();

  std::uint64_t bytes_used() const { return used_total_ + current_used(); }
  bool owner(const void* pointer) const;

  // The bump within the current block alone (size and alignment as
  // allocate takes them, neither 0), or null where allocate would need a
  // new block.
  void* bump(std::uint64_t size, std::uint64_t alignment) {
    void* p = nullptr;
    return bump(size, alignment, &p) ? p : nullptr;
  }
  // The same bump, answering whether it was had: a caller that branches on
  // it tests no pointer.
  bool bump(std::uint64_t size, std::uint64_t alignment, void** out) {
    // With no block, cursor and limit are both null: no room.
    const std::uint64_t padding = padding_for(reinterpret_cast<std::uintptr_t>(cursor_), alignment);
    const std::uint64_t room = static_cast<std::uint64_t>(limit_ - cursor_);
    if (padding > room || size > room - padding) return false;
    *out = cursor_ + padding;
    cursor_ += padding + size;
    return true;
  }

  // Bytes in use only grow between resets, so the peak is taken then.
  std::uint64_t peak() const { return bytes_used() > peak_ ? bytes_used() : peak_; }
  // Bytes handed out from block `index`, padding included.
  std::uint64_t used_in(std::size_t index) const {
    return index == current_ ? current_used() : blocks_[index].used;
  }
  std::uint64_t block_size() const { return block_size_; }
  bool grows() const { return grow_; }
  std::uint64_t current() const { return current_; }
  const std::vector<Block>& blocks() const { return blocks_; }
  const std::vector<Block>& spares() const { return spares_; }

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
  // Padding that brings `address` up to `alignment` (a power of two).
  static std::uint64_t padding_for(std::uintptr_t address, std::uint64_t alignment) {
    return (alignment - (address & (alignment - 1))) & (alignment - 1);
  }
  bool add_block(std::uint64_t size);
  // The size of the next block that holds ordinary requests.
  std::uint64_t next_block_size() const {
    return std::clamp(bytes_used(), block_size_, std::max(block_size_, largest_block_));
  }
  // A block of at least `size` bytes, a spare or a fresh one.
  bool take_block(std::uint64_t size, Block* out);
  // A request larger than a block gets one of its own, beside the current
  // block, which goes on serving the smaller ones.
  void* allocate_alone(std::uint64_t size, std::uint64_t alignment);
  // Makes block `index` the one bumped, `used` bytes of it handed out.
  void make_current(std::size_t index, std::uint64_t used);
  // Bytes handed out from the current block.
  std::uint64_t current_used() const {
    return blocks_.empty() ? 0 : static_cast<std::uint64_t>(cursor_ - blocks_[current_].data);
  }
  // Where the current block lacks room (or there is none yet).
  void* allocate_in_new_block(std::uint64_t size, std::uint64_t alignment);
  void note_peak() {
    if (bytes_used() > peak_) peak_ = bytes_used();
  }

  std::vector<Block> blocks_;
  std::vector<Block> spares_;  // emptied blocks kept by reset, none in use
  std::uint64_t block_size_;
  std::uint64_t largest_block_ = 0;  // see set_largest_block
  std::uint64_t current_ = 0;
  std::uint64_t peak_ = 0;
  // The sum of `used` over the blocks before the current one, kept as blocks
  // fill so that neither an allocation nor bytes_used walks the blocks.
  std::uint64_t used_total_ = 0;
  // The current block's free bytes: a bump moves the cursor alone.
  unsigned char* cursor_ = nullptr;
  unsigned char* limit_ = nullptr;
  bool grow_;
};

}  // namespace kelto_script
