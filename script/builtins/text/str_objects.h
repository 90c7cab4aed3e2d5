// Making str objects: code points of UTF-8 bytes counted a word at a time,
// and strs whose bytes their maker writes in place, so that a new text is
// written once, straight into its object.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "script/vm/heap/heap.h"
#include "script/vm/heap/heap_objects.h"
#include "script/builtins/int_text.h"
#include "script/builtins/text/text_words.h"
#include "script/vm/vm.h"

namespace kelto_script {

namespace str_words {

inline bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Copies 4 to 8 bytes as two halves that overlap; answers the bytes as one
// zero-padded word.
inline std::uint64_t copy_halves(char* dest, const char* src, std::size_t n) {
  std::uint32_t low;
  std::uint32_t high;
  std::memcpy(&low, src, 4);
  std::memcpy(&high, src + n - 4, 4);
  std::memcpy(dest, &low, 4);
  std::memcpy(dest + n - 4, &high, 4);
  return low | (std::uint64_t{high} >> (8 * (8 - n))) << 32;
}

}  // namespace str_words

// The bytes that are not UTF-8 continuation bytes.
inline std::uint64_t count_code_points(const char* data, std::size_t length) {
  std::uint64_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8)
    continuations += str_words::marked(str_words::continuation_marks(str_words::load(data + i)));
  for (; i < length; ++i) continuations += str_words::continuation(data[i]);
  return length - continuations;
}
inline std::uint64_t count_code_points(std::string_view text) {
  return count_code_points(text.data(), text.size());
}

// memcpy, with the short copies that most strs need done inline.
inline void copy_text(char* dest, const char* src, std::size_t n) {
  if (n > 16) {
    std::memcpy(dest, src, n);
  } else if (n >= 8) {
    const std::uint64_t head = str_words::load(src);
    const std::uint64_t tail = str_words::load(src + n - 8);
    std::memcpy(dest, &head, 8);
    std::memcpy(dest + n - 8, &tail, 8);
  } else if (n >= 4) {
    str_words::copy_halves(dest, src, n);
  } else if (n > 0) {
    dest[0] = src[0];
    dest[n / 2] = src[n / 2];
    dest[n - 1] = src[n - 1];
  }
}

// Every byte is below 0x80, so each byte is a character of its own.
inline bool is_ascii_text(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t seen = 0;
  if (n >= 8) {
    // The last word overlaps the whole ones; a byte seen twice changes nothing.
    for (std::size_t i = 0; i + 8 <= n; i += 8) seen |= str_words::load(p + i);
    seen |= str_words::load(p + n - 8);
  } else if (n >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    seen = low | high;
  } else {
    for (std::size_t i = 0; i < n; ++i) seen |= static_cast<unsigned char>(p[i]);
  }
  return (seen & str_words::kHighBits) == 0;
}

// Copies the bytes and answers their code-point count, in one pass: whole
// words, then the last bytes through one more word (or two halves of one)
// that overlaps what is done, counting only its new bytes.
inline std::uint32_t copy_counting(char* dest, const char* src, std::uint32_t length) {
  // Long texts copy faster through the library, then count while cached.
  if (length >= 256) {
    std::memcpy(dest, src, length);
    return static_cast<std::uint32_t>(count_code_points(dest, length));
  }
  using str_words::continuation_marks;
  using str_words::marked;
  std::uint32_t continuations = 0;
  if (length >= 8) {
    std::uint32_t i = 0;
    for (; i + 8 <= length; i += 8) {
      const std::uint64_t w = str_words::load(src + i);
      std::memcpy(dest + i, &w, sizeof w);
      continuations += marked(continuation_marks(w));
    }
    if (i < length) {
      // The new bytes are the word's high ones.
      const std::uint64_t w = str_words::load(src + length - 8);
      std::memcpy(dest + length - 8, &w, sizeof w);
      continuations += marked(continuation_marks(w >> (8 * (8 - (length - i)))));
    }
  } else if (length >= 4) {
    continuations = marked(continuation_marks(str_words::copy_halves(dest, src, length)));
  } else {
    for (std::uint32_t i = 0; i < length; ++i) {
      dest[i] = src[i];
      continuations += str_words::continuation(src[i]);
    }
  }
  return length - continuations;
}

