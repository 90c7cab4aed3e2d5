// The builtins that make or consume sequences. All are eager: every
// iterable argument is collected into a vector first (min, max, sum, any and
// all read a list's or tuple's items in place), and enumerate, zip,
// reversed, map and filter return lists.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/builtin_functions.h"
#include "script/vm/heap/heap_objects.h"
#include "script/builtins/number_ops.h"
#include "script/vm/values/value_protocol.h"

namespace kelto_script {

namespace {


// The key of a candidate: the key function's result, or the candidate.
bool key_of(VM& vm, const Value* key, const Value& item, Value* out, VM::Failure* failure) {
  if (!key) {
    *out = item;
    return true;
  }
  // The candidate goes in as the single argument, and a failure raised by the key function lands
  // in failure as it is.
  return vm.call_value(*key, &item, 1, out, failure);
}

// The first least (wanted -1) or greatest (wanted 1) of the nonempty items,
// compared as they are. Ints compare inline while the items are ints.
bool extreme_item(VM& vm, std::span<const Value> items, int wanted, Value* out,
                  VM::Failure* failure) {
  // The first item is the best until another beats it, so the caller must have ruled out an empty
  // span: items[0] is read without a check.
  std::size_t best = 0;
  std::size_t i = 1;
  // The inline loop stops at the first item that is not an int, and i and best carry over to the
  // general loop. For min over 3, 1, 2.5, 0 it finds the 1 at index 1 and stops at index 2. The
  // general loop then compares 2.5 and 0 with that 1 and ends with index 3.
  if (items[0].is_int()) {
    std::int64_t best_int = items[0].as_int();
    for (; i < items.size() && items[i].is_int(); ++i) {
      const std::int64_t n = items[i].as_int();
      // Strict comparison, so the earliest of equal items stays the best.
      if (wanted < 0 ? n < best_int : n > best_int) {
        best = i;
        best_int = n;
      }
    }
  }
  // One failure object serves the whole loop, since the first pair that cannot be ordered ends it.
  VM::Failure order_failure;
  for (; i < items.size(); ++i) {
    const int order = vm.compare_order(items[i], items[best], &order_failure);
    // compare_order tells of a failure through the kind alone, so this test has to come before
    // order is used.
    if (order_failure.kind != kFailNone)
      return fail_with(failure, order_failure.kind, std::move(order_failure.message));
    if (order == wanted) best = i;
  }
  *out = items[best];
  return true;
}

// min() when below is true, max() otherwise.
bool extreme(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
             const char* name, bool below) {
  // The result compare_order and compare_numbers must give for a candidate to replace the best.
  const int wanted = below ? -1 : 1;
  // Two or more plain numbers without keywords need no copies and no failure handling. A single
  // number must not come in here: one argument is an iterable to look into, and the general path
  // below treats it as such.
  if (args.count >= 2 && args.keyword_count == 0 &&
      std::all_of(args.positional, args.positional + args.count,
                  [](const Value& v) { return v.is_number(); })) {
    std::uint32_t best = 0;
    // Only a strict win moves best, so of equal numbers the leftmost is returned with its own
    // type: max(2, 2.0) gives the int 2.
    for (std::uint32_t i = 1; i < args.count; ++i)
      if (compare_numbers(args.positional[i], args.positional[best]) == wanted) best = i;
    *out = args.positional[best];
    return true;
  }
  if (!check_builtin_keywords(args, failure, name, {"key", "default"})) return false;
  if (!check_builtin_arg_count(args.count, failure, name, 1, kNoArgumentMaximum)) return false;
  // Null means that no default was passed. A default of None is still a default, so it is tested
  // by pointer and not by value.
  const Value* fallback = args.find_keyword("default");
  const Value* key = given(args.find_keyword("key"));
  // Backs candidates whenever the items are copied, so it has to live as long as the span does.
  std::vector<Value> held;
  std::span<const Value> candidates;
  if (args.count > 1) {
    // A default answers for an empty iterable, which cannot occur when the candidates are the
    // arguments themselves.
    if (fallback)
      return fail_with(failure, kFailType,
                       std::string("Cannot specify a default for ") + name +
                           "() with multiple positional arguments");
    held.assign(args.positional, args.positional + args.count);
    candidates = held;
  } else if (key) {
    // The key function may change the iterable: its items are copied first.
    if (!vm.collect_items(args.positional[0], held, failure)) return false;
    // Set only after the vector is filled: growing it later would leave the span pointing at freed
    // storage.
    candidates = held;
  } else if (!vm.view_items(args.positional[0], held, &candidates, failure)) {
    return false;
  }
  // Reached only with a single iterable, as the other form has at least two candidates. Both loops
  // below read candidates[0], so the empty case must end here.
  if (candidates.empty()) {
    if (fallback) {
      *out = *fallback;
      return true;
    }
    return fail_with(failure, kFailValue, std::string(name) + "() iterable argument is empty");
  }
  if (!key) return extreme_item(vm, candidates, wanted, out, failure);
  // The key function runs once for each candidate, in order. The winner's key is kept beside its
  // index, so it is never computed a second time.
  std::size_t best = 0;
  Value best_key;
  if (!key_of(vm, key, candidates[0], &best_key, failure)) return false;
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    Value candidate_key;
    if (!key_of(vm, key, candidates[i], &candidate_key, failure)) return false;
    // Made anew for each pair, and read before order is trusted, as in extreme_item.
    VM::Failure order_failure;
    const int order = vm.compare_order(candidate_key, best_key, &order_failure);
    if (order_failure.kind != kFailNone)
      return fail_with(failure, order_failure.kind, std::move(order_failure.message));
    // Ties leave the earlier candidate in place, and best and best_key must move together. For max
    // over 'aa', 'b', 'cc' with len as key, the keys are 2, 1, 2 and 'aa' wins.
    if (order == wanted) {
      best = i;
      best_key = candidate_key;
    }
  }
  *out = candidates[best];
  return true;
}

// Joins everything in one vector and makes a single list at the end, instead of a new list for
// each addition. The start list is copied, not extended, so the caller's list stays as it was.
// From [1] with the items [2] and [3, 4] it makes [1, 2, 3, 4]. The start must already be known to
// be a list, because it is read without a null check.
bool sum_lists(VM& vm, const Value& start, std::span<const Value> items, Value* out,
               VM::Failure* failure) {
  std::vector<Value> joined;
  const ListObject* first = as_list_object(start);
  joined.assign(first->items, first->items + first->count);
  for (const Value& item : items) {
    const ListObject* list = as_list_object(item);
    // Each item is checked as its turn comes. The partly joined vector is simply dropped on
    // failure, so no half-made list reaches the script.
    if (!list)
      return fail_with(failure, kFailType,
                       std::string("can only concatenate list (not \"") + type_name(item) +
                           "\") to list");
    joined.insert(joined.end(), list->items, list->items + list->count);
  }
  return make_list_from(vm, failure, out, joined);
}

// The mode names the type of the running total, which is the left operand of the failed addition.
// An item of another type after some ints thus reads as 'int' and that item's type.
bool fail_sum_operand(VM::Failure* failure, const char* mode, const Value& item) {
  return fail_with(failure, kFailType,
                   std::string("unsupported operand type(s) for +: '") + mode + "' and '" +
                       type_name(item) + "'");
}

// Float mode from item `from` on, with a compensated running total.
bool sum_floats(double total, std::span<const Value> items, std::size_t from, Value* out,
                VM::Failure* failure) {
  // The rounding error of each addition is gathered here and added once at the end. If an infinite
  // item or an overflow makes it NaN or infinite, the final step leaves it out and returns the
  // plain total, so a sum with one infinity stays infinite.
  double compensation = 0.0;
  for (std::size_t i = from; i < items.size(); ++i) {
    // Ints are welcome in float mode and are converted one by one. The mode does not go back to
    // int afterwards.
    if (!items[i].is_number()) return fail_sum_operand(failure, "float", items[i]);
    const double x = Value::as_number(items[i]);
    const double s = total + x;
    // Recovers what s lost, taking the difference from the operand of larger magnitude, since the
    // smaller one lost the digits. Adding 1.0 to 1e16 leaves s at 1e16, and (total - s) + x gives
    // the missing 1.0. When -1e16 follows, total is 0.0 and the result is 1.0 instead of 0.0.
    compensation += std::fabs(total) >= std::fabs(x) ? (total - s) + x : (x - s) + total;
    total = s;
  }
  *out = Value::from_float(std::isfinite(compensation) && compensation != 0.0
                               ? total + compensation
                               : total);
  return true;
}

// Items of each iterable argument from `first` on, and the smallest count.
bool collect_arguments(VM& vm, const VM::CallArgs& args, std::uint32_t first,
                       std::vector<std::vector<Value>>& columns, std::size_t* shortest,
                       VM::Failure* failure) {
  // One column for each argument, at i - first. The count must not be below first, or this
  // unsigned subtraction wraps: zip passes 0, and map checks for two arguments before it passes 1.
  columns.resize(args.count - first);
  *shortest = SIZE_MAX;
  // The columns held so far count against the room of the next.
  const std::uint64_t held_before = vm.items_held();
  bool ok = true;
  // A failed column ends the loop through ok and not by a return, so the held count below is
  // restored on every path.
  for (std::uint32_t i = first; i < args.count && ok; ++i) {
    ok = vm.collect_items(args.positional[i], columns[i - first], failure);
    vm.items_held() += columns[i - first].size();
    *shortest = std::min(*shortest, columns[i - first].size());
  }
  // The raised count matters only while the columns are being gathered, so it goes back to its old
  // value on success and on failure.
  vm.items_held() = held_before;
  // Without arguments shortest would still be SIZE_MAX, and zip would size its rows by it. With 0,
  // zip() gives an empty list.
  if (columns.empty()) *shortest = 0;
  return ok;
}

// Looks for one item that settles the answer and stops there: a truthy one for any, a falsy one
// for all. The parameter wanted is that item's truth. With no items nothing is found, so any gives
// False and all gives True.
bool any_or_all(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                const char* name, bool wanted) {
  if (!one_argument(args, failure, name)) return false;
  std::vector<Value> held;
  std::span<const Value> items;
  if (!vm.view_items(args.positional[0], held, &items, failure)) return false;
  bool found = false;
  for (const Value& item : items) {
    // Ints and the bools comparisons make are told without the value protocol.
    const bool truth = item.is_int()    ? item.as_int() != 0
                       : item.is_bool() ? item.as_bool()
                                        : vm.truthy(item);
    if (truth == wanted) {
      found = true;
      break;
    }
  }
  // any: some item is truthy; all: no item is falsy.
  *out = Value::from_bool(wanted ? found : !found);
  return true;
}

}  // namespace

