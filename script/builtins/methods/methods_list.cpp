// The methods of lists (changed in place) and of tuples (index and count).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/methods/methods.h"
#include "script/builtins/methods/methods_call.h"
#include "script/builtins/methods/methods_names.h"

namespace kelto_script {
namespace {

// Implements the list methods and the tables for both lists and tuples; a tuple gets only the two
// searches that change nothing. Items that enter the receiver pass through add_item, which obtains
// the form to keep from call.stored before appending. Items that leave go through take_at or
// list_clear, and are either returned to the caller or given to call.dropped. Slots from `count`
// on hold no items, and both removals blank the slots they free.
ListObject* list_of(const MethodCall& call) { return static_cast<ListObject*>(call.self); }

// Adds at the end; a persisted copy that could not be stored is released.
bool add_item(MethodCall& call, const Value& v) {
  Value kept;
  if (!call.stored(v, &kept)) return call.fail_memory();
  if (call.vm.list_append(list_of(call), kept)) return true;
  call.dropped(kept);
  return call.fail_memory();
}

bool list_append(MethodCall& call) { return add_item(call, call.arg(0)); }

bool list_extend(MethodCall& call) {
  std::vector<Value> items;
  // Collects all the items before the first append, so extending a list with itself ends: [1, 2]
  // becomes [1, 2, 1, 2].
  if (!call.vm.collect_items(call.arg(0), items, call.failure)) return false;
  for (const Value& v : items)
    if (!add_item(call, v)) return false;
  return true;
}

bool list_insert(MethodCall& call) {
  std::int64_t i = 0;
  if (!read_integer_arg(call.vm, call.failure, call.arg(0), &i)) return false;
  ListObject* list = list_of(call);
  const std::int64_t n = list->count;
  // Out-of-range positions are clamped, not refused. With n = 3, -1 gives 2, -10 gives -7 and then
  // 0, and 9 gives 3.
  const std::int64_t p = std::clamp<std::int64_t>(i < 0 ? i + n : i, 0, n);
  // Appending first leaves growth and storing to add_item. The items pointer is read only
  // afterwards, as an append may move the array.
  if (!add_item(call, call.arg(1))) return false;
  const Value added = list->items[n];
  // Shifting overwrites slot n, which is why the new item was saved. Inserting x at 1 in [a, b, c]
  // goes from [a, b, c, x] to [a, b, b, c] and then [a, x, b, c].
  std::memmove(static_cast<void*>(list->items + p + 1), list->items + p,
               static_cast<std::size_t>(n - p) * sizeof(Value));
  list->items[p] = added;
  return true;
}

// Takes out the item at i; later items move down one place.
Value take_at(ListObject* list, std::int64_t i) {
  // Needs 0 <= i < count, which both callers ensure. The caller takes over the item: pop returns
  // it, remove drops it.
  const Value item = list->items[i];
  std::memmove(static_cast<void*>(list->items + i), list->items + i + 1,
               static_cast<std::size_t>(list->count - 1 - i) * sizeof(Value));
  --list->count;
  // The shift leaves the last item in its old slot as well, so that stale copy is blanked.
  list->items[list->count] = Value{};
  return item;
}

bool list_pop(MethodCall& call) {
  ListObject* list = list_of(call);
  // Tested before the index is read, so an empty list gives this message whatever the argument.
  if (list->count == 0) return call.fail(kFailIndex, "pop from empty list");
  const std::int64_t n = list->count;
  std::int64_t i = n - 1;
  if (call.args.count == 1) {
    if (!read_integer_arg(call.vm, call.failure, call.arg(0), &i)) return false;
    // Unlike insert, nothing is clamped: with n = 3, -3 gives 0, while -4 gives -1 and fails.
    if (i < 0) i += n;
    if (i < 0 || i >= n) return call.fail(kFailIndex, "pop index out of range");
  }
  *call.out = take_at(list, i);
  return true;
}

bool list_remove(MethodCall& call) {
  ListObject* list = list_of(call);
  for (std::uint32_t i = 0; i < list->count; ++i) {
    bool equal = false;
    if (!call.vm.equal_values(list->items[i], call.arg(0), &equal, call.failure)) return false;
    if (equal) {
      // Only the first equal item goes. Returning at once also means the loop never continues over
      // shifted indexes.
      call.dropped(take_at(list, i));
      return true;
    }
  }
  return call.fail(kFailValue, "list.remove(x): x not in list");
}

bool list_index(MethodCall& call) { return sequence_index(call, "list.index(x): x not in list"); }
bool tuple_index(MethodCall& call) {
  return sequence_index(call, "tuple.index(x): x not in tuple");
}

bool list_clear(MethodCall& call) {
  ListObject* list = list_of(call);
  for (std::uint32_t i = 0; i < list->count; ++i) {
    call.dropped(list->items[i]);
    list->items[i] = Value{};
  }
  // The array itself is kept, so later appends can use its slots again.
  list->count = 0;
  return true;
}

bool list_reverse(MethodCall& call) {
  ListObject* list = list_of(call);
  std::reverse(list->items, list->items + list->count);
  return true;
}

bool list_copy(MethodCall& call) {
  const ListObject* list = list_of(call);
  return make_list_from(call.vm, call.failure, call.out,
                        std::vector<Value>(list->items, list->items + list->count));
}

bool list_sort(MethodCall& call) {
  const Value* key = nullptr;
  bool reverse = false;
  // Unknown keywords are refused before anything is sorted, so the list is unchanged in that case.
  for (std::uint32_t i = 0; i < call.args.keyword_count; ++i) {
    const std::string& name = call.args.keyword_names[i];
    if (name != "key" && name != "reverse") {
      return call.fail(kFailType, "'" + name + "' is an invalid keyword argument for sort()");
    }
  }
  if (const Value* k = call.args.find_keyword("key")) key = k;
  // Any value is accepted for reverse and judged by its truth, so reverse=1 works like True.
  if (const Value* r = call.args.find_keyword("reverse")) reverse = call.vm.truthy(*r);
  ListObject* list = list_of(call);
  // Sorting works on a copy, so a failing comparison or key function does not leave the list half
  // sorted.
  std::vector<Value> items(list->items, list->items + list->count);
  if (!call.vm.sort_values(items, key, reverse, call.failure)) return false;
  // A key function may have changed the list meanwhile; only what both hold is written.
  const std::size_t n = std::min<std::size_t>(items.size(), list->count);
  std::copy(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n), list->items);
  return true;
}

// sort takes no positional arguments: key and reverse are read from the keywords alone. Ranges
// such as 1 to 3 for index cover the optional arguments.
constexpr MethodRow kListRows[] = {
    {method_id::append, 1, 1, list_append}, {method_id::pop, 0, 1, list_pop},
    {method_id::clear, 0, 0, list_clear},   {method_id::insert, 2, 2, list_insert},
    {method_id::index, 1, 3, list_index},   {method_id::count, 1, 1, sequence_count},
    {method_id::remove, 1, 1, list_remove}, {method_id::sort, 0, 0, list_sort},
    {method_id::extend, 1, 1, list_extend}, {method_id::reverse, 0, 0, list_reverse},
    {method_id::copy, 0, 0, list_copy},
};
constexpr RowIndex kListIndex = make_row_index(kListRows);

constexpr MethodRow kTupleRows[] = {
    {method_id::index, 1, 3, tuple_index},
    {method_id::count, 1, 1, sequence_count},
};
constexpr RowIndex kTupleIndex = make_row_index(kTupleRows);

}  // namespace

const MethodRow* list_method_row(std::uint16_t method) {
  return indexed_row(kListRows, kListIndex, method);
}
const MethodRow* tuple_method_row(std::uint16_t method) {
  return indexed_row(kTupleRows, kTupleIndex, method);
}

}  // namespace kelto_script
