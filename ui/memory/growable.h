// A growable array of plain records on an Allocator: capacity starts at a
// given size (8 unless stated) and doubles until the new count fits, as every
// string and array of the UI core does. Not copyable; release frees it.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ui/memory/ui_memory.h"

namespace klu {

template <class T>
struct Growable {
  static_assert(std::is_trivially_copyable_v<T>);

  T* data = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  const Allocator* allocator = nullptr;

  Growable() = default;
  Growable(const Growable&) = delete;
  Growable& operator=(const Growable&) = delete;
  ~Growable() { release(); }

  void reserve(uint64_t needed, uint32_t initial = 8) {
    if (needed <= capacity) return;
    uint32_t c = grownCapacity(capacity, needed, initial);
    data = static_cast<T*>(regrowBlock(allocator, data, capacity, count, c, sizeof(T), alignof(T)));
    capacity = c;
  }
  T& push(const T& item) {
    reserve(uint64_t{count} + 1);
    data[count] = item;
    return data[count++];
  }
  void append(const T* items, uint32_t n) {
    if (n == 0) return;
    reserve(uint64_t{count} + n);
    std::memcpy(data + count, items, sizeof(T) * n);
    count += n;
  }
  void clear() { count = 0; }
  void release() {
    giveMemory(allocator, data, sizeof(T) * capacity);
    data = nullptr;
    count = capacity = 0;
  }
  T& operator[](uint32_t i) { return data[i]; }
  const T& operator[](uint32_t i) const { return data[i]; }
  T* begin() { return data; }
  T* end() { return data + count; }
  const T* begin() const { return data; }
  const T* end() const { return data + count; }
};

// A text buffer: its count includes the terminating zero, so an empty text
// has count 1 once set.
struct TextBuffer : Growable<char> {
  void set(const char* text) {
    clear();
    appendText(text);
  }
  void appendText(const char* text) {
    if (count > 0) --count;  // drop the old terminator
    uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    reserve(uint64_t{count} + n + 1);
    if (n) std::memcpy(data + count, text, n);
    count += n;
    data[count++] = '\0';
  }
  const char* c_str() const { return count ? data : ""; }
};

}  // namespace klu
