// VM::sort_values: keys computed once per item, then an order-keeping merge
// sort of small records; the first ordering failure stops all comparing and
// leaves the items as they were.
#include "script/sorting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "script/vm.h"

namespace kelto_script {

namespace {

struct SortState {
  VM& vm;
  bool reverse = false;
  VM::Failure failure;  // kind stays 0 until a comparison fails
};

}  // namespace

bool VM::sort_values(std::vector<Value>& items, const Value* key, bool reverse,
                     Failure* failure) {
  std::vector<SortRecord> records(items.size());
  const bool keyed = key && !key->is_none();
  for (std::size_t i = 0; i < items.size(); ++i) {
    records[i].position = i;
    if (!keyed) {
      records[i].key = items[i];
    } else if (!call_value(*key, &items[i], 1, &records[i].key, failure)) {
      return false;
    }
  }
  SortState state{*this, reverse, {}};
  // Asked as less(later, earlier) by the merge; equal and unordered keys
  // (a NaN) are never less, so they keep their input order.
  const auto less = [&state](const SortRecord& a, const SortRecord& b) {
    if (state.failure.kind != kFailNone) return false;
    const int order = state.reverse ? state.vm.compare_order(b.key, a.key, &state.failure)
                                    : state.vm.compare_order(a.key, b.key, &state.failure);
    return state.failure.kind == kFailNone && order == -1;
  };
  std::stable_sort(records.begin(), records.end(), less);
  if (state.failure.kind != kFailNone) {
    failure->kind = state.failure.kind;
    failure->message = std::move(state.failure.message);
    return false;
  }
  std::vector<Value> sorted(items.size());
  for (std::size_t i = 0; i < records.size(); ++i) sorted[i] = items[records[i].position];
  items = std::move(sorted);
  return true;
}

}  // namespace kelto_script
