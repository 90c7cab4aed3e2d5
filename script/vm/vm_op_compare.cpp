// The comparison opcodes: equality, identity, ordering (with subset order
// between sets) and membership.
#include <cmath>
#include <string_view>

#include "script/builtins/text/text_search.h"
#include "script/builtins/number_ops.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"

namespace kelto_script {
namespace {

// Whether a bool, int or integral float lies on the range's walk.
bool in_range(const RangeObject* range, const Value& item) {
  std::int64_t v = 0;
  // A bool counts as 0 or 1, so True is in a range that holds 1.
  if (item.is_bool() || item.is_int()) {
    v = item.is_bool() ? (item.as_bool() ? 1 : 0) : item.as_int();
  } else if (item.is_float()) {
    const double f = item.as_float();
    // Infinity equals its own floor, so the finite test is needed to keep it from the cast below.
    if (!std::isfinite(f) || f != std::floor(f)) return false;
    // Beyond the int range no range reaches.
    if (f < -9223372036854775808.0 || f >= 9223372036854775808.0) return false;
    // The bounds let -2^63 in and keep 2^63 out, as an int64 cannot hold it, so the cast is
    // defined.
    v = static_cast<std::int64_t>(f);
  } else {
    return false;
  }
  // Widened so that distances between any two ints fit.
  const __int128 start = range->start;
  const __int128 stop = range->stop;
  const __int128 step = range->step;
  const __int128 at = v;
  if (step > 0) {
    if (at < start || at >= stop) return false;
    // For start 2, stop 10, step 3: 8 gives 6 % 3 = 0 and is in, 9 gives 7 % 3 = 1 and is not.
    return (at - start) % step == 0;
  }
  // A falling range mirrors the tests, with stop still excluded. For start 10, stop 2, step -3: 4
  // gives 6 % 3 = 0 and is in, while 2 is refused as the stop. The step must not be 0 here, since
  // it is the divisor.
  if (at > start || at <= stop) return false;
  return (start - at) % -step == 0;
}

}  // namespace

WalkEnd contains_value(const VM& vm, const Value& container, const Value& item, bool* found,
                       const WalkBudget* budget) {
  *found = false;
  const HeapObject* object = container.object();
  // A container that is no object, or of a kind without a case below, holds nothing: the answer is
  // done with `found` false, not a failure.
  if (!object) return WalkEnd::done;
  switch (object->kind) {
    case ObjectKind::str: {
      const StrObject* needle = as_str_object(item);
      // Anything but a str sought in a str is simply not found.
      if (!needle) return WalkEnd::done;
      const auto* haystack = static_cast<const StrObject*>(object);
      // The search's bytes are paid; the loop's next check fails once spent.
      vm.pay_steps(haystack->length / kSearchedBytesPerStep);
      *found = find_bytes(std::string_view(haystack->data(), haystack->length),
                          std::string_view(needle->data(), needle->length)) != std::string_view::npos;
      return WalkEnd::done;
    }
    case ObjectKind::list:
    case ObjectKind::tuple: {
      const Value* items = nullptr;
      std::uint32_t count = 0;
      Value::sequence_items(container, &items, &count);
      // The whole sequence is paid for up front, even when the first item matches.
      vm.pay_steps(std::uint64_t{count} * kStepsPerItemCompared);
      for (std::uint32_t i = 0; i < count; ++i) {
        const WalkEnd end = values_equal(items[i], item, found, budget);
        // Leaves early for two reasons: the comparison did not finish, and `end` tells the caller
        // why, or the item was found, and `end` is done.
        if (end != WalkEnd::done || *found) return end;
      }
      return WalkEnd::done;
    }
    case ObjectKind::dict: {
      // Membership asks about keys; the value only fills the out parameter of dict_get.
      Value value;
      *found = vm.dict_get(static_cast<const DictObject*>(object), item, &value);
      return WalkEnd::done;
    }
    case ObjectKind::range:
      *found = in_range(static_cast<const RangeObject*>(object), item);
      return WalkEnd::done;
    default: return WalkEnd::done;
  }
}

namespace {

// The subset orders between two sets.
bool set_order(const VM& vm, Opcode op, const DictObject* a, const DictObject* b) {
  switch (op) {
    // Comparing the sizes first spares the key walk and makes the order strict: {1} < {1, 2} holds
    // as 1 < 2 and the key is found, while {1} < {1} stops at the sizes.
    case Opcode::compare_lt: return a->live < b->live && vm.all_keys_in(a, b);
    case Opcode::compare_le: return a->live <= b->live && vm.all_keys_in(a, b);
    // The greater orders are the same subset tests with a and b changed over.
    case Opcode::compare_gt: return b->live < a->live && vm.all_keys_in(b, a);
    default: return b->live <= a->live && vm.all_keys_in(b, a);
  }
}

bool order_holds(Opcode op, int r) {
  // An r of 2 makes all four orders false, so both a < b and a >= b can fail. It must be caught
  // first, because 2 > 0 would pass as greater.
  if (r == 2) return false;
  switch (op) {
    case Opcode::compare_lt: return r < 0;
    case Opcode::compare_le: return r <= 0;
    case Opcode::compare_gt: return r > 0;
    default: return r >= 0;
  }
}

// Null for a plain dict or a value that is no object, which sends such operands on to
// compare_order.
const DictObject* set_of(const Value& v) {
  const HeapObject* o = v.object();
  return o && o->is_set() ? static_cast<const DictObject*>(o) : nullptr;
}

}  // namespace

bool VM::op_compare(Opcode op, std::uint32_t, Failure* failure) {
  // The right operand was pushed last and comes off first. Both are gone even when the comparison
  // fails, and a result is pushed only on success.
  const Value b = pop();
  const Value a = pop();
  bool result = false;
  switch (op) {
    case Opcode::compare_eq:
    case Opcode::compare_ne:
      if (!equal_values(a, b, &result, failure)) return false;
      // Keeps the answer for compare_eq and flips it for compare_ne: unequal values give false ==
      // false, which is true.
      result = result == (op == Opcode::compare_eq);
      break;
    case Opcode::compare_is: result = Value::identical(a, b); break;
    case Opcode::compare_is_not: result = !Value::identical(a, b); break;
    case Opcode::compare_in:
    case Opcode::compare_not_in: {
      const WalkBudget budget = walk_budget();
      // For `a in b` the container is b, the right operand. The result counts only if the walk
      // ended normally.
      if (!walk_ended(contains_value(*this, b, a, &result, &budget), failure)) return false;
      result = result == (op == Opcode::compare_in);
      break;
    }
    default: {
      // Numbers and pairs of sets are settled here without a failure; all other pairs go to
      // compare_order.
      if (a.is_number() && b.is_number()) {
        result = order_holds(op, compare_numbers(a, b));
        break;
      }
      const DictObject* set_a = set_of(a);
      const DictObject* set_b = set_of(b);
      if (set_a && set_b) {
        result = set_order(*this, op, set_a, set_b);
        break;
      }
      const int r = compare_order(a, b, failure);
      // The int returned cannot report an error, so the failure's kind is read instead. This
      // relies on `failure` coming in as kFailNone.
      if (failure->kind != kFailNone) return false;
      result = order_holds(op, r);
      break;
    }
  }
  push(Value::from_bool(result));
  return true;
}

}  // namespace kelto_script