// Makes a range object from its three numbers without producing any items. Every argument is
// checked to be an integer before integer_of reads one.
bool builtin_range(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                   const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 1, 3)) return false;
  for (std::uint32_t i = 0; i < args.count; ++i)
    if (!is_integer(args.positional[i])) return fail_not_integer(failure, args.positional[i]);
  std::int64_t start = 0, stop = 0, step = 1;
  // A lone argument is the stop, not the start: range(5) runs from 0 to 5 by 1, while range(2, 10,
  // 3) has start 2, stop 10 and step 3.
  if (args.count == 1) {
    stop = integer_of(args.positional[0]);
  } else {
    start = integer_of(args.positional[0]);
    stop = integer_of(args.positional[1]);
    if (args.count == 3) step = integer_of(args.positional[2]);
  }
  // A step of zero would never reach the stop, so it is refused before the object is made.
  if (step == 0) return fail_with(failure, kFailValue, "range() arg 3 must not be zero");
  RangeObject* range = vm.new_range_object(start, stop, step, false);
  if (!range) return fail_out_of_memory(failure);
  *out = Value::from_object(range);
  return true;
}

// Turns the below flag of extreme into a template argument, so that both builtins have the same
// signature as the others here. True is min, false is max.
template <bool kSmallest>
bool builtin_extreme(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                     const char* name) {
  return extreme(vm, args, out, failure, name, kSmallest);
}
// The template's body is visible only in this source file, so both forms are instantiated here for
// callers elsewhere to link against.
template bool builtin_extreme<true>(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
template bool builtin_extreme<false>(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);

// The type of start picks the way of adding: a list joins lists, a float goes to the compensated
// sum at once, and an integer adds exactly until the first float turns up.
bool builtin_sum(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  if (!check_builtin_keywords(args, failure, name, {"start"})) return false;
  if (!check_builtin_arg_count(args.count, failure, name, 1, 2)) return false;
  std::vector<Value> held;
  std::span<const Value> items;
  if (!vm.view_items(args.positional[0], held, &items, failure)) return false;
  const Value* start_keyword = args.find_keyword("start");
  // The second positional argument comes first, then the keyword, then 0.
  const Value start = args.count == 2 ? args.positional[1]
                      : start_keyword ? *start_keyword
                                      : Value::from_int(0);
  // Tested before any item is looked at, so a str start is refused even when there is nothing to
  // add.
  if (as_str_object(start))
    return fail_with(failure, kFailType, "sum() can't sum strings [use ''.join(seq) instead]");
  if (as_list_object(start)) return sum_lists(vm, start, items, out, failure);
  if (start.is_float()) return sum_floats(start.as_float(), items, 0, out, failure);
  if (!is_integer(start))
    return fail_with(failure, kFailType,
                     std::string("unsupported operand type(s) for +: '") + type_name(start) +
                         "' and 'int'");
  std::int64_t total = integer_of(start);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Value& item = items[i];
    // Hands over the total so far and the index of this item, which is not yet added. For 1, 2,
    // 0.5 the float sum starts from 3.0 at index 2 and gives 3.5.
    if (item.is_float()) return sum_floats(static_cast<double>(total), items, i, out, failure);
    if (!is_integer(item)) return fail_sum_operand(failure, "int", item);
    // Ints here are 64 bits wide: a total beyond that is a failure, and it neither wraps nor turns
    // into a float.
    if (!add_exact(total, integer_of(item), &total))
      return fail_with(failure, kFailOverflow, "integer overflow");
  }
  *out = Value::from_int(total);
  return true;
}

