// The kept scratch blocks: each carries its room in a header before it.
#include "script/vm/heap/scratch_blocks.h"

#include <cstdint>
#include <cstdlib>

#include "support/large_pages.h"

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

// Blocks of a large page and more are whole large pages: a big sort's
// records then fault in a few pages rather than hundreds.
bool in_large_pages(std::size_t room) { return room + sizeof(Header) >= klu::kLargePageBytes; }

void free_scratch(void* block) {
  Header* header = static_cast<Header*>(block) - 1;
  if (in_large_pages(header->room)) {
    klu::give_back_large_pages(header, header->room + sizeof(Header));
  } else {
    std::free(header);
  }
}

}  // namespace

ScratchBlocks::~ScratchBlocks() {
  for (const Kept& k : kept_) free_scratch(k.block);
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
  std::size_t size = sizeof(Header) + bytes;
  if (in_large_pages(bytes)) size = static_cast<std::size_t>(klu::large_page_size(size));
  auto* header = static_cast<Header*>(in_large_pages(bytes) ? klu::take_large_pages(size) : std::malloc(size));
  if (!header) return nullptr;
  header->room = size - sizeof(Header);
  return header + 1;
}

void ScratchBlocks::give(void* block) {
  if (!block) return;
  const std::size_t room = room_of(block);
  if (room >= kLeastKept && room <= kMostKeptBytes) {
    // Room is made by dropping kept blocks from the front.
    while (!kept_.empty() && (kept_.size() >= kMostKept || kept_bytes_ + room > kMostKeptBytes)) {
      kept_bytes_ -= kept_.front().room;
      free_scratch(kept_.front().block);
      kept_.erase(kept_.begin());
    }
    kept_.push_back(Kept{block, room});
    kept_bytes_ += room;
    return;
  }
  free_scratch(block);
}

}  // namespace kelto_script
