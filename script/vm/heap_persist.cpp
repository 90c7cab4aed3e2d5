// Deep copies of frame values to the counted system heap, made whenever a
// value is stored into a place that outlives the frame.
#include <cstring>

#include "script/vm/vm.h"

namespace kelto_script {

// Gives a frame value a counted copy by recursion: persist_within decides whether a value is
// returned as it is, shared by raising its count or copied, and copy_persistent copies an object,
// calling persist_within again for its parts. The nested calls share two fields of heap_:
// persist_depth, which bounds the recursion, and persist_memo, which maps frame functions to their
// copies. The outermost persist empties the memo before and after. Where a part can't be copied,
// None takes its place and the walk goes on, so persist_whole compares the heap's refusal count to
// tell whether storage was refused on the way.
Value VM::persist(const Value& v) {
  const bool outermost = heap_.persist_depth == 0;
  if (outermost) heap_.persist_memo.clear();
  const Value kept = persist_within(v);
  // The memo is keyed by frame address; an entry left behind could match a different object placed
  // there later.
  if (outermost) heap_.persist_memo.clear();
  return kept;
}

bool VM::persist_whole(const Value& v, Value* kept) {
  const std::uint64_t refusals = heap_.kept_refusals();
  *kept = persist(v);
  if (heap_.kept_refusals() == refusals) return true;
  release(*kept);
  *kept = Value{};
  return false;
}

// The result carries one reference for the caller to store or release, when it is a persistent
// object. Only functions enter the memo, so a list reached by two paths is copied twice.
Value VM::persist_within(const Value& v) {
  HeapObject* o = v.object();
  if (!o || o->is_static()) return v;
  if (o->persistent()) {
    ++o->refcount;
    return v;
  }
  if (!heap_.in_frame(o)) return v;
  for (const auto& [frame, copy] : heap_.persist_memo) {
    if (frame == o) {
      ++copy->refcount;
      return Value::from_object(copy);
    }
  }
  // A value nested past the bound is not copied: its place holds None.
  if (heap_.persist_depth >= kMaxValueNesting) return Value{};
  // The outermost object is checked at depth 0 and its parts at depth 1, so a list that holds
  // itself ends in None once the depth reaches kMaxValueNesting.
  ++heap_.persist_depth;
  HeapObject* copy = copy_persistent(o);
  --heap_.persist_depth;
  // copy_persistent answers null for a builtin too, so this test must come before null is turned
  // into None.
  if (o->kind == ObjectKind::builtin) return v;
  return copy ? Value::from_object(copy) : Value{};
}

HeapObject* VM::copy_persistent(const HeapObject* o) {
  switch (o->kind) {
    case ObjectKind::str: {
      const auto* s = static_cast<const StrObject*>(o);
      return new_str_object(s->data(), s->length, true);
    }
    case ObjectKind::bytes: {
      const auto* b = static_cast<const BytesObject*>(o);
      return new_bytes_object(b->data(), b->length, true);
    }
    case ObjectKind::engine_value: {
      const auto* e = static_cast<const EngineValueObject*>(o);
      EngineValueObject* c = new_engine_value_object(e->type, e->length, true);
      if (c && e->length > 0) std::memcpy(c->data(), e->data(), e->length);
      return c;
    }
    case ObjectKind::list: {
      const auto* list = static_cast<const ListObject*>(o);
      ListObject* c = new_list_object(list->count, true);
      if (!c) return nullptr;
      for (std::uint32_t i = 0; i < list->count; ++i) {
        const Value item = persist_within(list->items[i]);
        // A stored item's reference passes to the list; after a refused append it is still held
        // here.
        if (!list_append(c, item)) release(item);
      }
      return c;
    }
    case ObjectKind::dict: {
      const auto* d = static_cast<const DictObject*>(o);
      DictObject* c = d->is_set() ? new_set_object(d->live + 1, true)
                                  : new_dict_object(d->live + 1, true);
      if (!c) return nullptr;
      for (std::uint32_t i = 0; i < d->used; ++i) {
        const DictEntry& e = d->entries[i];
        // The used range can include entries that are not live, so it may be longer than live.
        if (e.state != 1) continue;
        const Value value = persist_within(e.value);
        const Value key = persist_within(e.key);
        if (!dict_set(c, key, value)) {
          release(key);
          release(value);
        }
      }
      return c;
    }
    case ObjectKind::tuple: {
      const auto* t = static_cast<const TupleObject*>(o);
      TupleObject* c = new_tuple_object(t->count, true);
      if (!c) return nullptr;
      for (std::uint32_t i = 0; i < t->count; ++i) c->items()[i] = persist_within(t->items()[i]);
      return c;
    }
    case ObjectKind::function: {
      const auto* f = static_cast<const FunctionObject*>(o);
      FunctionObject* c =
          new_function_object(f->function, f->capture_count, f->default_count, true);
      if (!c) return nullptr;
      // Recorded before the captures, so a function that captures itself
      // captures its copy.
      heap_.persist_memo.emplace_back(o, c);
      // Defaults and captures lie in one array: with 2 defaults and 3 captures, n is 5 and the
      // loop fills slots 0 to 4.
      const std::uint32_t n = std::uint32_t{f->default_count} + f->capture_count;
      for (std::uint32_t i = 0; i < n; ++i) c->defaults()[i] = persist_within(f->defaults()[i]);
      return c;
    }
    case ObjectKind::range: {
      const auto* r = static_cast<const RangeObject*>(o);
      return new_range_object(r->start, r->stop, r->step, true);
    }
    case ObjectKind::component: {
      const auto* k = static_cast<const ComponentObject*>(o);
      ComponentObject* c = new_component_object(k->entity, k->component, true);
      if (c) {
        c->flag = k->flag;
        c->word = k->word;
      }
      return c;
    }
    case ObjectKind::native: {
      const auto* n = static_cast<const NativeObject*>(o);
      NativeObject* c = new_native_object(n->name, true);
      if (c) {
        c->id = n->id;
        c->a0 = n->a0;
        c->a1 = n->a1;
        c->a2 = n->a2;
        c->a3 = n->a3;
      }
      return c;
    }
    case ObjectKind::slice: {
      // The parts are copied before the slice exists, so if making it fails all three references
      // must be dropped here.
      const auto* s = static_cast<const SliceObject*>(o);
      const Value step = persist_within(s->step);
      const Value stop = persist_within(s->stop);
      const Value start = persist_within(s->start);
      SliceObject* c = new_slice_object(start, stop, step, true);
      if (!c) {
        release(start);
        release(stop);
        release(step);
      }
      return c;
    }
    case ObjectKind::builtin:
    case ObjectKind::iterator:
    case ObjectKind::method:
      return nullptr;
  }
  return nullptr;
}

}  // namespace kelto_script
