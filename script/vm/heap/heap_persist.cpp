// Deep copies of frame values to the counted system heap, made whenever a
// value is stored into a place that outlives the frame. The copy walks the
// value on an explicit stack, so any depth memory allows is kept whole, and
// makes one copy per object, so sharing and cycles are kept as they were.
#include <cstring>
#include <vector>

#include "script/builtins/text/str_objects.h"
#include "script/vm/vm.h"

namespace kelto_script {

namespace {

// A container whose persistent copy is being filled: the next part of the
// source to copy, and for a dict the copied value waiting for its key.
struct CopyFrame {
  const HeapObject* source;
  HeapObject* copy;
  std::uint32_t next = 0;
  bool value_copied = false;
  Value value;
};

// The copy made of each source object during one walk, found by the
// object's address: open addressing over a power-of-two table kept at most
// half full, which costs a walk far less than a node per object.
class CopyMemo {
 public:
  HeapObject* find(const HeapObject* source) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = slot_of(source);; i = (i + 1) & mask_) {
      if (slots_[i].source == source) return slots_[i].copy;
      if (!slots_[i].source) return nullptr;
    }
  }
  void add(const HeapObject* source, HeapObject* copy) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t i = slot_of(source);
    while (slots_[i].source) i = (i + 1) & mask_;
    slots_[i] = Slot{source, copy};
    ++count_;
  }

 private:
  struct Slot {
    const HeapObject* source = nullptr;
    HeapObject* copy = nullptr;
  };
  std::size_t slot_of(const HeapObject* source) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(source));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 64 : 2 * old.size();
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    shift_ = 64;
    for (std::size_t n = size; n > 1; n >>= 1) --shift_;
    count_ = 0;
    for (const Slot& s : old)
      if (s.source) add(s.source, s.copy);
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
  std::size_t count_ = 0;
};

bool is_walked(ObjectKind kind) {
  return kind == ObjectKind::list || kind == ObjectKind::dict || kind == ObjectKind::tuple ||
         kind == ObjectKind::function || kind == ObjectKind::slice;
}

// The next part of the source to copy; false when the copy is complete.
bool next_part(CopyFrame& f, Value* part) {
  switch (f.source->kind) {
    case ObjectKind::list: {
      const auto* list = static_cast<const ListObject*>(f.source);
      if (f.next == list->count) return false;
      *part = list->items[f.next];
      return true;
    }
    case ObjectKind::tuple: {
      const auto* t = static_cast<const TupleObject*>(f.source);
      if (f.next == t->count) return false;
      *part = t->items()[f.next];
      return true;
    }
    case ObjectKind::dict: {
      // The value, then the key, of each live entry in order.
      const auto* d = static_cast<const DictObject*>(f.source);
      while (f.next < d->used && d->entries[f.next].state != 1) ++f.next;
      if (f.next == d->used) return false;
      *part = f.value_copied ? d->entries[f.next].key : d->entries[f.next].value;
      return true;
    }
    case ObjectKind::function: {
      const auto* fn = static_cast<const FunctionObject*>(f.source);
      if (f.next == std::uint32_t{fn->default_count} + fn->capture_count) return false;
      *part = fn->defaults()[f.next];
      return true;
    }
    default: {
      // A slice: step, stop, then start.
      const auto* s = static_cast<const SliceObject*>(f.source);
      if (f.next == 3) return false;
      *part = f.next == 0 ? s->step : f.next == 1 ? s->stop : s->start;
      return true;
    }
  }
}

// Puts the copy of the frame's current part in its place.
void place_part(VM& vm, CopyFrame& f, const Value& copied) {
  switch (f.source->kind) {
    case ObjectKind::list: {
      auto* list = static_cast<ListObject*>(f.copy);
      if (!vm.list_append(list, copied)) vm.release(copied);
      break;
    }
    case ObjectKind::tuple: static_cast<TupleObject*>(f.copy)->items()[f.next] = copied; break;
    case ObjectKind::dict:
      if (!f.value_copied) {
        f.value = copied;
        f.value_copied = true;
        return;
      }
      if (!vm.dict_set(static_cast<DictObject*>(f.copy), copied, f.value)) {
        vm.release(copied);
        vm.release(f.value);
      }
      f.value_copied = false;
      f.value = Value{};
      break;
    case ObjectKind::function: static_cast<FunctionObject*>(f.copy)->defaults()[f.next] = copied; break;
    default: {
      auto* s = static_cast<SliceObject*>(f.copy);
      (f.next == 0 ? s->step : f.next == 1 ? s->stop : s->start) = copied;
      break;
    }
  }
  ++f.next;
}

}  // namespace

Value VM::persist(const Value& v) {
  keep_refusal_ = WalkEnd::done;
  Value kept;
  const WalkEnd end = persist_walk(v, &kept);
  if (end == WalkEnd::done) return kept;
  keep_refusal_ = end;
  return Value{};
}

