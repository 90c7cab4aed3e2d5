// The VM's object store: the frame arena that holds what one engine frame
// makes, and the reference-counted system heap of persistent objects with
// its release queue and the program's static constants. One byte budget
// covers the arena and the kept objects together.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/value.h"
#include "script/vm/values/value_walk.h"

namespace kelto_script {

// Joins shorter than this are copied whole into their own object.
inline constexpr std::uint64_t kBufferedJoinBytes = 64;
inline constexpr std::uint32_t kCharIndexStride = 32;
// Memory handed out (frame or kept) is paid to the budget in whole pieces
// of 2^kPaidBytesShift bytes, each kStepsPerPaidPiece steps: filling and
// first touching memory costs about a step per 16 bytes.
inline constexpr unsigned kPaidBytesShift = 16;
inline constexpr std::uint64_t kStepsPerPaidPiece = 4096;

// The bytes of strs built by joining onto a kept str, shared by every str
// made from them: each kept str of the text holds it, and the newest may
// grow it while room is left. A text made in the frame that no kept str
// holds goes at the frame's end; the frame strs of a text never outlive it,
// as no kept str that holds a text is freed before the frame ends.
struct KeptText {
  std::uint64_t capacity = 0;  // bytes after the header
  std::uint32_t used = 0;      // bytes written, before their zero byte
  std::uint32_t holders = 0;   // kept strs of this text
  bool fresh = false;          // made in this frame
  char* bytes() { return reinterpret_cast<char*>(this + 1); }
};
static_assert(sizeof(KeptText) % 8 == 0);

inline KeptText* kept_text_of(const StrObject* s) {
  return reinterpret_cast<KeptText*>(const_cast<char*>(s->data())) - 1;
}

class Heap {
 public:
  // The arena adds blocks of `block_size` bytes on demand; the arena's bytes
  // and the kept (persistent) objects' bytes together stay within
  // `frame_byte_cap`.
  Heap(std::uint64_t block_size, std::uint64_t frame_byte_cap);
  // Drains the release queue, frees the static objects and the arena.
  ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // Storage for an object or an array hung off one: 8-byte aligned from the
  // frame arena, or zero-filled from the C heap. Null when it cannot be had
  // (also past the byte budget).
  void* allocate(std::uint64_t size, bool persistent) {
    if (size == 0) size = 1;
    // Frame objects are the hot case: a budget test and a bump, inline,
    // with everything else out of line.
    if (!persistent)
      if (void* p = bump_frame(size)) return p;
    return allocate_general(size, persistent);
  }
  // Frame storage for objects made together (the pieces of a split), laid
  // out as their back-to-back allocations would be: `padded` bytes, each
  // size but the last rounded up to 8, of which the sizes themselves,
  // `bytes`, are counted and paid, as those allocations would be.
  void* allocate_frame_run(std::uint64_t bytes, std::uint64_t padded) {
    if (bytes > room()) return nullptr;
    void* p = arena_.allocate(padded, 8);
    if (p) {
      frame_bytes_ += bytes;
      hand_out(bytes);
    }
    refresh_credit();
    return p;
  }
  // The inline part of a frame allocation of `size` (at least 1) bytes:
  // null whenever the general path has more to do (the budget, a new block,
  // a piece to pay for).
  void* bump_frame(std::uint64_t size) {
    void* p = nullptr;
    if (size > credit_ || !arena_.bump(size, 8, &p)) return nullptr;
    credit_ -= size;
    frame_bytes_ += size;
    handed_out_ += size;
    return p;
  }
  // The accounting of a frame allocation of `size` bytes without the
  // allocation, for an object that is handed on as its parts instead: the
  // budget and the byte counts come out as bump_frame's. False where the
  // allocation would have more to do; then it is to be made.
  bool pay_frame(std::uint64_t size) {
    if (size > credit_) return false;
    credit_ -= size;
    frame_bytes_ += size;
    handed_out_ += size;
    return true;
  }
  // Storage of `old_size` bytes from allocate(..., persistent) grown to
  // `new_size`: in its place where it can grow there, else moved, its first
  // `old_size` bytes kept and the rest unset. The old storage is gone then
  // (a kept block freed, frame memory left to the arena). Only the bytes
  // added are counted. Null when memory runs out; the storage stays as it was.
  void* grow_block(void* block, std::uint64_t old_size, std::uint64_t new_size, bool persistent);
  // Who pays for the memory handed out from now on (nobody by default).
  void set_payer(WalkBudget payer) { payer_ = payer; }
  // Gives back a C-heap block of allocate(..., true); frame memory is left
  // to the arena.
  void free_block(void* block);

  // Drops one count of a persistent object; at zero it joins the release
  // queue. Every other value is left alone.
  void release(const Value& v);
  // Frees the queued objects whose count is still zero, and those they
  // release in turn.
  void drain_releases();
  // Releases what the object holds, frees its arrays and the object.
  void free_object(HeapObject* object);

