// The heap objects behind `ref` values: strings, containers, functions and
// engine data. Every object starts with a HeapObject header; objects with
// inline items keep them right after their fixed fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "script/builtins/text/text_words.h"
#include "script/vm/component_row.h"
#include "script/vm/values/value.h"
#include "support/fnv1a.h"

namespace kelto_script {

enum class ObjectKind : std::uint8_t {
  str = 0,
  list = 1,
  dict = 2,  // a set when the set flag is on
  tuple = 3,
  function = 4,
  range = 5,
  iterator = 6,
  builtin = 7,
  slice = 8,
  component = 9,
  native = 10,
  method = 11,
  engine_value = 12,
  bytes = 13,
};

inline constexpr int kObjectKindCount = 14;

// Header flags.
inline constexpr std::uint8_t kObjectPersistent = 1;  // on the system heap, counted
inline constexpr std::uint8_t kObjectStatic = 2;      // a program constant, owned by the VM
inline constexpr std::uint8_t kObjectSet = 4;         // a dict object that is a set
inline constexpr std::uint8_t kObjectQueued = 8;      // waiting in the release queue
inline constexpr std::uint8_t kStrKeptText = 16;      // a str whose bytes are a KeptText's

struct alignas(8) HeapObject {
  ObjectKind kind = ObjectKind::str;
  std::uint8_t flags = 0;
  std::int32_t refcount = 0;  // references held; persistent objects only

