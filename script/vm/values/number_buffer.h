// The bytes of a FloatBuffer or IntBuffer value: a count and a capacity,
// then `capacity` 4-byte slots (floats or ints), of which the first `count`
// are filled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

struct BufferHeader {
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
};
static_assert(sizeof(BufferHeader) == 8);

// A buffer's slots; `room` is how many it can hold and `count` how many are
// filled, both bounded by the bytes the object really has, whatever the
// header says.
struct BufferView {
  unsigned char* slots = nullptr;
  std::uint32_t count = 0;
  std::uint32_t room = 0;
};

// False when the object is too short to hold the header.
inline bool buffer_view(const EngineValueObject* buffer, BufferView* view) {
  if (!buffer || buffer->length < sizeof(BufferHeader)) return false;
  BufferHeader header;
  std::memcpy(&header, buffer->data(), sizeof header);
  const std::uint64_t held = (buffer->length - sizeof header) / 4;
  view->slots = const_cast<unsigned char*>(buffer->data()) + sizeof header;
  view->room = static_cast<std::uint32_t>(std::min<std::uint64_t>(header.capacity, held));
  view->count = std::min(header.count, view->room);
  return true;
}

}  // namespace kelto_script
