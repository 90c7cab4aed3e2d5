// Python-like behaviour of values shared by the operators, builtins and
// methods: type words, truth, ordering, collecting items and calling.
#include "script/vm/values/value_protocol.h"

#include <cmath>
#include <deque>
#include <string>

#include "script/vm/host.h"
#include "script/builtins/number_ops.h"
#include "script/syntax/utf8_chars.h"
#include "script/vm/values/value_protocol_tables.h"
#include "script/vm/values/value_walk.h"
#include "script/vm/values/value_walk_pairs.h"
#include "script/vm/vm.h"
#include "script/vm/vm_failing.h"
#include "script/vm/vm_fast_paths.h"

namespace kelto_script {
namespace {

constexpr const char* kComparedItself = "values that contain themselves cannot be compared";
// Iterators over iterators are collected one level per C++ call.
constexpr int kMaxCollectNesting = 200;
constexpr const char* kCollectTooDeep = "maximum recursion depth exceeded while collecting items";

// The items of a list, or of a tuple or Vector2 (class 't'); a Vector2's
// widened floats live in the view itself.
struct SequenceView {
  const Value* items = nullptr;
  std::uint32_t count = 0;
  char sequence_class = 0;
  Value pair[2];
};

bool sequence_view(const Value& v, SequenceView* view) {
  if (v.is_vec2()) {
    view->pair[0] = Value::from_float32(v.vec_x());
    view->pair[1] = Value::from_float32(v.vec_y());
    view->items = view->pair;
    view->count = 2;
    view->sequence_class = 't';
    return true;
  }
  if (!Value::sequence_items(v, &view->items, &view->count)) return false;
  view->sequence_class = as_list_object(v) ? 'l' : 't';
  return true;
}

bool both_str(const Value& a, const Value& b) { return as_str_object(a) && as_str_object(b); }

int compare_strs(const StrObject* a, const StrObject* b) {
  const std::uint32_t shorter = a->length < b->length ? a->length : b->length;
  const auto* x = reinterpret_cast<const unsigned char*>(a->data());
  const auto* y = reinterpret_cast<const unsigned char*>(b->data());
  for (std::uint32_t i = 0; i < shorter; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  if (a->length == b->length) return 0;
  return a->length < b->length ? -1 : 1;
}

using SequencePair = AddressPair<Value>;

// Two sequences are ordered by their first unequal items. Items that are
// sequences of one class are ordered in turn (an order of 0 is equality),
// on an explicit stack; the first order that is not 0 is the answer, so the
// walk ends there. The pairs on the way down are remembered, to tell a
// value that holds itself from a deep one.
struct OrderFrame {
  SequenceView x;
  SequenceView y;
  std::uint32_t next = 0;
  bool tracked = false;
};

bool fail_order(VM& vm, const Value& a, const Value& b, VM::Failure* failure) {
  vm.fail(failure, kFailType,
          std::string("'<' not supported between instances of '") + type_name(a) + "' and '" +
              type_name(b) + "'");
  return false;
}

// The order of two values that are not both sequences of one class.
int leaf_order(VM& vm, const Value& a, const Value& b, VM::Failure* failure) {
  if (a.is_number() && b.is_number()) return compare_numbers(a, b);
  if (both_str(a, b)) return compare_strs(as_str_object(a), as_str_object(b));
  fail_order(vm, a, b, failure);
  return 0;
}

bool is_sequence(const Value& v) {
  return v.is_vec2() || object_of_kind(v, ObjectKind::list) || object_of_kind(v, ObjectKind::tuple);
}

int compare_within(VM& vm, const Value& first_a, const Value& first_b, VM::Failure* failure) {
  // Numbers and strs (what min, max and sorts mostly compare) order at once,
  // with no walk set up.
  if (!is_sequence(first_a) || !is_sequence(first_b)) return leaf_order(vm, first_a, first_b, failure);
  // A sequence's items are each themselves: it orders equal to itself.
  if (first_a.is_ref() && first_b.is_ref() && first_a.object() == first_b.object()) return 0;
  std::deque<OrderFrame> stack;
  OpenKeys<SequencePair, AddressPairHash> path;
  const WalkBudget budget = vm.walk_budget();
  // Opens a frame for two sequences of one class; false for other values.
  auto open = [&](const Value& a, const Value& b) {
    OrderFrame f;
    if (!sequence_view(a, &f.x) || !sequence_view(b, &f.y) ||
        f.x.sequence_class != f.y.sequence_class)
      return false;
    stack.push_back(f);
    OrderFrame& added = stack.back();
    // A Vector2's items live in its view.
    if (a.is_vec2()) added.x.items = added.x.pair;
    if (b.is_vec2()) added.y.items = added.y.pair;
    added.tracked = !a.is_vec2() && !b.is_vec2();
    return true;
  };
  if (!open(first_a, first_b)) return leaf_order(vm, first_a, first_b, failure);
  for (;;) {
    OrderFrame& f = stack.back();
    if (f.next == 0 && f.tracked) {
      const SequencePair here{f.x.items, f.y.items};
      if (path.contains(here)) {
        vm.fail(failure, kFailRecursion, kComparedItself);
        return 0;
      }
      if (!budget.spend(kStepsPerContainerEntered)) {
        vm.fail_budget(failure);
        return 0;
      }
      path.push(here);
    }
    const std::uint32_t shorter = f.x.count < f.y.count ? f.x.count : f.y.count;
    if (f.next == shorter) {
      const int order = f.x.count == f.y.count ? 0 : f.x.count < f.y.count ? -1 : 1;
      if (f.tracked) path.pop();
      stack.pop_back();
      if (order != 0 || stack.empty()) return order;
      ++stack.back().next;
      continue;
    }
    const Value p = f.x.items[f.next];
    const Value q = f.y.items[f.next];
    // One object is equal to itself, as Python's item comparison takes it: no walk into it.
    if (p.is_ref() && q.is_ref() && p.object() == q.object()) {
      ++f.next;
      continue;
    }
    if (open(p, q)) continue;
    bool equal = false;
    if (!vm.equal_values(p, q, &equal, failure)) return 0;
    if (!equal) return leaf_order(vm, p, q, failure);
    ++f.next;
  }
}

// Values a collection may hold before it counts as having run out of
// memory: what the budget has room for, less what the running builtin holds
// in its other collections.
std::uint64_t item_cap(VM& vm) {
  const std::uint64_t room = vm.heap().room() / sizeof(Value);
  return room > vm.items_held() ? room - vm.items_held() : 0;
}

bool collect_range(VM& vm, const RangeObject* range, std::vector<Value>& items,
                   VM::Failure* failure) {
  // Counted in unsigned 64-bit arithmetic so that no step can overflow.
  const bool up = range->step > 0;
  if (up ? range->start >= range->stop : range->start <= range->stop) return true;
  const std::uint64_t span = up ? static_cast<std::uint64_t>(range->stop) -
                                      static_cast<std::uint64_t>(range->start)
                                : static_cast<std::uint64_t>(range->start) -
                                      static_cast<std::uint64_t>(range->stop);
  const std::uint64_t stride = up ? static_cast<std::uint64_t>(range->step)
                                  : std::uint64_t{0} - static_cast<std::uint64_t>(range->step);
  const std::uint64_t count = (span - 1) / stride + 1;
  const std::uint64_t cap = item_cap(vm);
  if (items.size() > cap || count > cap - items.size()) return fail_memory(vm, failure);
  std::uint64_t v = static_cast<std::uint64_t>(range->start);
  for (std::uint64_t i = 0; i < count; ++i) {
    items.push_back(Value::from_int(static_cast<std::int64_t>(v)));
    v += static_cast<std::uint64_t>(range->step);
  }
  return true;
}

bool collect_str(VM& vm, const StrObject* str, std::vector<Value>& items, VM::Failure* failure) {
  const std::string_view text(str->data(), str->length);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8_char_length(text, pos);
    StrObject* one = vm.new_str_object(text.data() + pos, static_cast<std::uint32_t>(length), false);
    if (!one) return fail_memory(vm, failure);
    items.push_back(Value::from_object(one));
    pos += length;
  }
  return true;
}

bool collect_within(VM& vm, const Value& v, std::vector<Value>& items, VM::Failure* failure,
                    int depth);

bool collect_iterator(VM& vm, IteratorObject* iterator, std::vector<Value>& items,
                      VM::Failure* failure, int depth) {
  const std::uint64_t cap = item_cap(vm);
  for (;;) {
    Value item;
    bool not_iterable = false;
    if (vm.iterator_next(iterator, &item, &not_iterable)) {
      if (items.size() >= cap) return fail_memory(vm, failure);
      items.push_back(item);
      continue;
    }
    if (!not_iterable) return !vm.iterator_stalled(iterator) || fail_memory(vm, failure);
    // A kind the step does not walk itself: collect it whole and take the
    // items from the iterator's position on.
    std::vector<Value> all;
    if (!collect_within(vm, iterator->iterated, all, failure, depth + 1)) return false;
    for (std::uint64_t i = iterator->position; i < all.size(); ++i) items.push_back(all[i]);
    iterator->position = all.size();
    return true;
  }
}

bool collect_within(VM& vm, const Value& v, std::vector<Value>& items, VM::Failure* failure,
                    int depth) {
  if (depth >= kMaxCollectNesting) {
    vm.fail(failure, kFailRecursion, kCollectTooDeep);
    return false;
  }
  if (v.is_vec2()) {
    items.push_back(Value::from_float32(v.vec_x()));
    items.push_back(Value::from_float32(v.vec_y()));
    return true;
  }
  HeapObject* object = v.object();
  if (object) {
    switch (object->kind) {
      case ObjectKind::str: return collect_str(vm, static_cast<StrObject*>(object), items, failure);
      case ObjectKind::list:
      case ObjectKind::tuple: {
        const Value* first = nullptr;
        std::uint32_t count = 0;
        Value::sequence_items(v, &first, &count);
        items.insert(items.end(), first, first + count);
        return true;
      }
      case ObjectKind::dict: {
        const auto* dict = static_cast<const DictObject*>(object);
        for (std::uint32_t i = 0; i < dict->used; ++i) {
          if (dict->entries[i].state == 1) items.push_back(dict->entries[i].key);
        }
        return true;
      }
      case ObjectKind::range:
        return collect_range(vm, static_cast<const RangeObject*>(object), items, failure);
      case ObjectKind::iterator:
        return collect_iterator(vm, static_cast<IteratorObject*>(object), items, failure, depth);
      case ObjectKind::bytes: {
        const auto* bytes = static_cast<const BytesObject*>(object);
        for (std::uint32_t i = 0; i < bytes->length; ++i) {
          items.push_back(Value::from_int(bytes->data()[i]));
        }
        return true;
      }
      case ObjectKind::native: {
        auto* native = static_cast<NativeObject*>(object);
        std::uint32_t length = 0;
        if (!vm.native_length(native, &length)) break;
        for (std::uint32_t i = 0; i < length; ++i) {
          const Value child = vm.native_child(native, static_cast<std::int32_t>(i));
          if (child.is_none()) break;
          items.push_back(child);
        }
        return true;
      }
      default: break;
    }
  }
  vm.fail(failure, kFailType, std::string("'") + type_name(v) + "' object is not iterable");
  return false;
}

// The call context of a native engine function: a member of an engine
// object gets the object's handle fields, a global function none.
NativeIds native_call_ids(const NativeObject* native, const EngineName& row) {
  if (row.owner == kScopeGlobal) return kNoNativeIds;
  return {native->a1, native->a0, -1, native->a2, -1};
}

bool call_native_value(VM& vm, const NativeObject* native, const Value* args,
                       std::uint32_t count, Value* out, VM::Failure* failure, bool* handled) {
  Host* host = vm.host();
  *handled = false;
  if (!host || native->id < 0 || static_cast<std::size_t>(native->id) >= kEngineNameCount) {
    return false;
  }
  const EngineName& row = vm.engine_names().rows()[static_cast<std::size_t>(native->id)];
  if (row.kind != kEngineFunction) return false;
  *handled = true;
  NativeCall call;
  call.args.positional = args;
  call.args.count = count;
  std::string message;
  if (host->dispatch_builtin(native_call_ids(native, row), native->id, call, out, &message)) {
    return true;
  }
  // The one-shot flag is read so that it never outlives the failed call.
  const std::uint8_t kind = host->take_flag() ? kFailValue : kFailType;
  if (message.empty()) message = std::string(row.name) + " failed";
  vm.fail(failure, kind, std::move(message));
  return false;
}

}  // namespace

const char* type_name(const Value& v) {
  switch (v.tag) {
    case ValueTag::nil: return "NoneType";
    case ValueTag::boolean: return "bool";
    case ValueTag::integer: return "int";
    case ValueTag::floating: return "float";
    case ValueTag::vec2: return "tuple";
    case ValueTag::entity: return "Entity";
    case ValueTag::ref: break;
  }
  const HeapObject* object = v.object();
  if (!object) return "NoneType";
  if (object->is_set()) return "set";
  const auto kind = static_cast<std::size_t>(object->kind);
  return kind < static_cast<std::size_t>(kObjectKindCount) ? kObjectTypeNames[kind] : "object";
}

double float_mod(double a, double b) {
  const double r = std::fmod(a, b);
  if (r != 0.0 && ((r < 0.0) != (b < 0.0))) return r + b;
  return r;
}

bool Value::ordering_items(const Value& v, std::vector<Value>& items, char* sequence_class) {
  SequenceView view;
  if (!sequence_view(v, &view)) return false;
  items.assign(view.items, view.items + view.count);
  *sequence_class = view.sequence_class;
  return true;
}

bool Value::sequence_items(const Value& v, const Value** items, std::uint32_t* count) {
  if (const TupleObject* tuple = as_tuple_object(v)) {
    *items = tuple->items();
    *count = tuple->count;
    return true;
  }
  if (const ListObject* list = as_list_object(v)) {
    *items = list->items;
    *count = list->count;
    return true;
  }
  return false;
}

bool VM::truthy(const Value& v) {
  // Plain values and the common containers, as the loop tells them.
  bool plain = false;
  if (fast::truth(v, &plain)) return plain;
  HeapObject* object = v.object();
  switch (object->kind) {
    case ObjectKind::bytes: return static_cast<const BytesObject*>(object)->length != 0;
    case ObjectKind::range: return static_cast<const RangeObject*>(object)->length != 0;
    case ObjectKind::native: {
      std::uint32_t length = 0;
      if (native_length(static_cast<NativeObject*>(object), &length)) return length != 0;
      return true;
    }
    default: return true;
  }
}

int VM::compare_order(const Value& a, const Value& b, Failure* failure) {
  // Two ints, what sorts, min and max compare most.
  if (a.is_int() && b.is_int()) return a.as_int() < b.as_int() ? -1 : (a.as_int() > b.as_int() ? 1 : 0);
  return compare_within(*this, a, b, failure);
}

namespace {

bool pay_steps(void* owner, std::uint64_t units) { return static_cast<VM*>(owner)->pay_steps(units); }

}  // namespace

WalkBudget VM::walk_budget() { return WalkBudget{&kelto_script::pay_steps, this, walk_scratch()}; }

bool VM::walk_ended(WalkEnd end, Failure* failure) {
  switch (end) {
    case WalkEnd::done: return true;
    case WalkEnd::contains_itself: fail(failure, kFailRecursion, kComparedItself); return false;
    case WalkEnd::budget_spent: fail_budget(failure); return false;
  }
  return false;
}

bool VM::equal_values(const Value& a, const Value& b, bool* equal, Failure* failure) {
  const WalkBudget budget = walk_budget();
  return walk_ended(values_equal(a, b, equal, &budget), failure);
}

bool VM::collect_items(const Value& v, std::vector<Value>& items, Failure* failure) {
  const std::size_t before = items.size();
  if (!collect_within(*this, v, items, failure, 0)) return false;
  if (items.size() - before > item_cap(*this)) {
    fail(failure, kFailMemory, kFrameBudgetExhausted);
    return false;
  }
  return charge((items.size() - before) * kStepsPerItemRead, failure);
}

bool VM::view_items(const Value& v, std::vector<Value>& held, std::span<const Value>* items,
                    Failure* failure) {
  const Value* first = nullptr;
  std::uint32_t count = 0;
  if (Value::sequence_items(v, &first, &count)) {
    if (count > item_cap(*this)) {
      fail(failure, kFailMemory, kFrameBudgetExhausted);
      return false;
    }
    if (!charge(std::uint64_t{count} * kStepsPerItemRead, failure)) return false;
    *items = {first, count};
    return true;
  }
  if (!collect_items(v, held, failure)) return false;
  *items = held;
  return true;
}

bool VM::call_value(const Value& callee, const Value* args, std::uint32_t count, Value* out,
                    Failure* failure) {
  HeapObject* object = callee.object();
  if (object) {
    switch (object->kind) {
      case ObjectKind::function:
        return call_key(callee, args, count, out, failure);
      case ObjectKind::builtin: {
        CallArgs call;
        call.positional = args;
        call.count = count;
        const auto id = static_cast<std::uint16_t>(static_cast<BuiltinObject*>(object)->builtin);
        return call_builtin(id, call, out, failure);
      }
      case ObjectKind::native: {
        bool handled = false;
        const bool ok = call_native_value(*this, static_cast<NativeObject*>(object), args, count,
                                          out, failure, &handled);
        if (handled) return ok;
        break;
      }
      case ObjectKind::method: {
        const auto* method = static_cast<const MethodObject*>(object);
        if (method->flag != 0) break;
        CallArgs call;
        call.positional = args;
        call.count = count;
        return call_method(method->method, method->receiver, call, out, failure);
      }
      default: break;
    }
  }
  fail(failure, kFailNotCallable, std::string("'") + type_name(callee) + "' object is not callable");
  return false;
}

bool VM::make_str(const char* data, std::size_t length, Value* out, Failure* failure) {
  // A text that reached text_room() was cut there: it never becomes a str.
  StrObject* str = length <= UINT32_MAX && length < text_room()
                       ? new_str_object(data, static_cast<std::uint32_t>(length), false)
                       : nullptr;
  if (!str) {
    fail(failure, kFailMemory, kFrameBudgetExhausted);
    return false;
  }
  *out = Value::from_object(str);
  return true;
}

}  // namespace kelto_script