// Without an argument the vector stays empty and an empty list results. A list argument is copied
// item by item, so changing the result leaves the source alone.
bool builtin_list(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                  const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 0, 1)) return false;
  std::vector<Value> items;
  if (args.count == 1 && !vm.collect_items(args.positional[0], items, failure)) return false;
  return make_list_from(vm, failure, out, items);
}

bool builtin_tuple(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                   const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 0, 1)) return false;
  std::vector<Value> items;
  if (args.count == 1 && !vm.collect_items(args.positional[0], items, failure)) return false;
  // The tuple's count is 32 bits wide. Without this test the cast below would cut a larger size
  // down and make a tuple that is too short.
  if (items.size() > UINT32_MAX) return fail_out_of_memory(failure);
  return make_tuple_from(vm, failure, items.data(), static_cast<std::uint32_t>(items.size()), out);
}

// Sorts a copy, so the source keeps its order. The result is a list whatever kind of iterable came
// in.
bool builtin_sorted(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                    const char* name) {
  if (!check_builtin_keywords(args, failure, name, {"key", "reverse"})) return false;
  if (!one_argument(args, failure, name)) return false;
  std::vector<Value> items;
  if (!vm.collect_items(args.positional[0], items, failure)) return false;
  // Null when not passed, hence the pointer test before truthy. Any truthy value turns the order
  // round, not just True.
  const Value* reverse = args.find_keyword("reverse");
  if (!vm.sort_values(items, args.find_keyword("key"), reverse && vm.truthy(*reverse), failure))
    return false;
  return make_list_from(vm, failure, out, items);
}