bool VM::persist_whole(const Value& v, Value* kept) {
  const std::uint64_t refusals = heap_.kept_refusals();
  *kept = persist(v);
  if (kept_whole() && heap_.kept_refusals() == refusals) return true;
  // The refusal stays noted, so the store's failure says why.
  release(*kept);
  *kept = Value{};
  return false;
}

bool VM::keep_refused(Failure* failure) {
  const WalkEnd end = keep_refusal_;
  keep_refusal_ = WalkEnd::done;
  switch (end) {
    // A copy keeps the cycles it meets, so only the budget stops one.
    case WalkEnd::done:
    case WalkEnd::contains_itself: return false;
    case WalkEnd::budget_spent: fail_budget(failure); return true;
  }
  return false;
}

Value VM::keep_leaf(const Value& v) {
  HeapObject* o = v.object();
  if (!o || o->is_static()) return v;
  if (o->persistent()) {
    ++o->refcount;
    return v;
  }
  if (o->kind == ObjectKind::builtin || !heap_.in_frame(o)) return v;
  HeapObject* copy = copy_persistent(o);
  return copy ? Value::from_object(copy) : Value{};
}

WalkEnd VM::persist_walk(const Value& v, Value* out) {
  // Most stores keep a number or a str: no walk to set up.
  if (!v.object() || !is_walked(v.object()->kind)) {
    *out = keep_leaf(v);
    return WalkEnd::done;
  }
  std::vector<CopyFrame> stack;
  // One copy per frame object, by identity, remembered before its parts are
  // copied: a part seen again (shared, or the container it is inside) is
  // that copy, so the kept value keeps the source's sharing and its cycles,
  // and the walk costs one visit per object, not per path.
  CopyMemo copies;
  const WalkBudget budget = walk_budget();
  WalkEnd end = WalkEnd::done;
  Value part = v;
  for (;;) {
    // The copy of `part`, or a new open copy for the walk to fill.
    Value copied = part;
    bool opened = false;
    HeapObject* o = part.object();
    const bool in_frame = o && !o->is_static() && !o->persistent() &&
                          o->kind != ObjectKind::builtin && heap_.in_frame(o);
    if (!in_frame) {
      copied = keep_leaf(part);
    } else if (HeapObject* seen = copies.find(o)) {
      ++seen->refcount;
      copied = Value::from_object(seen);
    } else if (!is_walked(o->kind)) {
      copied = keep_leaf(part);
      if (HeapObject* copy = copied.object()) copies.add(o, copy);
    } else if (!budget.spend(1)) {
      end = WalkEnd::budget_spent;
      break;
    } else if (HeapObject* copy = copy_persistent(o)) {
      copies.add(o, copy);
      stack.push_back(CopyFrame{o, copy, 0, false, Value{}});
      opened = true;
    } else {
      copied = Value{};
    }
    if (!opened) {
      if (stack.empty()) {
        *out = copied;
        return WalkEnd::done;
      }
      place_part(*this, stack.back(), copied);
    }
    // Finished copies go into the copies that hold them.
    while (!next_part(stack.back(), &part)) {
      copied = Value::from_object(stack.back().copy);
      stack.pop_back();
      if (stack.empty()) {
        *out = copied;
        return WalkEnd::done;
      }
      place_part(*this, stack.back(), copied);
    }
  }
  // The copies begun so far are given up; those already placed go with them.
  for (const CopyFrame& f : stack) {
    release(Value::from_object(f.copy));
    if (f.value_copied) release(f.value);
  }
  return end;
}

// A persistent object with the source's own fields; lists, dicts, tuples,
// functions and slices come empty (their parts are the walk's to copy).
HeapObject* VM::copy_persistent(const HeapObject* o) {
  switch (o->kind) {
    case ObjectKind::str: {
      const auto* s = static_cast<const StrObject*>(o);
      // The bytes of a kept text never change: the kept copy shares them.
      if ((s->flags & kStrKeptText) != 0) return new_kept_str_sharing(heap_, s);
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
    case ObjectKind::list:
      return new_list_object(static_cast<const ListObject*>(o)->count, true);
    case ObjectKind::dict: {
      const auto* d = static_cast<const DictObject*>(o);
      return d->is_set() ? new_set_object(d->live + 1, true) : new_dict_object(d->live + 1, true);
    }
    case ObjectKind::tuple: return new_tuple_object(static_cast<const TupleObject*>(o)->count, true);
    case ObjectKind::function: {
      const auto* f = static_cast<const FunctionObject*>(o);
      return new_function_object(f->function, f->capture_count, f->default_count, true);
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
    case ObjectKind::slice: return new_slice_object(Value{}, Value{}, Value{}, true);
    case ObjectKind::builtin:
    case ObjectKind::iterator:
    case ObjectKind::method:
      return nullptr;
  }
  return nullptr;
}

}  // namespace kelto_script
