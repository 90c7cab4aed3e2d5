// VM::sort_values: keys computed once per item, then an order-keeping merge
// sort of small records; the first ordering failure stops all comparing and
// leaves the items as they were. Keys that are all ints sort as plain
// integers; strs, numbers and tuples of them compare without the general
// ordering, which stays the judge of everything else.
#include "script/sorting.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "script/heap_objects.h"
#include "script/number_ops.h"
#include "script/vm.h"

namespace kelto_script {

namespace {

struct SortState {
  VM& vm;
  bool reverse = false;
  VM::Failure failure;  // kind stays 0 until a comparison fails
};

// quick_order's answer when the pair needs the general ordering.
constexpr int kUndecided = 3;

bool is_integral(const Value& v) { return v.is_int() || v.is_bool(); }

std::int64_t integral_of(const Value& v) { return v.is_int() ? v.as_int() : (v.as_bool() ? 1 : 0); }

int compare_str_bytes(const StrObject* a, const StrObject* b) {
  const std::uint32_t shorter = a->length < b->length ? a->length : b->length;
  const int r = shorter == 0 ? 0 : std::memcmp(a->data(), b->data(), shorter);
  if (r != 0) return r < 0 ? -1 : 1;
  if (a->length == b->length) return 0;
  return a->length < b->length ? -1 : 1;
}

// The order of two numbers or two strs (-1, 0, 1, or 2 when unordered), as
// the general ordering gives it; kUndecided for any other pair.
int quick_order(const Value& a, const Value& b) {
  if (a.is_number() && b.is_number()) {
    if (a.is_int() && b.is_int()) {
      return a.as_int() < b.as_int() ? -1 : (a.as_int() > b.as_int() ? 1 : 0);
    }
    return compare_numbers(a, b);
  }
  const StrObject* x = as_str_object(a);
  const StrObject* y = as_str_object(b);
  if (x && y) return compare_str_bytes(x, y);
  return kUndecided;
}

// The general ordering's answer for two keys. Tuples are walked here while
// their items are numbers or strs: the first unequal pair decides, as it
// does there; any other item hands the whole pair to the general ordering.
int key_order(VM& vm, const Value& a, const Value& b, VM::Failure* failure) {
  const int quick = quick_order(a, b);
  if (quick != kUndecided) return quick;
  const TupleObject* x = as_tuple_object(a);
  const TupleObject* y = as_tuple_object(b);
  if (x && y) {
    const std::uint32_t shorter = x->count < y->count ? x->count : y->count;
    std::uint32_t i = 0;
    for (; i < shorter; ++i) {
      const int r = quick_order(x->items()[i], y->items()[i]);
      if (r == kUndecided) break;
      if (r != 0) return r;
    }
    if (i == shorter) {
      if (x->count == y->count) return 0;
      return x->count < y->count ? -1 : 1;
    }
  }
  return vm.compare_order(a, b, failure);
}

// An int key with its item's input index.
struct IntRecord {
  std::int64_t key;
  std::uint64_t position;
};

// Ints are totally ordered, so a sort that breaks ties by input index
// gives the order-keeping merge's result.
void sort_int_keys(const std::vector<SortRecord>& records, bool reverse,
                   std::vector<std::uint64_t>& order) {
  std::vector<IntRecord> ints(records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    ints[i] = {integral_of(records[i].key), records[i].position};
  if (reverse) {
    std::sort(ints.begin(), ints.end(), [](const IntRecord& a, const IntRecord& b) {
      return a.key > b.key || (a.key == b.key && a.position < b.position);
    });
  } else {
    std::sort(ints.begin(), ints.end(), [](const IntRecord& a, const IntRecord& b) {
      return a.key < b.key || (a.key == b.key && a.position < b.position);
    });
  }
  for (std::size_t i = 0; i < ints.size(); ++i) order[i] = ints[i].position;
}

}  // namespace

bool VM::sort_values(std::vector<Value>& items, const Value* key, bool reverse,
                     Failure* failure) {
  std::vector<SortRecord> records(items.size());
  const bool keyed = key && !key->is_none();
  // A script function is called through one argument list for every item.
  const bool script_key = keyed && as_function_object(*key) != nullptr;
  std::vector<Value> key_args(script_key ? 1 : 0);
  bool all_integral = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    records[i].position = i;
    if (!keyed) {
      records[i].key = items[i];
    } else if (script_key) {
      key_args[0] = items[i];
      if (!call_key(*key, key_args, &records[i].key, failure)) return false;
    } else if (!call_value(*key, &items[i], 1, &records[i].key, failure)) {
      return false;
    }
    all_integral = all_integral && is_integral(records[i].key);
  }
  std::vector<std::uint64_t> order(records.size());
  if (all_integral) {
    sort_int_keys(records, reverse, order);
  } else {
    SortState state{*this, reverse, {}};
    // Asked as less(later, earlier) by the merge; equal and unordered keys
    // (a NaN) are never less, so they keep their input order.
    const auto less = [&state](const SortRecord& a, const SortRecord& b) {
      if (state.failure.kind != kFailNone) return false;
      const int r = state.reverse ? key_order(state.vm, b.key, a.key, &state.failure)
                                  : key_order(state.vm, a.key, b.key, &state.failure);
      return state.failure.kind == kFailNone && r == -1;
    };
    std::stable_sort(records.begin(), records.end(), less);
    if (state.failure.kind != kFailNone) {
      failure->kind = state.failure.kind;
      failure->message = std::move(state.failure.message);
      return false;
    }
    for (std::size_t i = 0; i < records.size(); ++i) order[i] = records[i].position;
  }
  std::vector<Value> sorted(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = items[order[i]];
  items = std::move(sorted);
  return true;
}

}  // namespace kelto_script