bool builtin_enumerate(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                       const char* name) {
  if (!check_builtin_keywords(args, failure, name, {"start"})) return false;
  if (!check_builtin_arg_count(args.count, failure, name, 1, 2)) return false;
  std::vector<Value> items;
  if (!vm.collect_items(args.positional[0], items, failure)) return false;
  const Value* start_keyword = args.find_keyword("start");
  const Value start = args.count == 2 ? args.positional[1]
                      : start_keyword ? *start_keyword
                                      : Value::from_int(0);
  if (!is_integer(start)) return fail_not_integer(failure, start);
  // Sized up front, so each tuple is written straight into its slot.
  std::vector<Value> pairs(items.size());
  std::int64_t index = integer_of(start);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The index moves on just before it is needed, not after each pair. A start of INT64_MAX with
    // one item therefore works, and only a second item makes it overflow.
    if (i > 0 && !add_exact(index, 1, &index))
      return fail_with(failure, kFailOverflow, "integer overflow");
    const Value pair[2] = {Value::from_int(index), items[i]};
    if (!make_tuple_from(vm, failure, pair, 2, &pairs[i])) return false;
  }
  return make_list_from(vm, failure, out, pairs);
}

// Rows end with the shortest argument: [1, 2, 3] with [4, 5] gives (1, 4) and (2, 5), and the 3 is
// dropped. The builtin's name is not needed, as any number of arguments will do.
bool builtin_zip(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char*) {
  std::vector<std::vector<Value>> columns;
  std::size_t n = 0;
  if (!collect_arguments(vm, args, 0, columns, &n, failure)) return false;
  std::vector<Value> rows(n);
  // One buffer serves every row, and each pass overwrites all of it before the tuple is made.
  std::vector<Value> row(columns.size());
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t c = 0; c < columns.size(); ++c) row[c] = columns[c][i];
    if (!make_tuple_from(vm, failure, row.data(), static_cast<std::uint32_t>(row.size()), &rows[i]))
      return false;
  }
  return make_list_from(vm, failure, out, rows);
}