  bool persistent() const { return (flags & kObjectPersistent) != 0; }
  bool is_static() const { return (flags & kObjectStatic) != 0; }
  bool is_set() const { return kind == ObjectKind::dict && (flags & kObjectSet) != 0; }
};
static_assert(sizeof(HeapObject) == 8);

// UTF-8 bytes, which follow the object, or for a str made by joining lie in
// a text buffer that later joins extend: the frame's (Heap::join_in_buffer)
// or, when the str joined to is kept, a kept text (Heap::join_kept). The
// bytes of a str never change, but only the newest str of a buffer is
// followed by a zero byte.
struct StrObject : HeapObject {
  std::uint32_t length = 0;  // bytes
  std::uint32_t chars = 0;   // code points
  // FNV-1a 64 of the bytes, made when first asked (most strs are never
  // hashed); 0 until then. Read it through str_hash.
  mutable std::uint64_t hash = 0;
  char* bytes = nullptr;
  char* data() { return bytes; }
  const char* data() const { return bytes; }
};

inline std::uint64_t str_hash(const StrObject* s) {
  if (s->hash == 0) s->hash = klu::fnv1a64(std::string_view(s->data(), s->length));
  return s->hash;
}

// Two strs with the same bytes. Short texts, most dict keys among them,
// are compared a word at a time rather than by a library call.
inline bool str_equal(const StrObject* x, const StrObject* y) {
  if (x == y) return true;
  return x->length == y->length && str_words::same_bytes(x->data(), y->data(), x->length);
}

struct ListObject : HeapObject {
  Value* items = nullptr;
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
};

struct DictEntry {
  Value key;
  Value value;  // None in a set
  std::uint64_t hash = 0;
  std::uint8_t state = 0;  // 1 live; 0 deleted or never used
};

// Slot values of the index: 0 empty, kDictTombstone deleted, n entry n - 1.
inline constexpr std::uint32_t kDictTombstone = 0xFFFFFFFFu;

// Entries stay in insertion order in a dense array; the slot index (a power
// of two slots, at most half full after a resize) points into it.
struct DictObject : HeapObject {
  DictEntry* entries = nullptr;
  std::uint32_t live = 0;
  std::uint32_t capacity = 0;
  std::uint32_t* slots = nullptr;
  std::uint32_t slot_count = 0;
  std::uint32_t used = 0;  // entries taken, live and deleted
};

struct TupleObject : HeapObject {
  std::uint32_t count = 0;
  Value* items() { return reinterpret_cast<Value*>(this + 1); }
  const Value* items() const { return reinterpret_cast<const Value*>(this + 1); }
};

// The defaults come first, then the captured values.
struct QuickCode;
struct FunctionObject : HeapObject {
  std::uint32_t function = 0;  // index into the program's functions
  std::uint16_t capture_count = 0;
  std::uint16_t default_count = 0;
  // The function's form for the interpreter loop, found once when made.
  const QuickCode* quick = nullptr;
  Value* defaults() { return reinterpret_cast<Value*>(this + 1); }
  const Value* defaults() const { return reinterpret_cast<const Value*>(this + 1); }
  Value* captures() { return defaults() + default_count; }
  const Value* captures() const { return defaults() + default_count; }
};

// The ints start + step * i for i below length; the length is counted once
// when the range is made (it may exceed what an int counts).
struct RangeObject : HeapObject {
  std::int64_t start = 0;
  std::int64_t stop = 0;
  std::int64_t step = 1;  // never 0
  std::uint64_t length = 0;
};

struct IteratorObject : HeapObject {
  Value iterated;
  std::uint64_t position = 0;
};

struct BuiltinObject : HeapObject {
  std::uint32_t builtin = 0;  // 0..39
};

struct SliceObject : HeapObject {
  Value start;
  Value stop;
  Value step;
};

// A view of one component of an entity.
struct ComponentObject : HeapObject {
  std::uint64_t entity = 0;
  std::uint16_t component = 0;  // index into the program's component table
  std::uint8_t flag = 0;
  std::uint32_t word = 0;
  // The carrier's row as the host gave it (Host::component_row) at the
  // VM's host epoch `row_epoch`; good only while the epoch is the same.
  ComponentRow row;
  std::uint64_t row_epoch = 0;
};

// A reference to something on the engine side: an engine names row and up
// to four handle fields, all -1 when unused.
struct NativeObject : HeapObject {
  std::uint32_t name = 0;  // program string index
  std::int32_t id = -1;    // engine names row
  std::int32_t a0 = -1;
  std::int32_t a1 = -1;
  std::int32_t a2 = -1;
  std::int32_t a3 = -1;
};

// A method bound to its receiver; the flag marks an engine method, whose id
// is an engine names row.
struct MethodObject : HeapObject {
  Value receiver;
  std::uint16_t method = 0;
  std::uint8_t flag = 0;
};

// Raw bytes of an engine type (Color, Vector3, FloatBuffer, ...).
struct EngineValueObject : HeapObject {
  std::int32_t type = -1;  // engine names row; negative is untyped
  std::uint32_t length = 0;
  unsigned char* data() { return reinterpret_cast<unsigned char*>(this + 1); }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};

struct BytesObject : HeapObject {
  std::uint32_t length = 0;
  unsigned char* data() { return reinterpret_cast<unsigned char*>(this + 1); }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};

// Inline items start right after the fixed fields, so those must keep
// Values aligned.
static_assert(sizeof(StrObject) % 8 == 0 && sizeof(TupleObject) % 8 == 0);
static_assert(sizeof(FunctionObject) % 8 == 0 && sizeof(EngineValueObject) % 8 == 0);
static_assert(sizeof(BytesObject) % 8 == 0);

// The object of `v` when it is a `ref` to an object of that kind; null
// otherwise. A set is a dict object: test is_set() on the result.
inline HeapObject* object_of_kind(const Value& v, ObjectKind kind) {
  HeapObject* o = v.object();
  return o && o->kind == kind ? o : nullptr;
}
inline StrObject* as_str_object(const Value& v) {
  return static_cast<StrObject*>(object_of_kind(v, ObjectKind::str));
}
inline ListObject* as_list_object(const Value& v) {
  return static_cast<ListObject*>(object_of_kind(v, ObjectKind::list));
}
inline DictObject* as_dict_object(const Value& v) {
  return static_cast<DictObject*>(object_of_kind(v, ObjectKind::dict));
}
inline TupleObject* as_tuple_object(const Value& v) {
  return static_cast<TupleObject*>(object_of_kind(v, ObjectKind::tuple));
}
inline FunctionObject* as_function_object(const Value& v) {
  return static_cast<FunctionObject*>(object_of_kind(v, ObjectKind::function));
}

}  // namespace kelto_script
