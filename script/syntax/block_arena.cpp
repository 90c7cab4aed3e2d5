// Bump allocation over blocks from the C allocator.
#include "script/syntax/block_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>


namespace kelto_script {

BlockArena::BlockArena(std::uint64_t block_size, bool grow)
    : block_size_(block_size == 0 ? 1 : block_size), grow_(grow) {
  add_block(block_size_);
}

BlockArena::~BlockArena() { release(); }

bool BlockArena::add_block(std::uint64_t size) {
  // No object may span more than PTRDIFF_MAX bytes; refuse before asking.
  if (size > static_cast<std::uint64_t>(PTRDIFF_MAX)) return false;
  Block fresh;
  auto spare = std::find_if(spares_.begin(), spares_.end(),
                            [size](const Block& b) { return b.size >= size; });
  if (spare != spares_.end()) {
    fresh = *spare;
    spares_.erase(spare);
  } else {
    void* data = std::malloc(static_cast<std::size_t>(size));
    if (!data) return false;
    fresh = Block{static_cast<unsigned char*>(data), size, 0};
  }
  // The block left behind keeps what it handed out; later requests go to
  // the new one.
  if (!blocks_.empty()) {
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
  if (!add_block(std::max(block_size_, size + alignment - 1))) return nullptr;
  Block& fresh = blocks_[current_];
  const std::uint64_t padding =
      padding_for(reinterpret_cast<std::uintptr_t>(fresh.data), alignment);
  make_current(current_, padding + size);
  note_peak();
  return fresh.data + padding;
}

void BlockArena::reset(std::uint64_t spare_bytes) {
  if (blocks_.empty()) return;
  note_peak();
  std::uint64_t kept = 0;
  for (const Block& spare : spares_) kept += spare.size;
  for (std::size_t i = 1; i < blocks_.size(); ++i) {
    if (blocks_[i].size <= spare_bytes && kept <= spare_bytes - blocks_[i].size) {
      kept += blocks_[i].size;
      spares_.push_back(Block{blocks_[i].data, blocks_[i].size, 0});
    } else {
      std::free(blocks_[i].data);
    }
  }
  blocks_.resize(1);
  blocks_[0].used = 0;
  used_total_ = 0;
  make_current(0, 0);
}

void BlockArena::release() {
  note_peak();
  for (Block& block : blocks_) std::free(block.data);
  for (Block& block : spares_) std::free(block.data);
  blocks_.clear();
  blocks_.shrink_to_fit();
  spares_.clear();
  spares_.shrink_to_fit();
  used_total_ = 0;
  current_ = 0;
  cursor_ = nullptr;
  limit_ = nullptr;
}

bool BlockArena::owner(const void* pointer) const {
  if (!pointer) return false;
  auto p = reinterpret_cast<std::uintptr_t>(pointer);
  for (const Block& block : blocks_) {
    auto start = reinterpret_cast<std::uintptr_t>(block.data);
    if (p >= start && p - start < block.size) return true;
  }
  return false;
}

}  // namespace kelto_script
