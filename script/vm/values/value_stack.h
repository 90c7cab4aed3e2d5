// The VM's operand stack and locals: a growable array of Values with the
// vector operations the opcode handlers use, whose end the interpreter loop
// may hold in a register and hand back (end_at) before anything else looks.
// New slots are None; the loop makes room for a frame's deepest stack when
// it enters the frame, so its own pushes need no check. Whoever keeps
// pointers into it is told when growing moves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "script/vm/values/value.h"

namespace kelto_script {

class ValueStack {
 public:
  ValueStack() = default;
  ValueStack(const ValueStack&) = delete;
  ValueStack& operator=(const ValueStack&) = delete;
  ~ValueStack() { std::free(begin_); }

  Value* data() { return begin_; }
  const Value* data() const { return begin_; }
  Value* begin() { return begin_; }
  Value* end() { return end_; }
  const Value* begin() const { return begin_; }
  const Value* end() const { return end_; }
  std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
  std::size_t capacity() const { return static_cast<std::size_t>(cap_ - begin_); }
  bool empty() const { return end_ == begin_; }
  // Room left above the end.
  std::size_t room() const { return static_cast<std::size_t>(cap_ - end_); }
  // The end of the capacity: room above a slot reaches up to it.
  const Value* limit() const { return cap_; }

  Value& operator[](std::size_t i) { return begin_[i]; }
  const Value& operator[](std::size_t i) const { return begin_[i]; }
  Value& back() { return end_[-1]; }
  const Value& back() const { return end_[-1]; }

  void push_back(const Value& v) {
    if (end_ == cap_) grow(size() + 1);
    end_->tag = v.tag;
    end_->bits = v.bits;
    ++end_;
  }
  Value& emplace_back() {
    if (end_ == cap_) grow(size() + 1);
    *end_ = Value{};
    return *end_++;
  }
  void pop_back() { --end_; }
  void clear() { end_ = begin_; }

  // Growing fills the new slots with None.
  void resize(std::size_t n) {
    if (n > capacity()) grow(n);
    Value* const to = begin_ + n;
    if (to > end_) std::memset(static_cast<void*>(end_), 0, static_cast<std::size_t>(to - end_) * sizeof(Value));
    end_ = to;
  }
  void reserve(std::size_t n) {
    if (n > capacity()) grow(n);
  }
  // Makes room for n more values above the end; inlined into the loop's
  // calls whatever the loop's size.
  [[gnu::always_inline]] void reserve_room(std::size_t n) {
    if (n > room()) grow(size() + n);
  }
  void assign(const Value* first, const Value* last) {
    clear();
    const std::size_t n = static_cast<std::size_t>(last - first);
    reserve(n);
    std::memcpy(static_cast<void*>(begin_), first, n * sizeof(Value));
    end_ = begin_ + n;
  }

  // The loop's end pointer, taken back; it lies within the capacity.
  void end_at(Value* end) { end_ = end; }

  // Called after growing moved the values, with how far (in bytes).
  using Moved = void (*)(void* user, std::ptrdiff_t by);
  void on_move(Moved moved, void* user) {
    moved_ = moved;
    moved_user_ = user;
  }

 private:
  [[gnu::noinline]] void grow(std::size_t at_least) {
    std::size_t n = capacity() < 16 ? 16 : capacity() * 2;
    while (n < at_least) n *= 2;
    const std::size_t used = size();
    Value* const old = begin_;
    // A fresh block rather than realloc: whoever points into the old one
    // is told how far the values moved before it goes.
    auto* fresh = static_cast<Value*>(std::malloc(n * sizeof(Value)));
    if (!fresh) throw std::bad_alloc();  // as std::vector would: nothing can go on without it
    if (used > 0) std::memcpy(static_cast<void*>(fresh), old, used * sizeof(Value));
    // Zero room: values written field by field keep zero padding.
    std::memset(static_cast<void*>(fresh + used), 0, (n - used) * sizeof(Value));
    begin_ = fresh;
    end_ = fresh + used;
    cap_ = fresh + n;
    if (old && moved_)
      moved_(moved_user_, static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(fresh) -
                                                      reinterpret_cast<std::uintptr_t>(old)));
    std::free(old);
  }

  Value* begin_ = nullptr;
  Value* end_ = nullptr;
  Value* cap_ = nullptr;
  Moved moved_ = nullptr;
  void* moved_user_ = nullptr;
};

}  // namespace kelto_script
