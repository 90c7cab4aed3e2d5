// The quick loop's operand rules: the cases of each operator, test, store
// and iterator step that the loop takes itself, by operand form, with the
// reads of floats in entity and view rows; included by the loop alone.
#pragma once

#include <algorithm>
#include <cstring>

#include "script/builtins/builtin_ids.h"
#include "script/builtins/methods/methods.h"
#include "script/builtins/methods/methods_names.h"
#include "script/builtins/text/str_objects.h"
#include "script/vm/call_binding.h"
#include "script/vm/host.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"
#include "script/vm/vm_fast_paths.h"

namespace kelto_script {

namespace {

// Containers a membership test of the quick loop enters before it leaves
// the rest to the handler, in the steps the walk pays for them.
constexpr std::uint64_t kQuickWalkSteps = 4096 * kStepsPerContainerEntered;

// dict_item's lookup past the key's first slot: out of line again, so that
// the first slot's hits keep dict_item small.
[[gnu::noinline]] bool dict_lookup(const VM& vm, const DictObject* dict, const Value& key, Value* out) {
  fast::KeyPlace place;
  switch (fast::find_key(dict, key, &place)) {
    case fast::KeyFound::yes:
      if (out) fast::copy_fields(*out, place.entry->value);
      return true;
    case fast::KeyFound::no: return false;
    case fast::KeyFound::general: break;
  }
  return vm.dict_get(dict, key, out);
}

// dict[key] into *out (when out is set), false when the key is not there.
// Out of line: the loop holds one call per subscript form, not the lookup
// itself.
[[gnu::noinline]] bool dict_item(const VM& vm, const DictObject* dict, const Value& key, Value* out) {
  if (const DictEntry* e = fast::first_entry(dict, key)) {
    if (out) fast::copy_fields(*out, e->value);
    return true;
  }
  return dict_lookup(vm, dict, key, out);
}

// A key tuple, (x, y), made only to be looked up in the dict below it on
// the stack: placed on the C stack, never in the heap. True, with the value
// in *out, when the dict holds the key; false leaves the tuple to be made
// and the subscript to run as written (and to report a missing key).
[[gnu::noinline]] bool look_up_built_key(const VM& vm, const Value& container, const Value* items,
                                         std::uint32_t count, Value* out) {
  const DictObject* dict = as_dict_object(container);
  if (!dict || dict->is_set() || count > kIntTupleKeyItems) return false;
  alignas(TupleObject) unsigned char room[sizeof(TupleObject) + kIntTupleKeyItems * sizeof(Value)];
  auto* tuple = ::new (room) TupleObject();
  tuple->kind = ObjectKind::tuple;
  tuple->count = count;
  for (std::uint32_t i = 0; i < count; ++i) fast::copy_fields(tuple->items()[i], items[i]);
  return dict_item(vm, dict, Value::from_object(tuple), out);
}

// The component view by index whose field an attribute names, with the
// field; null for any other object or a name that is no field of it.
KELTO_FAST ComponentObject* field_view(VM& vm, const Value& object, std::uint32_t name, int* field) {
  auto* view = static_cast<ComponentObject*>(object_of_kind(object, ObjectKind::component));
  if (!view || view->flag != 0 || !vm.has_host()) return nullptr;
  *field = vm.view_field(*view, name);
  return *field >= 0 ? view : nullptr;
}

// The float of an entity's or a component's row at `at`.
KELTO_LEAF float float_at(const std::uint8_t* at) {
  float f;
  std::memcpy(&f, at, sizeof f);
  return f;
}

// Where a float attribute of an entity or a float field of a component
// view lies in its row, as the loop's reads find it, with the entity's
// attribute slot (-1 for a view's field); null where they go another way.
KELTO_FAST std::uint8_t* float_in_row(VM& vm, const Value& object, std::uint32_t name, int* slot) {
  if (object.tag == ValueTag::entity) {
    *slot = vm.attribute_slot(name);
    return *slot < 0 ? nullptr : vm.attribute_float(object.entity_handle(), *slot);
  }
  *slot = -1;
  // A view's row is empty without a host, so its float fields need no
  // test of one.
  auto* view = static_cast<ComponentObject*>(object_of_kind(object, ObjectKind::component));
  if (!view || view->flag != 0) return nullptr;
  const int field = vm.view_field(*view, name);
  return field >= 0 ? vm.view_float_field(*view, field) : nullptr;
}

// A float of an entity's or a component's row, widened into out as the
// host reads it.
KELTO_FAST void widen_float_at(const std::uint8_t* at, Value* out) { Value::store_float32(out, float_at(at)); }

// The float of an entity's or a component's row at `at` into *f; false
// where there is none.
KELTO_FAST bool float_from(const std::uint8_t* at, float* f) {
  if (!at) return false;
  *f = float_at(at);
  return true;
}

// A number narrowed into such a float as the host narrows it; false, with
// nothing written, for a value that is no number.
KELTO_FAST bool narrow_number_at(std::uint8_t* at, const Value& v) {
  double d;
  if (!fast::number_as_double(v, &d)) return false;
  const float f = narrow_to_float32(d);
  std::memcpy(at, &f, sizeof f);
  return true;
}

// Where a call made inside a walk, short of an instruction's start, goes
// on when it returns: the walk, from where the bytecode stands.
constexpr QuickInstr kWalkOn{QuickOp::walk_on};

// p a number of bytes on: a call adds its callee's sizes to stack
// addresses as they are kept, in bytes.
KELTO_LEAF Value* bytes_on(Value* p, std::ptrdiff_t bytes) {
  return reinterpret_cast<Value*>(reinterpret_cast<char*>(p) + bytes);
}

// Two floats that 32-bit floats hold exactly are the Vector2 (x, y) makes,
// written to out; any other pair is a tuple.
KELTO_FAST bool vector_pair(const Value& x, const Value& y, Value* out) {
  if (x.tag != ValueTag::floating || y.tag != ValueTag::floating) return false;
  const float fx = narrow_to_float32(x.as_float());
  const float fy = narrow_to_float32(y.as_float());
  if (static_cast<double>(fx) != x.as_float() || static_cast<double>(fy) != y.as_float()) return false;
  fast::copy_fields(*out, Value::from_vector2(fx, fy));
  return true;
}

// The pair at x, x + 1 made in x's place; false when memory runs out.
KELTO_FAST bool make_pair(VM& vm, Value* x) {
  if (vector_pair(x[0], x[1], x)) return true;
  TupleObject* tuple = vm.new_tuple_of(x, 2);
  if (!tuple) return false;
  fast::set_fields(*x, ValueTag::ref, reinterpret_cast<std::uintptr_t>(tuple));
  return true;
}

// What making the pair (x, y) costs, paid without making it (a Vector2
// nothing, a tuple its bytes); false when making it has more to do.
KELTO_FAST bool pay_pair(Heap& heap, const Value& x, const Value& y) {
  Value v;
  return vector_pair(x, y, &v) || heap.pay_frame(sizeof(TupleObject) + 2 * sizeof(Value));
}

enum class Step { item, end, general };

// One step of the iterator on top of the stack over a range, a list, a
// tuple, a dict's keys or a str's ASCII chars: the item is written (and the
// iterator moved) only when there is one; anything else is the handler's.
KELTO_FAST Step step_iterator(const VM& vm, const Value& top, Value* item) {
  auto* iterator = static_cast<IteratorObject*>(object_of_kind(top, ObjectKind::iterator));
  const HeapObject* walked = iterator ? iterator->iterated.object() : nullptr;
  if (!walked) return Step::general;
  bool more = false;
  if (walked->kind == ObjectKind::range) {
    more = fast::range_step(static_cast<const RangeObject*>(walked), iterator->position, item);
  } else if (walked->kind == ObjectKind::list) {
    const auto* list = static_cast<const ListObject*>(walked);
    more = fast::items_step(list->items, list->count, iterator->position, item);
  } else if (walked->kind == ObjectKind::tuple) {
    const auto* tuple = static_cast<const TupleObject*>(walked);
    more = fast::items_step(tuple->items(), tuple->count, iterator->position, item);
  } else if (walked->kind == ObjectKind::dict) {
    more = fast::keys_step(static_cast<const DictObject*>(walked), iterator->position, item);
  } else if (walked->kind == ObjectKind::str) {
    // An ASCII char is one of the VM's own strs; any other is the handler's.
    const auto* text = static_cast<const StrObject*>(walked);
    more = iterator->position < text->length;
    if (more) {
      const auto c = static_cast<unsigned char>(text->data()[iterator->position]);
      if (c >= 0x80 || !vm.ascii_char(c).is_ref()) return Step::general;
      fast::copy_fields(*item, vm.ascii_char(c));
      ++iterator->position;
    }
  } else {
    return Step::general;
  }
  return more ? Step::item : Step::end;
}

enum class Stored { yes, general, out_of_memory };

// dict[key] = v past the first slot: an int or str key found or new to a
// frame dict with room, else the dict's own store. Out of line, as
// dict_item is, so the list stores beside it keep their registers.
[[gnu::noinline]] Stored store_in_dict(VM& vm, DictObject* dict, const Value& key, const Value& v) {
  fast::KeyPlace place;
  switch (fast::find_key(dict, key, &place)) {
    case fast::KeyFound::yes:
      if (fast::store_over(dict, &place.entry->value, v)) return Stored::yes;
      break;
    case fast::KeyFound::no:
      if (fast::insert_new(dict, place, key, v)) return Stored::yes;
      break;
    case fast::KeyFound::general: break;
  }
  return vm.dict_store(dict, key, v) ? Stored::yes : Stored::out_of_memory;
}

// container[key] = v: a list item or a dict entry in place, then any key of
// a dict.
KELTO_FAST Stored store_into(VM& vm, const Value& container, const Value& key, const Value& v) {
  if (fast::store_item(container, key, v)) return Stored::yes;
  DictObject* dict = as_dict_object(container);
  if (!dict || dict->is_set()) return Stored::general;
  return store_in_dict(vm, dict, key, v);
}

// Two strs joined; a str that cannot be made is the handler's to report.
// Out of line and cold, so the number forms of + keep their registers.
[[gnu::noinline, gnu::cold]] bool join_strs(VM& vm, const Value& a, const Value& b, Value* out) {
  const StrObject* x = nullptr;
  const StrObject* y = nullptr;
  if (!fast::both_str(a, b, &x, &y)) return false;
  StrObject* joined = new_joined_str(vm.heap(), x, y);
  if (!joined) return false;
  fast::set_fields(*out, ValueTag::ref, reinterpret_cast<std::uintptr_t>(joined));
  return true;
}

// The value-making operators of the fused forms: int and float arithmetic,
// and subscripts of lists, tuples and dicts.
template <Opcode kOp>
KELTO_FAST bool operate(VM& vm, const Value& a, const Value& b, Value* out) {
  if constexpr (kOp == Opcode::load_index) {
    if (b.tag == ValueTag::integer && fast::item_at(a, b.as_int(), out)) return true;
    // A slice is refused by the handler even where it was stored as a key.
    const DictObject* dict = as_dict_object(a);
    return dict && !dict->is_set() && !object_of_kind(b, ObjectKind::slice) && dict_item(vm, dict, b, out);
  } else if constexpr (kOp == Opcode::add) {
    if (fast::arith<kOp>(a, b, out)) return true;
    return join_strs(vm, a, b, out);
  } else {
    return fast::arith<kOp>(a, b, out);
  }
}

// The truth-making operators: comparisons and membership.
template <Opcode kOp>
KELTO_FAST bool test(const VM& vm, const Value& a, const Value& b, bool* out) {
  if constexpr (kOp == Opcode::compare_in || kOp == Opcode::compare_not_in) {
    // Long walks and values that hold themselves are the handler's, which
    // pays the instruction budget and reports.
    const DictObject* dict = as_dict_object(b);
    bool found = false;
    if (dict) {
      found = dict_item(vm, dict, a, nullptr);
    } else {
      WalkAllowance allowance{kQuickWalkSteps};
      const WalkBudget budget = allowance.budget(vm.walk_scratch());
      const WalkEnd end = contains_value(vm, b, a, &found, &budget);
      // The containers entered are paid as the handler's walk pays them, so a
      // loop of deep tests ends with its budget; the loop's next check fails once spent.
      vm.pay_steps(kQuickWalkSteps - allowance.left);
      if (end != WalkEnd::done) return false;
    }
    *out = found == (kOp == Opcode::compare_in);
    return true;
  } else {
    return fast::test<kOp>(a, b, out);
  }
}

// The forms with an int of the instruction on the right: ints, floats
// beside it and items at it here; anything else as with the int in a Value.
template <Opcode kOp>
[[gnu::noinline]] bool operate_boxed(VM& vm, const Value& a, std::int64_t b, Value* out) {
  const Value right = Value::from_int(b);
  return operate<kOp>(vm, a, right, out);
}

// The truth, or -1 for the handler's; a result by pointer would keep the
// caller's truth in memory.
template <Opcode kOp>
[[gnu::noinline]] int test_boxed(const VM& vm, const Value& a, std::int64_t b) {
  const Value right = Value::from_int(b);
  bool t = false;
  if (!test<kOp>(vm, a, right, &t)) return -1;
  return t ? 1 : 0;
}

template <Opcode kOp>
KELTO_FAST bool operate(VM& vm, const Value& a, fast::SmallInt b, Value* out) {
  if constexpr (kOp == Opcode::load_index) {
    if (fast::item_at(a, b.value, out)) return true;
  } else {
    // Beside an int literal an int is the common case: it falls through.
    if (a.tag == ValueTag::integer) [[likely]]
      return fast::int_binary<kOp>(a.as_int(), b.value, out);
    if constexpr (kOp == Opcode::add || kOp == Opcode::subtract || kOp == Opcode::multiply) {
      if (a.tag == ValueTag::floating) {
        const double x = fast::float_of(a);
        const auto y = static_cast<double>(b.value);
        if constexpr (kOp == Opcode::add) fast::set_float(out, x + y);
        if constexpr (kOp == Opcode::subtract) fast::set_float(out, x - y);
        if constexpr (kOp == Opcode::multiply) fast::set_float(out, x * y);
        return true;
      }
    }
  }
  return operate_boxed<kOp>(vm, a, b.value, out);
}

template <Opcode kOp>
KELTO_FAST bool test(const VM& vm, const Value& a, fast::SmallInt b, bool* out) {
  constexpr bool kEquality = kOp == Opcode::compare_eq || kOp == Opcode::compare_ne;
  if constexpr (kEquality || fast::is_order(kOp)) {
    // The int converts to a double exactly, so a float orders against it as doubles do.
    if (a.tag == ValueTag::integer) [[likely]] {
      if constexpr (kEquality) *out = (a.as_int() == b.value) == (kOp == Opcode::compare_eq);
      else *out = fast::order_of<kOp>(a.as_int(), b.value);
      return true;
    }
    if (a.tag == ValueTag::floating) {
      const double x = fast::float_of(a);
      const auto y = static_cast<double>(b.value);
      if constexpr (kEquality) *out = (x == y) == (kOp == Opcode::compare_eq);
      else *out = fast::order_of<kOp>(x, y);
      return true;
    }
  }
  const int t = test_boxed<kOp>(vm, a, b.value);
  if (t < 0) return false;
  *out = t != 0;
  return true;
}

// The forms with a float constant on one side: a float or an int on the
// other is worked out here, as float_binary would; anything else, and the
// operators with no float form here, as with the constant's Value.
template <Opcode kOp>
constexpr bool kFloatConstantForm = kOp == Opcode::add || kOp == Opcode::subtract ||
                                    kOp == Opcode::multiply || kOp == Opcode::divide;

template <Opcode kOp>
KELTO_FAST bool operate(VM& vm, const Value& a, fast::FloatConstant b, Value* out) {
  if constexpr (kFloatConstantForm<kOp>) {
    double x = 0.0;
    if (fast::number_as_double(a, &x)) return fast::double_binary<kOp>(x, b.value(), out);
  }
  return operate<kOp>(vm, a, *b.constant, out);
}

template <Opcode kOp>
KELTO_FAST bool operate(VM& vm, fast::FloatConstant a, const Value& b, Value* out) {
  if constexpr (kFloatConstantForm<kOp>) {
    double y = 0.0;
    if (fast::number_as_double(b, &y)) return fast::double_binary<kOp>(a.value(), y, out);
  }
  return operate<kOp>(vm, *a.constant, b, out);
}

template <Opcode kOp>
KELTO_FAST bool test(const VM& vm, const Value& a, fast::FloatConstant b, bool* out) {
  return test<kOp>(vm, a, *b.constant, out);
}

template <Opcode kOp>
KELTO_FAST bool test(const VM& vm, fast::FloatConstant a, const Value& b, bool* out) {
  return test<kOp>(vm, *a.constant, b, out);
}

}  // namespace

}  // namespace kelto_script
