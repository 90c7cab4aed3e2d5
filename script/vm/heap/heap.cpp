// The frame arena, the counted system heap and the batched freeing of
// persistent objects at the end of a frame.
#include "script/vm/heap/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "script/syntax/utf8_chars.h"

namespace kelto_script {

namespace {
// A frame that makes many megabytes takes them in blocks of up to this.
constexpr std::uint64_t kLargestFrameBlock = 16ull << 20;
}  // namespace

Heap::Heap(std::uint64_t block_size, std::uint64_t frame_byte_cap)
    : arena_(block_size, true), frame_byte_cap_(frame_byte_cap) {
  arena_.set_largest_block(kLargestFrameBlock);
  refresh_credit();
}

namespace {

// Arena blocks kept between frames, beyond the first.
constexpr std::uint64_t kSpareFrameBytes = 64ull << 20;

// A kept block starts with a header that holds the bytes it counts, so the
// budget never asks the C library's allocator what it handed out: its
// rounding differs between allocators, builds and the blocks freed before,
// and a script must run out of memory at the same point everywhere.
struct alignas(16) KeptHeader {
  std::uint64_t counted = 0;
};
static_assert(sizeof(KeptHeader) == 16);

// The bytes a kept block of `size` counts: the block, its header and the
// rounding to 16 a C heap makes at the least.
std::uint64_t kept_cost(std::uint64_t size) {
  return ((size + 15) & ~std::uint64_t{15}) + sizeof(KeptHeader);
}

KeptHeader* header_of(void* block) { return static_cast<KeptHeader*>(block) - 1; }

}  // namespace

// Frees an object's own arrays and the object, leaving what it refers to.
void Heap::free_storage(HeapObject* object) {
  if (object->kind == ObjectKind::list) {
    free_block(static_cast<ListObject*>(object)->items);
  } else if (object->kind == ObjectKind::dict) {
    free_block(static_cast<DictObject*>(object)->entries);
    free_block(static_cast<DictObject*>(object)->slots);
  } else if (object->kind == ObjectKind::str && (object->flags & kStrKeptText) != 0) {
    drop_text(kept_text_of(static_cast<StrObject*>(object)));
  }
  free_block(object);
}

void Heap::drop_text(KeptText* text) {
  if (text->holders > 0) --text->holders;
  if (text->holders == 0 && !text->fresh) free_block(text);
}

void Heap::free_unheld_fresh_texts() {
  for (KeptText* text : fresh_texts_) {
    text->fresh = false;
    if (text->holders == 0) free_block(text);
  }
  fresh_texts_.clear();
}

Heap::~Heap() {
  drain_releases();
  // What is left holds itself through a cycle; every piece of it is here.
  for (HeapObject* object : live_) free_storage(object);
  live_.clear();
  free_unheld_fresh_texts();
  // Static tuples hold only other statics, which are freed on their own.
  for (HeapObject* object : statics_) std::free(header_of(object));
  statics_.clear();
  arena_.release();
}

void* Heap::allocate_persistent(std::uint64_t size) {
  // No C heap holds a block near 2^64 bytes, and its cost must not wrap.
  const bool fits = size <= room() && size < (std::uint64_t{1} << 48);
  auto* header = fits ? static_cast<KeptHeader*>(
                            std::calloc(1, static_cast<std::size_t>(sizeof(KeptHeader) + size)))
                      : nullptr;
  if (!header) {
    ++kept_refusals_;
    return nullptr;
  }
  hand_out(size);
  header->counted = kept_cost(size);
  kept_bytes_ += header->counted;
  refresh_credit();
  return header + 1;
}

void* Heap::grow_block(void* block, std::uint64_t old_size, std::uint64_t new_size, bool persistent) {
  if (new_size < old_size) return nullptr;
  if (!block || old_size == 0) return allocate(new_size, persistent);
  const std::uint64_t more = new_size - old_size;
  if (!persistent) {
    if (more > room()) return nullptr;
    if (void* grown = arena_.grow(block, old_size, new_size)) {
      frame_bytes_ += more;
      hand_out(more);
      refresh_credit();
      return grown;
    }
    void* fresh = allocate(new_size, false);
    if (fresh && old_size > 0) std::memcpy(fresh, block, old_size);
    return fresh;
  }
  // The C allocator grows a large block by moving its pages, not its bytes.
  KeptHeader* header = header_of(block);
  const bool fits = more <= room() && new_size < (std::uint64_t{1} << 48);
  auto* moved = fits ? static_cast<KeptHeader*>(
                           std::realloc(header, static_cast<std::size_t>(sizeof(KeptHeader) + new_size)))
                     : nullptr;
  if (!moved) {
    ++kept_refusals_;
    return nullptr;
  }
  hand_out(more);
  kept_bytes_ += kept_cost(new_size) - moved->counted;
  moved->counted = kept_cost(new_size);
  refresh_credit();
  return moved + 1;
}

void Heap::pay_pieces(std::uint64_t before) {
  // A refusal empties the budget; whoever checks it next fails.
  payer_.spend(((handed_out_ >> kPaidBytesShift) - (before >> kPaidBytesShift)) * kStepsPerPaidPiece);
}

void Heap::free_block(void* block) {
  if (!block) return;
  KeptHeader* header = header_of(block);
  kept_bytes_ -= std::min(kept_bytes_, header->counted);
  std::free(header);
}

void Heap::release(const Value& v) {
  HeapObject* object = v.object();
  if (!object || !object->persistent()) return;
  if (object->refcount > 0) --object->refcount;
  if (object->refcount == 0 && (object->flags & kObjectQueued) == 0) {
    object->flags |= kObjectQueued;
    release_queue_.push_back(object);
  }
}

void Heap::drain_releases() {
  // Freeing an object releases what it holds, which may append to the queue;
  // walking by index takes those in the same drain.
  for (std::size_t i = 0; i < release_queue_.size(); ++i) {
    HeapObject* object = release_queue_[i];
    object->flags &= static_cast<std::uint8_t>(~kObjectQueued);
    if (object->refcount == 0) free_object(object);
  }
  release_queue_.clear();
}

void Heap::free_object(HeapObject* object) {
  switch (object->kind) {
    case ObjectKind::list: {
      auto* list = static_cast<ListObject*>(object);
      for (std::uint32_t i = 0; i < list->count; ++i) release(list->items[i]);
      break;
    }
    case ObjectKind::dict: {
      auto* dict = static_cast<DictObject*>(object);
      for (std::uint32_t i = 0; i < dict->used; ++i) {
        if (dict->entries[i].state != 1) continue;
        release(dict->entries[i].key);
        release(dict->entries[i].value);
      }
      break;
    }
    case ObjectKind::tuple: {
      auto* tuple = static_cast<TupleObject*>(object);
      for (std::uint32_t i = 0; i < tuple->count; ++i) release(tuple->items()[i]);
      break;
    }
    case ObjectKind::function: {
      auto* function = static_cast<FunctionObject*>(object);
      const std::uint32_t n = std::uint32_t{function->default_count} + function->capture_count;
      for (std::uint32_t i = 0; i < n; ++i) release(function->defaults()[i]);
      break;
    }
    case ObjectKind::slice: {
      auto* slice = static_cast<SliceObject*>(object);
      release(slice->start);
      release(slice->stop);
      release(slice->step);
      break;
    }
    case ObjectKind::iterator:
      release(static_cast<IteratorObject*>(object)->iterated);
      break;
    default:
      break;
  }
  live_.erase(object);
  if (object->kind == ObjectKind::str) kept_char_indexes_.erase(static_cast<StrObject*>(object));
  free_storage(object);
}

void Heap::add_static(HeapObject* object) {
  live_.erase(object);
  // The program's constants last as long as the VM: outside the budget.
  kept_bytes_ -= std::min(kept_bytes_, header_of(object)->counted);
  statics_.push_back(object);
}

void Heap::reset_frame() {
  // A game's frames make much the same garbage each time: the blocks of one
  // frame serve the next.
  arena_.reset(kSpareFrameBytes);
  frame_bytes_ = 0;
  text_end_ = nullptr;
  text_room_ = 0;
  frame_char_indexes_.clear();
  free_unheld_fresh_texts();
  refresh_credit();
}

char* Heap::join_in_buffer(const char* x, std::uint32_t x_length, const char* y,
                           std::uint32_t y_length) {
  // The bytes of a str never change, so any number of strs may share the
  // front of a buffer; only the one that ends at its end grows it.
  if (text_end_ && x + x_length == text_end_ && std::uint64_t{y_length} + 1 <= text_room_) {
    std::memcpy(text_end_, y, y_length);
    text_end_ += y_length;
    text_room_ -= y_length;
    *text_end_ = '\0';
    return const_cast<char*>(x);
  }
  const std::uint64_t length = std::uint64_t{x_length} + y_length;
  // Room to grow when the budget allows it, else just the text.
  std::uint64_t capacity = 2 * length + 1;
  auto* text = static_cast<char*>(allocate(capacity, false));
  if (!text) {
    capacity = length + 1;
    text = static_cast<char*>(allocate(capacity, false));
  }
  if (!text) return nullptr;
  std::memcpy(text, x, x_length);
  std::memcpy(text + x_length, y, y_length);
  text[length] = '\0';
  text_end_ = text + length;
  text_room_ = capacity - length;
  return text;
}

char* Heap::join_kept(const StrObject* x, const char* y, std::uint32_t y_length) {
  if ((x->flags & kStrKeptText) != 0) {
    KeptText* text = kept_text_of(x);
    if (text->used == x->length && std::uint64_t{y_length} + 1 <= text->capacity - text->used) {
      std::memcpy(text->bytes() + text->used, y, y_length);
      text->used += y_length;
      text->bytes()[text->used] = '\0';
      return text->bytes();
    }
  }
  const std::uint64_t length = std::uint64_t{x->length} + y_length;
  // Room to grow when the budget allows it, else just the text.
  std::uint64_t capacity = 2 * length + 1;
  if (sizeof(KeptText) + capacity > room()) capacity = length + 1;
  void* block = allocate_persistent(sizeof(KeptText) + capacity);
  if (!block) return nullptr;
  auto* text = ::new (block) KeptText();
  text->capacity = capacity;
  text->used = static_cast<std::uint32_t>(length);
  text->fresh = true;
  fresh_texts_.push_back(text);
  std::memcpy(text->bytes(), x->data(), x->length);
  std::memcpy(text->bytes() + x->length, y, y_length);
  text->bytes()[length] = '\0';
  return text->bytes();
}

std::uint32_t Heap::char_offset(const StrObject* s, std::uint32_t index) {
  const std::string_view text(s->data(), s->length);
  auto& indexes = s->persistent() || s->is_static() ? kept_char_indexes_ : frame_char_indexes_;
  auto [entry, made] = indexes.try_emplace(s);
  std::vector<std::uint32_t>& offsets = entry->second;
  if (made) {
    offsets.reserve(s->chars / kCharIndexStride + 1);
    std::uint32_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += utf8_char_length(text, pos), ++n)
      if (n % kCharIndexStride == 0) offsets.push_back(static_cast<std::uint32_t>(pos));
    if (n % kCharIndexStride == 0) offsets.push_back(s->length);
  }
  std::size_t pos = offsets[index / kCharIndexStride];
  for (std::uint32_t i = index % kCharIndexStride; i > 0 && pos < text.size(); --i)
    pos += utf8_char_length(text, pos);
  return static_cast<std::uint32_t>(pos);
}

}  // namespace kelto_script