bool builtin_reversed(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                      const char* name) {
  if (!one_argument(args, failure, name)) return false;
  // Sets could be collected like other iterables, so they need a refusal of their own. The object
  // is null for a value that is not on the heap, which is left for collect_items to judge.
  const HeapObject* o = args.positional[0].object();
  if (o && o->is_set()) return fail_with(failure, kFailType, "'set' object is not reversible");
  std::vector<Value> items;
  if (!vm.collect_items(args.positional[0], items, failure)) return false;
  std::reverse(items.begin(), items.end());
  return make_list_from(vm, failure, out, items);
}

// Passes the truth that ends the scan: true makes any, false makes all.
template <bool kAny>
bool builtin_any_or_all(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                        const char* name) {
  return any_or_all(vm, args, out, failure, name, kAny);
}
// Instantiated here for the same reason as the two forms of builtin_extreme.
template bool builtin_any_or_all<true>(VM&, const VM::CallArgs&, Value*, VM::Failure*,
                                       const char*);
template bool builtin_any_or_all<false>(VM&, const VM::CallArgs&, Value*, VM::Failure*,
                                        const char*);

// Fills a new dict from the argument first and from the keywords second, so on an equal key the
// keyword has the last word: dict({'a': 1}, a=2) holds 2 under 'a'.
bool builtin_dict(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                  const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 0, 1)) return false;
  DictObject* dict = vm.new_dict_object(4, false);
  if (!dict) return fail_out_of_memory(failure);
  if (args.count == 1) {
    const Value& source = args.positional[0];
    const DictObject* other = as_dict_object(source);
    // Sets share the DictObject type, so is_set has to be asked too. A set has no values to copy
    // and takes the path of pairs below.
    if (other && !other->is_set()) {
      // Walks the source's entry slots directly, in slot order, and takes only those in state 1.
      // The inserts go to the new dict, so they cannot disturb the walk.
      for (std::uint32_t i = 0; i < other->used; ++i) {
        const DictEntry& e = other->entries[i];
        if (e.state == 1 && !vm.dict_set(dict, e.key, e.value)) return vm.fail_store(failure);
      }
    } else {
      std::vector<Value> elements;
      if (!vm.collect_items(source, elements, failure)) return false;
      for (std::size_t i = 0; i < elements.size(); ++i) {
        // Each element must itself collect to exactly two items, the key and the value. One that
        // cannot be collected counts as length 0 and its own failure is dropped, so dict([5])
        // reports element #0 with length 0.
        std::vector<Value> pair;
        VM::Failure ignored;
        if (!vm.collect_items(elements[i], pair, &ignored)) pair.clear();
        if (pair.size() != 2)
          return fail_with(failure, kFailValue,
                           "dictionary update sequence element #" + std::to_string(i) +
                               " has length " + std::to_string(pair.size()) + "; 2 is required");
        if (!vm.dict_set(dict, pair[0], pair[1])) return vm.fail_store(failure);
      }
    }
  }
  // Keyword names are turned into script strs, so they are ordinary keys of the dict.
  for (std::uint32_t i = 0; i < args.keyword_count; ++i) {
    const std::string& keyword = args.keyword_names[i];
    Value key;
    if (!vm.make_str(keyword.data(), keyword.size(), &key, failure)) return false;
    if (!vm.dict_set(dict, key, args.keyword_values[i])) return vm.fail_store(failure);
  }
  *out = Value::from_object(dict);
  return true;
}

