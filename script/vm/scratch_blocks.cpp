// The kept scratch blocks: each carries its room in a header before it.
#include "script/vm/scratch_blocks.h"

#include <cstdint>
#include <cstdlib>

namespace kelto_script {

namespace {

// Small blocks are the C allocator's own fast case; only large ones are kept.
constexpr std::size_t kLeastKept = 64 * 1024;
// What the kept blocks may hold together, and how many there may be.
constexpr std::size_t kMostKeptBytes = 64ull << 20;
constexpr std::size_t kMostKept = 16;

struct alignas(std::max_align_t) Header {
  std::size_t room;
};

std::size_t room_of(void* block) { return (static_cast<Header*>(block) - 1)->room; }

}  // namespace

ScratchBlocks::~ScratchBlocks() {
  for (const Kept& k : kept_) std::free(static_cast<Header*>(k.block) - 1);
}

void* ScratchBlocks::take(std::size_t bytes) {
  // The smallest kept block that fits, unless it is much too large.
  std::size_t best = kept_.size();
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const std::size_t room = kept_[i].room;
    if (room < bytes || room / 4 > bytes) continue;
    if (best == kept_.size() || room < kept_[best].room) best = i;
  }
  if (best < kept_.size()) {
    void* block = kept_[best].block;
    kept_bytes_ -= kept_[best].room;
    kept_[best] = kept_.back();
    kept_.pop_back();
    return block;
  }
  if (bytes > SIZE_MAX - sizeof(Header)) return nullptr;
  auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
  if (!header) return nullptr;
  header->room = bytes;
  return header + 1;
}

void ScratchBlocks::give(void* block) {
  if (!block) return;
  const std::size_t room = room_of(block);
  if (room >= kLeastKept && room <= kMostKeptBytes) {
    // Room is made by dropping kept blocks from the front.
    while (!kept_.empty() && (kept_.size() >= kMostKept || kept_bytes_ + room > kMostKeptBytes)) {
      kept_bytes_ -= kept_.front().room;
      std::free(static_cast<Header*>(kept_.front().block) - 1);
      kept_.erase(kept_.begin());
    }
    kept_.push_back(Kept{block, room});
    kept_bytes_ += room;
    return;
  }
  std::free(static_cast<Header*>(block) - 1);
}

}  // namespace kelto_script
