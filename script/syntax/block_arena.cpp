// Bump allocation over blocks from the C allocator.
#include "script/syntax/block_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/large_pages.h"


namespace kelto_script {

namespace {

// Blocks of a large page and more are whole large pages, mapped on their
// own; smaller ones are the C heap's.
void* block_memory(std::uint64_t size) {
  // The size alone picks the source, and freeing and growing repeat the same test on Block::size.
  // The recorded size must therefore stay on the same side of the threshold as the size asked for
  // here.
  return size >= klu::kLargePageBytes ? klu::take_large_pages(size) : std::malloc(static_cast<std::size_t>(size));
}

void free_block_memory(const BlockArena::Block& block) {
  if (block.size >= klu::kLargePageBytes) {
    klu::give_back_large_pages(block.data, block.size);
  } else {
    std::free(block.data);
  }
}

// The block's memory grown to `size` bytes, its handed-out bytes kept.
void* grown_block_memory(const BlockArena::Block& block, std::uint64_t size) {
  if (block.size >= klu::kLargePageBytes) return klu::grow_large_pages(block.data, block.size, size);
  // A failed realloc returns null and leaves the old block valid, which lets grow report failure
  // with the allocation untouched.
  if (size < klu::kLargePageBytes) return std::realloc(block.data, static_cast<std::size_t>(size));
  // The block crosses from the C heap to large pages, so neither source can extend it: its bytes
  // are copied and the old memory is freed only once the new is had.
  void* moved = klu::take_large_pages(size);
  if (!moved) return nullptr;
  std::memcpy(moved, block.data, static_cast<std::size_t>(block.used));
  std::free(block.data);
  return moved;
}

}  // namespace

BlockArena::BlockArena(std::uint64_t block_size, bool grow)
    : block_size_(block_size == 0 ? 1 : block_size), grow_(grow) {
  add_block(block_size_);
}

BlockArena::~BlockArena() { release(); }

bool BlockArena::take_block(std::uint64_t size, Block* out) {
  // No object may span more than PTRDIFF_MAX bytes; refuse before asking.
  if (size > static_cast<std::uint64_t>(PTRDIFF_MAX)) return false;
  // First fit, not best fit: the first spare that is large enough is taken whole and keeps its own
  // size, so a small request may receive a much larger block.
  auto spare = std::find_if(spares_.begin(), spares_.end(),
                            [size](const Block& b) { return b.size >= size; });
  if (spare != spares_.end()) {
    *out = *spare;
    out->used = 0;
    spares_.erase(spare);
    return true;
  }
  // A block of large pages costs one fault where small pages cost hundreds.
  if (size >= klu::kLargePageBytes) size = klu::large_page_size(size);
  void* data = block_memory(size);
  if (!data) return false;
  *out = Block{static_cast<unsigned char*>(data), size, 0};
  return true;
}

bool BlockArena::add_block(std::uint64_t size) {
  Block fresh;
  // Taking the block comes first, so a failure leaves the current block, its cursor and the totals
  // as they were.
  if (!take_block(size, &fresh)) return false;
  // The block left behind keeps what it handed out; later requests go to
  // the new one.
  if (!blocks_.empty()) {
    // While a block is current its `used` is stale and the cursor holds the truth. It must be
    // written back before make_current moves the cursor, or these bytes would drop out of
    // bytes_used.
    blocks_[current_].used = current_used();
    used_total_ += blocks_[current_].used;
  }
  blocks_.push_back(fresh);
  make_current(blocks_.size() - 1, 0);
  return true;
}

void BlockArena::make_current(std::size_t index, std::uint64_t used) {
  current_ = index;
  cursor_ = blocks_[index].data + used;
  limit_ = blocks_[index].data + blocks_[index].size;
}

void* BlockArena::allocate_in_new_block(std::uint64_t size, std::uint64_t alignment) {
  if (blocks_.empty()) {
    // This runs even when growth is off, since an arena without blocks still needs its first. The
    // size leaves out padding, so an aligned request may not fit; it then falls through to the
    // growing path below.
    if (!add_block(std::max(block_size_, size))) return nullptr;
    Block& first = blocks_[current_];
    const std::uint64_t padding =
        padding_for(reinterpret_cast<std::uintptr_t>(first.data), alignment);
    if (padding <= first.size && size <= first.size - padding) {
      make_current(current_, padding + size);
      note_peak();
      return first.data + padding;
    }
  }

  if (!grow_) return nullptr;
  if (size > UINT64_MAX - (alignment - 1)) return nullptr;
  // Padding is at most alignment - 1, so size + alignment - 1 bytes fit wherever the block starts.
  // With blocks of 1024 and alignment 16, a request of 1000 needs at most 1015 and shares a block;
  // one of 1010 needs up to 1025 and gets its own.
  if (size + alignment - 1 > block_size_) return allocate_alone(size, alignment);
  if (!add_block(std::max(next_block_size(), size + alignment - 1))) return nullptr;
  Block& fresh = blocks_[current_];
  const std::uint64_t padding =
      padding_for(reinterpret_cast<std::uintptr_t>(fresh.data), alignment);
  make_current(current_, padding + size);
  note_peak();
  return fresh.data + padding;
}

void* BlockArena::allocate_alone(std::uint64_t size, std::uint64_t alignment) {
  Block alone;
  if (!take_block(size + alignment - 1, &alone)) return nullptr;
  const std::uint64_t padding = padding_for(reinterpret_cast<std::uintptr_t>(alone.data), alignment);
  alone.used = padding + size;
  // Blocks other than the current one count in used_total_.
  used_total_ += alone.used;
  blocks_.push_back(alone);
  note_peak();
  return alone.data + padding;
}

void* BlockArena::grow(void* p, std::uint64_t old_size, std::uint64_t new_size) {
  if (!p || new_size < old_size) return nullptr;
  auto* bytes = static_cast<unsigned char*>(p);
  const std::uint64_t more = new_size - old_size;
  // Earlier allocations in the block do not matter here, only that nothing follows this one. With
  // 40 bytes at offset 60 and the cursor at 100, growing to 64 moves the cursor to 124.
  if (bytes + old_size == cursor_ && more <= static_cast<std::uint64_t>(limit_ - cursor_)) {
    cursor_ += more;
    return p;
  }
  if (!grow_ || new_size > static_cast<std::uint64_t>(PTRDIFF_MAX)) return nullptr;
  // Only a block that holds this allocation alone, from its start, may move.
  for (std::size_t i = blocks_.size(); i-- > 0;) {
    Block& block = blocks_[i];
    if (block.data != bytes) continue;
    // The current block's `used` is stale, so the cursor is asked instead.
    const bool alone = i == current_ ? cursor_ == bytes + old_size : block.used == old_size;
    if (!alone) return nullptr;
    if (new_size > block.size) {
      // Whole large pages, as the block's first size was, leave room for the next growth.
      const std::uint64_t size = new_size >= klu::kLargePageBytes ? klu::large_page_size(new_size) : new_size;
      // grown_block_memory copies `used` bytes when it changes source, so the stale count is
      // brought up to date first.
      if (i == current_) block.used = old_size;
      void* moved = grown_block_memory(block, size);
      if (!moved) return nullptr;
      block.data = static_cast<unsigned char*>(moved);
      block.size = size;
    }
    if (i == current_) {
      // The cursor and limit still point into the old memory and must be set again from the new.
      make_current(i, new_size);
    } else {
      block.used = new_size;
      // Only blocks other than the current one are summed in used_total_; the current one is
      // counted through its cursor.
      used_total_ += more;
    }
    note_peak();
    return block.data;
  }
  return nullptr;
}

void BlockArena::reset(std::uint64_t spare_bytes) {
  if (blocks_.empty()) return;
  // The peak is derived from the bytes in use, so it is noted before the counters go to zero.
  note_peak();
  std::uint64_t kept = 0;
  for (const Block& spare : spares_) kept += spare.size;
  for (std::size_t i = 1; i < blocks_.size(); ++i) {
    // The size is tested first so that the subtraction cannot wrap. With spare_bytes 100, 60
    // already kept and a block of 50, the test is 60 <= 50 and the block is freed. Spares from
    // earlier resets count in `kept`.
    if (blocks_[i].size <= spare_bytes && kept <= spare_bytes - blocks_[i].size) {
      kept += blocks_[i].size;
      spares_.push_back(Block{blocks_[i].data, blocks_[i].size, 0});
    } else {
      free_block_memory(blocks_[i]);
    }
  }
  blocks_.resize(1);
  blocks_[0].used = 0;
  used_total_ = 0;
  make_current(0, 0);
}

void BlockArena::release() {
  note_peak();
  for (const Block& block : blocks_) free_block_memory(block);
  for (const Block& block : spares_) free_block_memory(block);
  blocks_.clear();
  blocks_.shrink_to_fit();
  spares_.clear();
  spares_.shrink_to_fit();
  used_total_ = 0;
  current_ = 0;
  // With both null, bump finds no room, so the next allocation goes to allocate_in_new_block and
  // obtains a first block again.
  cursor_ = nullptr;
  limit_ = nullptr;
}

bool BlockArena::owner(const void* pointer) const {
  if (!pointer) return false;
  auto p = reinterpret_cast<std::uintptr_t>(pointer);
  for (const Block& block : blocks_) {
    auto start = reinterpret_cast<std::uintptr_t>(block.data);
    // The whole capacity counts, also bytes not handed out yet; spares do not. Subtracting instead
    // of adding the size to start avoids overflow.
    if (p >= start && p - start < block.size) return true;
  }
  return false;
}

}  // namespace kelto_script