// The bytes a str of `length` bytes takes: its header, the bytes and their
// closing zero byte.
inline std::uint64_t str_storage_bytes(std::uint64_t length) {
  return sizeof(StrObject) + length + 1;
}

// A str of `length` bytes with its closing zero byte placed at `storage`,
// whose bytes and code-point count the caller writes.
inline StrObject* place_blank_str(void* storage, std::uint32_t length, bool persistent) {
  // Each field written once: the bytes follow the header.
  const HeapObject header{ObjectKind::str, persistent ? kObjectPersistent : std::uint8_t{0},
                          persistent ? 1 : 0};
  char* bytes = static_cast<char*>(storage) + sizeof(StrObject);
  StrObject* s = ::new (storage) StrObject{header, length, 0, 0, bytes};
  s->data()[length] = '\0';
  return s;
}

// A str of `length` bytes with its closing zero byte, whose bytes and
// code-point count the caller writes; null when memory runs out.
inline StrObject* new_blank_str(Heap& heap, std::uint32_t length, bool persistent) {
  void* storage = heap.allocate(str_storage_bytes(length), persistent);
  if (!storage) return nullptr;
  StrObject* s = place_blank_str(storage, length, persistent);
  if (persistent) heap.track(s);
  return s;
}

// The join of new_joined_str of at least kBufferedJoinBytes, through a text
// buffer, so that a str built up by `s += piece` costs time and memory
// linear in its length: the frame's, or a kept text when x is kept (or made
// from one), so that a str kept in a global and grown in place is kept again
// without copying its bytes. Out of line: most joins are short.
[[gnu::noinline]] inline StrObject* new_buffered_join(Heap& heap, const StrObject* x,
                                                      const StrObject* y, std::uint32_t length) {
  void* storage = heap.allocate(sizeof(StrObject), false);
  if (!storage) return nullptr;
  const bool kept = x->persistent() || (x->flags & kStrKeptText) != 0;
  char* text = kept ? heap.join_kept(x, y->data(), y->length)
                    : heap.join_in_buffer(x->data(), x->length, y->data(), y->length);
  if (!text) return nullptr;
  StrObject* s = ::new (storage) StrObject();
  s->flags = kept ? kStrKeptText : 0;
  s->bytes = text;
  s->length = length;
  s->chars = x->chars + y->chars;
  return s;
}

// A str of x's text followed by y's: x or y itself when the other is
// empty, else a new frame str; null when it would pass a str's 32-bit
// length or memory runs out.
inline StrObject* new_joined_str(Heap& heap, const StrObject* x, const StrObject* y) {
  // Joined to an empty str, a str is itself, as in Python: no str changes.
  if (x->length == 0) return const_cast<StrObject*>(y);
  if (y->length == 0) return const_cast<StrObject*>(x);
  const std::uint64_t length = std::uint64_t{x->length} + y->length;
  if (length >= kBufferedJoinBytes) {
    if (length > UINT32_MAX) return nullptr;
    return new_buffered_join(heap, x, y, static_cast<std::uint32_t>(length));
  }
  StrObject* s = new_blank_str(heap, static_cast<std::uint32_t>(length), false);
  if (!s) return nullptr;
  copy_text(s->data(), x->data(), x->length);
  // Most short joins add one character, often one byte (`word += ch`).
  if (y->length == 1) s->data()[x->length] = y->data()[0];
  else copy_text(s->data() + x->length, y->data(), y->length);
  s->chars = x->chars + y->chars;
  return s;
}

