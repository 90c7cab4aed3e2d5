// The object makers: each object comes from the frame arena, or from the
// counted system heap when it is made persistent, with every Value None.
#include "script/vm/heap/heap_objects.h"

#include <cstring>
#include <new>

#include "script/builtins/text/str_objects.h"
#include "script/vm/heap/object_placement.h"
#include "script/vm/vm.h"

namespace kelto_script {

namespace {

// A Value of all zero bytes is None.
void clear_values(Value* values, std::uint64_t n) {
  // The few values of a small tuple or list are cleared by plain stores,
  // cheaper than a library call.
  if (n <= 8) {
    for (std::uint64_t i = 0; i < n; ++i) std::memset(static_cast<void*>(values + i), 0, sizeof(Value));
    return;
  }
  std::memset(static_cast<void*>(values), 0, n * sizeof(Value));
}

// The number of ints a range walks, without overflow for any bounds.
std::uint64_t range_length(std::int64_t start, std::int64_t stop, std::int64_t step) {
  // The sign of the step picks the direction. The step must not be 0, or the division below would
  // be by zero; new_range_object sees to that.
  const bool up = step > 0;
  if (up ? start >= stop : start <= stop) return 0;
  // Subtracting as unsigned gives the true distance even where a signed difference would overflow:
  // from the lowest int64 to the highest it is 2^64 - 1.
  const std::uint64_t span = up ? static_cast<std::uint64_t>(stop) - static_cast<std::uint64_t>(start)
                                : static_cast<std::uint64_t>(start) - static_cast<std::uint64_t>(stop);
  // Negated as unsigned, the lowest int64 gives a stride of 2^63, which no int64 could hold.
  const std::uint64_t stride = up ? static_cast<std::uint64_t>(step) : std::uint64_t{0} - static_cast<std::uint64_t>(step);
  // Rounds up without adding to span, which could wrap. The early return leaves span at least 1,
  // so span - 1 cannot wrap either. From 0 to 10 by 3: 9 / 3 + 1 = 4, for 0, 3, 6 and 9.
  return (span - 1) / stride + 1;
}

}  // namespace

StrObject* VM::new_str_object(const char* data, std::uint32_t length, bool persistent) {
  StrObject* s = new_blank_str(heap_, length, persistent);
  if (s) s->chars = copy_counting(s->data(), data, length);
  return s;
}

// Made as a persistent str so that its bytes outlive the frame, then handed to the heap, which
// frees it when the heap itself goes.
StrObject* VM::new_static_str(const char* data, std::uint32_t length) {
  StrObject* s = new_str_object(data, length, true);
  if (!s) return nullptr;
  // Assigned, not or-ed: static becomes the only flag, so persistent() is false for it although it
  // does not lie in the frame arena.
  s->flags = kObjectStatic;
  s->refcount = 0;
  heap_.add_static(s);
  return s;
}

// The digits buffer limits n to four digits, 9999 at most. When memory runs out, the table slot
// holds null and null is returned.
StrObject* VM::make_int_text(std::uint32_t n) {
  char digits[4];
  const std::uint32_t length = decimal_length(n);
  write_decimal(digits, n);
  int_texts_[n] = new_static_str(digits, length);
  return int_texts_[n];
}

BytesObject* VM::new_bytes_object(const void* data, std::uint32_t length, bool persistent) {
  BytesObject* b = place<BytesObject>(heap_, length, ObjectKind::bytes, persistent);
  if (!b) return nullptr;
  b->length = length;
  // Null data asks for `length` zero bytes; with a length of 0 neither call is made.
  if (data && length > 0) std::memcpy(b->data(), data, length);
  else if (length > 0) std::memset(b->data(), 0, length);
  return b;
}

ListObject* VM::new_list_object(std::uint32_t capacity, bool persistent) {
  ListObject* list = place<ListObject>(heap_, 0, ObjectKind::list, persistent);
  if (!list || capacity == 0) return list;
  // On failure count and capacity both stay 0, so the first list_append sees a full list and asks
  // for room for four items.
  void* items = heap_.allocate(std::uint64_t{capacity} * sizeof(Value), persistent);
  if (!items) return list;  // usable, with no room yet
  list->items = static_cast<Value*>(items);
  clear_values(list->items, capacity);
  list->capacity = capacity;
  return list;
}

TupleObject* VM::new_tuple_object(std::uint32_t count, bool persistent) {
  TupleObject* t = place<TupleObject>(heap_, std::uint64_t{count} * sizeof(Value),
                                      ObjectKind::tuple, persistent);
  if (!t) return nullptr;
  t->count = count;
  clear_values(t->items(), count);
  return t;
}

// The items are left unset, which saves clearing them: the caller must write all `count` of them
// before anything reads the tuple.
TupleObject* VM::new_tuple_to_fill(std::uint32_t count) {
  TupleObject* t = place<TupleObject>(heap_, std::uint64_t{count} * sizeof(Value), ObjectKind::tuple, false);
  if (t) t->count = count;
  return t;
}

// Skips the clearing, as the loop writes every item. The tuple is a frame object and takes no
// counts on what it refers to.
TupleObject* VM::new_tuple_of(const Value* items, std::uint32_t count) {
  TupleObject* t = place<TupleObject>(heap_, std::uint64_t{count} * sizeof(Value), ObjectKind::tuple, false);
  if (!t) return nullptr;
  t->count = count;
  Value* const to = t->items();
  for (std::uint32_t i = 0; i < count; ++i) {
    to[i].tag = items[i].tag;
    to[i].bits = items[i].bits;
  }
  return t;
}

TupleObject* VM::new_static_tuple(std::uint32_t count) {
  TupleObject* t = new_tuple_object(count, true);
  if (!t) return nullptr;
  t->flags = kObjectStatic;
  t->refcount = 0;
  heap_.add_static(t);
  return t;
}

DictObject* VM::new_dict_object(std::uint32_t capacity, bool persistent) {
  DictObject* d = place<DictObject>(heap_, 0, ObjectKind::dict, persistent);
  if (!d) return nullptr;
  // With no entries to move, this just makes the two arrays. A capacity of 0 gets 4 entries and 8
  // slots; 10 gets 10 entries and 32 slots, the first power of two that is at least 20.
  if (!dict_resize(d, capacity)) {
    if (persistent) heap_.free_object(d);
    return nullptr;
  }
  return d;
}

DictObject* VM::new_set_object(std::uint32_t capacity, bool persistent) {
  DictObject* d = new_dict_object(capacity, persistent);
  // Or-ed in, so that a persistent set keeps its persistent flag.
  if (d) d->flags |= kObjectSet;
  return d;
}

FunctionObject* VM::new_function_object(std::uint32_t function, std::uint16_t captures,
                                        std::uint16_t defaults, bool persistent) {
  const std::uint64_t n = std::uint64_t{captures} + defaults;
  FunctionObject* f = place<FunctionObject>(heap_, n * sizeof(Value), ObjectKind::function,
                                            persistent);
  if (!f) return nullptr;
  f->function = function;
  // An index past the quick table gets the shared no_quick_ entry, so the pointer is never null.
  f->quick = function < quick_count_ ? &quick_[function] : &no_quick_;
  f->capture_count = captures;
  f->default_count = defaults;
  // Defaults and captures lie back to back, so one clear covers both.
  clear_values(f->defaults(), n);
  return f;
}

RangeObject* VM::new_range_object(std::int64_t start, std::int64_t stop, std::int64_t step,
                                  bool persistent) {
  RangeObject* r = place<RangeObject>(heap_, 0, ObjectKind::range, persistent);
  if (!r) return nullptr;
  r->start = start;
  r->stop = stop;
  // A step of 0 is stored as 1 before the length is counted from it: 0 to 3 by 0 walks 3 ints.
  r->step = step == 0 ? 1 : step;
  r->length = range_length(r->start, r->stop, r->step);
  return r;
}

IteratorObject* VM::new_iterator_object(const Value& iterated, bool persistent) {
  IteratorObject* it = place<IteratorObject>(heap_, 0, ObjectKind::iterator, persistent);
  if (it) it->iterated = iterated;
  return it;
}

BuiltinObject* VM::new_builtin_object(std::uint32_t builtin, bool persistent) {
  BuiltinObject* b = place<BuiltinObject>(heap_, 0, ObjectKind::builtin, persistent);
  if (b) b->builtin = builtin;
  return b;
}

SliceObject* VM::new_slice_object(const Value& start, const Value& stop, const Value& step,
                                  bool persistent) {
  SliceObject* s = place<SliceObject>(heap_, 0, ObjectKind::slice, persistent);
  if (!s) return nullptr;
  s->start = start;
  s->stop = stop;
  s->step = step;
  return s;
}

ComponentObject* VM::new_component_object(std::uint64_t entity, std::uint16_t component,
                                          bool persistent) {
  // The host's row is not fetched here; row and row_epoch keep their initial values.
  ComponentObject* c = place<ComponentObject>(heap_, 0, ObjectKind::component, persistent);
  if (!c) return nullptr;
  c->entity = entity;
  c->component = component;
  return c;
}

NativeObject* VM::new_native_object(std::uint32_t name, bool persistent) {
  NativeObject* n = place<NativeObject>(heap_, 0, ObjectKind::native, persistent);
  if (n) n->name = name;
  return n;
}

MethodObject* VM::new_method_object(const Value& receiver, std::uint16_t method,
                                    bool persistent) {
  // The flag stays 0, so the method does not count as an engine method unless the caller sets it.
  MethodObject* m = place<MethodObject>(heap_, 0, ObjectKind::method, persistent);
  if (!m) return nullptr;
  m->receiver = receiver;
  m->method = method;
  return m;
}

EngineValueObject* VM::new_engine_value_object(std::int32_t type, std::uint32_t length,
                                               bool persistent) {
  return place_engine_value(heap_, type, length, persistent);
}

}  // namespace kelto_script
