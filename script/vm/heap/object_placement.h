// How an object is placed in the heap's storage: the frame arena's bump or
// the counted C heap, its header filled and a kept object tracked. The
// object makers share it; the few made in a loop's fast path inline it.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "script/vm/heap/heap.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

// Places a T of `extra` trailing bytes in the heap's storage and fills the
// header; null when the storage cannot be had. Inline: the frame's bump is
// a few instructions, the call around it would be as many again.
template <typename T>
[[gnu::always_inline]] inline T* place(Heap& heap, std::uint64_t extra, ObjectKind kind, bool persistent) {
  if (extra > UINT64_MAX - sizeof(T)) return nullptr;
  void* storage = heap.allocate(sizeof(T) + extra, persistent);
  if (!storage) return nullptr;
  T* object = ::new (storage) T();
  object->kind = kind;
  object->flags = persistent ? kObjectPersistent : 0;
  object->refcount = persistent ? 1 : 0;
  if (persistent) heap.track(object);
  return object;
}

// An engine value of the type row with `length` zero bytes of data.
[[gnu::always_inline]] inline EngineValueObject* place_engine_value(Heap& heap, std::int32_t type,
                                                                   std::uint32_t length, bool persistent) {
  // Rounded up so that whatever follows in the arena stays aligned.
  const std::uint64_t room = (std::uint64_t{length} + 7) & ~std::uint64_t{7};
  EngineValueObject* e = place<EngineValueObject>(heap, room, ObjectKind::engine_value, persistent);
  if (!e) return nullptr;
  e->type = type;
  e->length = length;
  if (length > 0) std::memset(e->data(), 0, length);
  return e;
}

}  // namespace kelto_script