// A set is a DictObject whose items are the keys, each with an empty Value, so equal items fall on
// one key.
bool builtin_set(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 0, 1)) return false;
  std::vector<Value> items;
  if (args.count == 1 && !vm.collect_items(args.positional[0], items, failure)) return false;
  if (items.size() > UINT32_MAX) return fail_out_of_memory(failure);
  // Room for every item at once, and never less than 4. Duplicates only make this larger than
  // needed. The cast is exact because of the test above.
  DictObject* set = vm.new_set_object(std::max<std::uint32_t>(static_cast<std::uint32_t>(items.size()), 4), false);
  if (!set) return fail_out_of_memory(failure);
  for (const Value& item : items)
    if (!vm.dict_set(set, item, Value{})) return vm.fail_store(failure);
  *out = Value::from_object(set);
  return true;
}

bool builtin_next(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                  const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 1, 2)) return false;
  const Value& source = args.positional[0];
  Value item;
  bool found = false;
  // An iterator moves on with each call. Any other iterable has no position, and takes the branch
  // that gives its first item.
  if (auto* it = static_cast<IteratorObject*>(object_of_kind(source, ObjectKind::iterator))) {
    bool not_iterable = false;
    found = vm.iterator_next(it, &item, &not_iterable);
    // The VM could not step this source itself, so the items are collected again and the
    // iterator's position picks one. At position 2 of three items it gives the third and moves to
    // 3, where the next call finds nothing.
    if (not_iterable) {
      std::vector<Value> items;
      if (!vm.collect_items(it->iterated, items, failure)) return false;
      found = it->position < items.size();
      if (found) item = items[it->position];
      ++it->position;
    }
  } else {
    // Nothing is remembered between calls, so next([7, 8]) gives 7 every time.
    std::vector<Value> items;
    if (!vm.collect_items(source, items, failure)) return false;
    found = !items.empty();
    if (found) item = items[0];
  }
  if (found) {
    *out = item;
  } else if (args.count == 2) {
    *out = args.positional[1];
  } else {
    // Reached only with one argument. A second argument is the default even when it is None,
    // because the count decides and not the value.
    return fail_with(failure, kFailValue, "next() on an empty sequence, and no default was given");
  }
  return true;
}

bool builtin_map(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  // At least one iterable must follow the function: collect_arguments subtracts 1 from the count,
  // and the calls need a column to draw from.
  if (!check_builtin_arg_count(args.count, failure, name, 2, kNoArgumentMaximum)) return false;
  std::vector<std::vector<Value>> columns;
  std::size_t n = 0;
  // All iterables are collected before the first call, so a function that changes one of them does
  // not alter what is still to come.
  if (!collect_arguments(vm, args, 1, columns, &n, failure)) return false;
  std::vector<Value> results(n);
  std::vector<Value> call_args(columns.size());
  // One call for each row up to the shortest column: [1, 2, 3] with [10, 20] calls the function
  // with (1, 10) and (2, 20). The first failing call ends the map, and no list is made.
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t c = 0; c < columns.size(); ++c) call_args[c] = columns[c][i];
    if (!vm.call_value(args.positional[0], call_args.data(),
                       static_cast<std::uint32_t>(call_args.size()), &results[i], failure))
      return false;
  }
  return make_list_from(vm, failure, out, results);
}

bool builtin_filter(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                    const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 2, 2)) return false;
  std::vector<Value> items;
  if (!vm.collect_items(args.positional[1], items, failure)) return false;
  const Value& function = args.positional[0];
  std::vector<Value> kept;
  for (const Value& item : items) {
    // With None as the function the item is its own verdict, so [0, 1, 2] keeps 1 and 2. What is
    // kept is the item and never the function's result.
    Value verdict = item;
    if (!function.is_none() && !vm.call_value(function, &item, 1, &verdict, failure)) return false;
    if (vm.truthy(verdict)) kept.push_back(item);
  }
  return make_list_from(vm, failure, out, kept);
}

bool builtin_iter(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                  const char* name) {
  if (!one_argument(args, failure, name)) return false;
  const Value& source = args.positional[0];
  // An iterator is handed back itself, so both names share one position.
  if (object_of_kind(source, ObjectKind::iterator)) {
    *out = source;
    return true;
  }
  // Collected only to find out whether the source can be iterated, so that iter() fails here and
  // not at the first next(). The items are dropped: the iterator is made over the source itself.
  std::vector<Value> items;
  if (!vm.collect_items(source, items, failure)) return false;
  IteratorObject* it = vm.new_iterator_object(source, false);
  if (!it) return fail_out_of_memory(failure);
  *out = Value::from_object(it);
  return true;
}

}  // namespace kelto_script