// The kept copy of a str whose bytes are a kept text: a kept str that holds
// the same text. Null when memory runs out.
inline StrObject* new_kept_str_sharing(Heap& heap, const StrObject* s) {
  void* storage = heap.allocate(sizeof(StrObject), true);
  if (!storage) return nullptr;
  StrObject* kept = ::new (storage) StrObject();
  kept->flags = kObjectPersistent | kStrKeptText;
  kept->refcount = 1;
  kept->length = s->length;
  kept->chars = s->chars;
  kept->hash = s->hash;
  kept->bytes = const_cast<char*>(s->data());
  heap.hold_text(s);
  heap.track(kept);
  return kept;
}

// A new frame str of `length` bytes that write(char* dest) fills, answering
// their code-point count; MemoryError when it cannot be had.
template <typename Write>
bool make_written_str(VM& vm, std::size_t length, Write write, Value* out,
                      VM::Failure* failure) {
  StrObject* s = length <= UINT32_MAX
                     ? new_blank_str(vm.heap(), static_cast<std::uint32_t>(length), false)
                     : nullptr;
  if (!s) {
    vm.fail(failure, kFailMemory, kFrameBudgetExhausted);
    return false;
  }
  s->chars = write(s->data());
  *out = Value::from_object(s);
  return true;
}

// A new frame str of the bytes, which are known to hold `chars` code points.
inline bool make_counted_str(VM& vm, std::string_view text, std::uint32_t chars, Value* out,
                             VM::Failure* failure) {
  return make_written_str(
      vm, text.size(),
      [&](char* dest) {
        copy_text(dest, text.data(), text.size());
        return chars;
      },
      out, failure);
}

// A new frame str of an int's decimal text.
inline bool make_int_str(VM& vm, std::int64_t n, Value* out, VM::Failure* failure) {
  const std::uint32_t length = decimal_length(n);
  return make_written_str(
      vm, length,
      [&](char* dest) {
        write_decimal(dest, n);
        return length;
      },
      out, failure);
}

// The code points of a piece of `whole`'s text: when `whole` has no
// continuation byte neither has the piece, which then needs no count.
inline std::uint32_t piece_chars(const StrObject* whole, std::string_view piece) {
  return static_cast<std::uint32_t>(whole->chars == whole->length ? piece.size()
                                                                  : count_code_points(piece));
}

// A new frame str of a piece of `whole`'s text.
inline bool make_piece_str(VM& vm, const StrObject* whole, std::string_view piece, Value* out,
                           VM::Failure* failure) {
  return make_counted_str(vm, piece, piece_chars(whole, piece), out, failure);
}

// The frame bytes of strs of `count` pieces of a text, piece(i) giving
// each, made together in one run: `bytes` as their own allocations would
// count them, `padded` with each but the last rounded up to 8, as the arena
// would lay them out.
struct PieceRun {
  std::uint64_t bytes = 0;
  std::uint64_t padded = 0;
};

inline std::uint64_t rounded_to_words(std::uint64_t size) { return (size + 7) & ~std::uint64_t{7}; }

template <typename Piece>
PieceRun measure_piece_run(std::size_t count, Piece piece) {
  PieceRun run;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t size = str_storage_bytes(piece(i).size());
    run.bytes += size;
    run.padded += i + 1 < count ? rounded_to_words(size) : size;
  }
  return run;
}

// Makes the strs of a measured run at `at`, pieces of `whole`'s text, into
// out[0 .. count).
template <typename Piece>
void fill_piece_run(char* at, const StrObject* whole, std::size_t count, Piece piece, Value* out) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view text = piece(i);
    StrObject* s = place_blank_str(at, static_cast<std::uint32_t>(text.size()), false);
    copy_text(s->data(), text.data(), text.size());
    s->chars = piece_chars(whole, text);
    out[i] = Value::from_object(s);
    at += rounded_to_words(str_storage_bytes(text.size()));
  }
}

}  // namespace kelto_script
