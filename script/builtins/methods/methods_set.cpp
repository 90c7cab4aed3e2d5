// The methods of sets: a set's elements are its entries' keys, in the
// order they were added, and the set algebra keeps that order.
#include <string>
#include <vector>

#include "script/builtins/methods/methods_call.h"
#include "script/builtins/methods/methods_names.h"

namespace kelto_script {
namespace {

// Implements the set methods on the same DictObject that dicts use, with a default Value stored
// beside each element. Updates work on the receiver directly, while the algebra copies its
// elements to a vector, folds in one argument at a time and builds a new set at the end. Several
// ids share one handler, which then looks at call.method to tell them apart.
DictObject* set_of(const MethodCall& call) { return static_cast<DictObject*>(call.self); }

// Passes no place for the value, as only the presence of the key matters.
bool contains(const MethodCall& call, const DictObject* set, const Value& v) {
  return call.vm.dict_get(set, v, nullptr);
}

// Returns a snapshot in entry order, so later changes to the set do not disturb a walk over it.
std::vector<Value> elements(const DictObject* set) {
  std::vector<Value> out;
  out.reserve(set->live);
  for (std::uint32_t i = 0; i < set->used; ++i)
    if (set->entries[i].state == 1) out.push_back(set->entries[i].key);
  return out;
}

bool insert_element(MethodCall& call, const Value& v) {
  // An equal element already present stays as it is, keeping its place, and nothing is stored.
  if (contains(call, set_of(call), v)) return true;
  if (call.vm.dict_store(set_of(call), v, Value{})) return true;
  return call.fail_memory();
}

bool set_add(MethodCall& call) { return insert_element(call, call.arg(0)); }

bool set_remove(MethodCall& call) {
  Value key;
  if (call.vm.dict_remove(set_of(call), call.arg(0), &key, nullptr)) {
    call.dropped(key);
    return true;
  }
  // remove and discard share this handler and differ only here: discard accepts a missing element.
  if (call.method == method_id::discard) return true;
  return call.fail(kFailKey, call.vm.quoted_repr(call.arg(0)));
}

bool set_pop(MethodCall& call) {
  DictObject* set = set_of(call);
  // Takes the oldest live element, from the front, whereas popitem on a dict takes the last.
  for (std::uint32_t i = 0; i < set->used; ++i) {
    if (set->entries[i].state != 1) continue;
    *call.out = set->entries[i].key;
    // The element was copied to call.out first; it passes to the caller, so it is not dropped.
    call.vm.dict_remove(set, *call.out, nullptr, nullptr);
    return true;
  }
  return call.fail(kFailKey, "'pop from an empty set'");
}

bool set_copy(MethodCall& call) { return make_set_of(call, elements(set_of(call)), call.out); }

bool set_update(MethodCall& call) {
  for (std::uint32_t a = 0; a < call.args.count; ++a) {
    std::vector<Value> items;
    // Each argument is collected in full before it is inserted, so a set can be updated with
    // itself.
    if (!call.vm.collect_items(call.arg(a), items, call.failure)) return false;
    for (const Value& v : items)
      if (!insert_element(call, v)) return false;
  }
  return true;
}

// One step of the set algebra: the next R from R and one argument's items O.
bool algebra_step(MethodCall& call, std::vector<Value>& r, const std::vector<Value>& o) {
  Value so_value;
  Value sr_value;
  // Both sides are also made into sets, so membership is a lookup and not a scan of the vectors.
  if (!make_set_of(call, o, &so_value) || !make_set_of(call, r, &sr_value)) return false;
  auto* so = static_cast<DictObject*>(so_value.object());
  auto* sr = static_cast<DictObject*>(sr_value.object());
  std::vector<Value> next;
  switch (call.method) {
    case method_id::union_:
      next = r;
      for (const Value& v : o) {
        if (contains(call, sr, v)) continue;
        next.push_back(v);
        // New elements join sr too, so a repeat within O is added once: R = [1] and O = [2, 2]
        // give [1, 2].
        if (!call.vm.dict_set(sr, v, Value{})) return call.fail_memory();
      }
      break;
    case method_id::intersection:
      // Walking R rather than O keeps the elements in the receiver's order.
      for (const Value& v : r)
        if (contains(call, so, v)) next.push_back(v);
      break;
    default:  // difference and symmetric_difference
      for (const Value& v : r)
        if (!contains(call, so, v)) next.push_back(v);
      // Adds what only O has, after what only R has: R = [1, 2] and O = [2, 3] give 1 from the
      // loop above and then 3.
      if (call.method == method_id::symmetric_difference) {
        for (const Value& v : o)
          if (!contains(call, sr, v)) next.push_back(v);
      }
      break;
  }
  r = std::move(next);
  return true;
}

bool set_algebra(MethodCall& call) {
  std::vector<Value> r = elements(set_of(call));
  // Each step's result feeds the next, so a.difference(b, c) takes away b, then c. Without
  // arguments the loop does not run and the result is a copy of the receiver.
  for (std::uint32_t a = 0; a < call.args.count; ++a) {
    std::vector<Value> o;
    if (!call.vm.collect_items(call.arg(a), o, call.failure)) return false;
    if (!algebra_step(call, r, o)) return false;
  }
  return make_set_of(call, r, call.out);
}

bool set_compare(MethodCall& call) {
  std::vector<Value> items;
  if (!call.vm.collect_items(call.arg(0), items, call.failure)) return false;
  bool answer = true;
  if (call.method == method_id::issubset) {
    Value other;
    if (!make_set_of(call, items, &other)) return false;
    const auto* set = static_cast<const DictObject*>(other.object());
    // Once the answer is false, && skips the remaining lookups. An empty receiver is a subset of
    // anything, as the answer starts true.
    for (const Value& v : elements(set_of(call))) answer = answer && contains(call, set, v);
  } else {
    // For issuperset the receiver is already a set to look in, so the argument's items need no set
    // of their own.
    for (const Value& v : items) answer = answer && contains(call, set_of(call), v);
  }
  *call.out = Value::from_bool(answer);
  return true;
}

// discard maps to set_remove, and the algebra and comparison ids share handlers too.
// symmetric_difference takes exactly one argument, unlike the other algebra methods.
constexpr MethodRow kSetRows[] = {
    {method_id::pop, 0, 0, set_pop},
    {method_id::clear, 0, 0, clear_entries},
    {method_id::remove, 1, 1, set_remove},
    {method_id::copy, 0, 0, set_copy},
    {method_id::update, 0, kAnyCount, set_update},
    {method_id::add, 1, 1, set_add},
    {method_id::discard, 1, 1, set_remove},
    {method_id::union_, 0, kAnyCount, set_algebra},
    {method_id::intersection, 0, kAnyCount, set_algebra},
    {method_id::difference, 0, kAnyCount, set_algebra},
    {method_id::issubset, 1, 1, set_compare},
    {method_id::issuperset, 1, 1, set_compare},
    {method_id::symmetric_difference, 1, 1, set_algebra},
};
constexpr RowIndex kSetIndex = make_row_index(kSetRows);

}  // namespace

const MethodRow* set_method_row(std::uint16_t method) {
  return indexed_row(kSetRows, kSetIndex, method);
}

}  // namespace kelto_script