  // Records a persistent object; whatever is still recorded when the heap
  // goes (objects that hold each other in a cycle) is freed then.
  void track(HeapObject* object) { live_.insert(object); }
  // Records a static object, freed with the heap.
  void add_static(HeapObject* object);

  // The end of an engine frame: every frame object is gone.
  void reset_frame();
  bool in_frame(const void* pointer) const { return arena_.owner(pointer); }

  // The bytes of a joined str, x then y, with a zero byte after them. When
  // x ends where the last join wrote, y goes right after it in that buffer;
  // otherwise both go to a new buffer with as much room again for later
  // joins. Null when memory runs out.
  char* join_in_buffer(const char* x, std::uint32_t x_length, const char* y,
                       std::uint32_t y_length);

  // The bytes of a joined str, x then y, in a kept text: x's own when x
  // ends where its text ends and room is left, else a new text with as much
  // room again for later joins. A kept str that takes these bytes holds the
  // text (hold_text). Null when memory runs out.
  char* join_kept(const StrObject* x, const char* y, std::uint32_t y_length);
  // One more kept str holds the kept text of `s`.
  void hold_text(const StrObject* s) { ++kept_text_of(s)->holders; }

  // The byte offset of code point `index` (at most the str's count) of a
  // str whose bytes are not all ASCII, through an index of every
  // kCharIndexStride-th offset made on first use and kept while the str is.
  std::uint32_t char_offset(const StrObject* s, std::uint32_t index);
  std::uint64_t frame_bytes() const { return frame_bytes_; }
  // Bytes of the kept objects, counting those released but not yet freed:
  // they go at the end of the frame.
  std::uint64_t kept_bytes() const { return kept_bytes_; }
  // What the budget has handed out: the arena's bytes and the kept bytes.
  std::uint64_t used_bytes() const { return frame_bytes_ + kept_bytes_; }
  // Bytes the budget can still hand out.
  std::uint64_t room() const {
    return used_bytes() < frame_byte_cap_ ? frame_byte_cap_ - used_bytes() : 0;
  }
  std::uint64_t frame_byte_cap() const { return frame_byte_cap_; }
  // Kept allocations refused so far: a copy that saw this grow is partial.
  std::uint64_t kept_refusals() const { return kept_refusals_; }
  void set_frame_byte_cap(std::uint64_t cap) {
    frame_byte_cap_ = cap;
    refresh_credit();
  }
  const BlockArena& frame_arena() const { return arena_; }
  std::size_t queued() const { return release_queue_.size(); }

 private:
  void* allocate_persistent(std::uint64_t size);
  [[gnu::noinline]] void* allocate_general(std::uint64_t size, bool persistent) {
    return persistent ? allocate_persistent(size) : allocate_frame_run(size, size);
  }
  // Counts bytes handed out; each whole piece passed is paid.
  void hand_out(std::uint64_t size) {
    const std::uint64_t before = handed_out_;
    handed_out_ += size;
    if ((before ^ handed_out_) >> kPaidBytesShift) pay_pieces(before);
  }
  void pay_pieces(std::uint64_t before);
  // Bytes frame allocations may take with no test but this one: within the
  // budget's room and short of the next piece to pay for. Taken again after
  // whatever spends room or pieces otherwise (kept allocations, runs, a new
  // cap); frees only leave it smaller than it could be.
  void refresh_credit() {
    const std::uint64_t piece_left =
        (((handed_out_ >> kPaidBytesShift) + 1) << kPaidBytesShift) - handed_out_;
    credit_ = std::min(room(), piece_left - 1);
  }
  void free_storage(HeapObject* object);
  // A kept str of the text is gone; the text goes with its last one, unless
  // the frame that made it still runs.
  void drop_text(KeptText* text);
  // Frees the texts made in the frame that no kept str holds.
  void free_unheld_fresh_texts();

  BlockArena arena_;
  std::vector<HeapObject*> release_queue_;
  std::vector<HeapObject*> statics_;
  std::unordered_set<HeapObject*> live_;
  char* text_end_ = nullptr;       // where the last join into the text buffer ended
  std::uint64_t text_room_ = 0;    // bytes free after it
  std::vector<KeptText*> fresh_texts_;  // kept texts made in this frame
  // Code-point indexes of frame strs (gone with the frame) and of kept ones.
  std::unordered_map<const StrObject*, std::vector<std::uint32_t>> frame_char_indexes_;
  std::unordered_map<const StrObject*, std::vector<std::uint32_t>> kept_char_indexes_;
  std::uint64_t frame_bytes_ = 0;
  std::uint64_t kept_bytes_ = 0;
  std::uint64_t kept_refusals_ = 0;
  std::uint64_t handed_out_ = 0;  // every byte ever handed out, frame and kept
  WalkBudget payer_;
  std::uint64_t frame_byte_cap_;
  std::uint64_t credit_ = 0;  // see refresh_credit
};

}  // namespace kelto_script
