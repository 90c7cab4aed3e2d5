// Resolving and checking a method call on a value, and the parts that the
// methods of several kinds share: counts, positions and search windows.
#include "script/builtins/methods/methods.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "script/builtins/methods/methods_call.h"
#include "script/builtins/methods/methods_names.h"
#include "script/vm/values/value_protocol.h"

namespace kelto_script {

// Turns a method id and a receiver into a checked call, and holds the pieces that method bodies
// share. VM::call_method sends strs to their own path; for other kinds it looks up the row,
// rejects unwanted keywords and hands over to run_value_method, which charges
// container_method_work, checks the count and runs the body. Bodies such as sequence_index read
// their arguments through read_window and read_integer_arg. A helper that fails has already
// recorded the failure, so its callers only pass the false on.
const char* method_name(std::uint16_t method) {
  return method < kMethodNameCount ? kMethodNames[method] : "";
}

std::uint16_t find_method_id(std::string_view name) {
  // The position in kMethodNames is the id itself, so the table's order must agree with the method
  // ids. This is a linear scan by text.
  for (std::uint16_t i = 0; i < kMethodNameCount; ++i)
    if (name == kMethodNames[i]) return i;
  return kNoMethod;
}

bool fail_no_method(VM& vm, VM::Failure* failure, const char* type, std::uint16_t method) {
  vm.fail(failure, kFailAttribute,
          std::string("'") + type + "' object has no attribute '" + method_name(method) + "'");
  return false;
}

bool check_method_args(VM& vm, VM::Failure* failure, const char* type, std::uint16_t method,
                       std::uint32_t count, std::uint32_t minimum, std::uint32_t maximum) {
  if (count >= minimum && count <= maximum) return true;
  std::string message =
      std::string(type) + "." + method_name(method) + "() takes " + std::to_string(minimum);
  // Equal bounds give a single number, as in "takes 1 arguments"; bounds of 1 and 3 give "takes 1
  // to 3 arguments".
  if (maximum != minimum) message += " to " + std::to_string(maximum);
  message += " arguments (" + std::to_string(count) + " given)";
  vm.fail(failure, kFailType, std::move(message));
  return false;
}

bool check_str_method_args(VM& vm, VM::Failure* failure, std::uint16_t method, std::uint32_t count,
                           std::uint32_t minimum, std::uint32_t maximum) {
  return check_method_args(vm, failure, "str", method, count, minimum, maximum);
}

bool read_integer_arg(VM& vm, VM::Failure* failure, const Value& v, std::int64_t* out) {
  if (v.is_int()) {
    *out = v.as_int();
    return true;
  }
  if (v.is_bool()) {
    *out = v.as_bool() ? 1 : 0;
    return true;
  }
  // Floats end here as well: they are refused, not truncated.
  vm.fail(failure, kFailType,
          std::string("'") + type_name(v) + "' object cannot be interpreted as an integer");
  return false;
}

namespace {

bool read_bound(VM& vm, VM::Failure* failure, const VM::CallArgs& args, std::uint32_t i,
                std::int64_t count, std::int64_t* bound) {
  // An absent or None bound leaves *bound alone, so the caller must have put the default there
  // already.
  if (i >= args.count || args.positional[i].is_none()) return true;
  std::int64_t n = 0;
  if (!read_integer_arg(vm, failure, args.positional[i], &n)) return false;
  // count is at most 2^32, so adding it to a negative int cannot wrap.
  if (n < 0) n += count;
  *bound = std::clamp<std::int64_t>(n, 0, count);
  return true;
}

}  // namespace

bool read_window(VM& vm, VM::Failure* failure, const VM::CallArgs& args, std::uint32_t first,
                 std::int64_t count, std::int64_t* start, std::int64_t* end) {
  *start = 0;
  *end = count;
  // The defaults are set before these reads because read_bound may write nothing. With a count of
  // 5, a start of -2 becomes 3 and an end of -9 becomes -4, clamped to 0; the end is then raised
  // to 3, so the window is empty and a loop from start to end does not run.
  if (!read_bound(vm, failure, args, first, count, start) ||
      !read_bound(vm, failure, args, first + 1, count, end)) {
    return false;
  }
  *end = std::max(*end, *start);
  return true;
}

bool fail_method_count(MethodCall& call, const MethodRow& row) {
  // The type word comes from the receiver, not from the row.
  return check_method_args(call.vm, call.failure, type_name(call.receiver), call.method,
                           call.args.count, row.minimum, row.maximum);
}

ItemView sequence_view(const HeapObject* object) {
  if (!object) return {};
  if (object->kind == ObjectKind::list) {
    const auto* list = static_cast<const ListObject*>(object);
    return {list->items, list->count};
  }
  if (object->kind == ObjectKind::tuple) {
    const auto* tuple = static_cast<const TupleObject*>(object);
    return {tuple->items(), tuple->count};
  }
  return {};
}

bool sequence_index(MethodCall& call, const char* missing) {
  const ItemView view = sequence_view(call.self);
  std::int64_t start = 0;
  std::int64_t end = 0;
  // The window's bounds start at argument 1, since argument 0 is the value being looked for.
  if (!read_window(call.vm, call.failure, call.args, 1, view.count, &start, &end)) return false;
  for (std::int64_t i = start; i < end; ++i) {
    bool equal = false;
    // The comparison itself can fail, which is different from unequal: that failure goes out as it
    // is, not as the `missing` message.
    if (!call.vm.equal_values(view.items[i], call.arg(0), &equal, call.failure)) return false;
    if (equal) {
      *call.out = Value::from_int(i);
      return true;
    }
  }
  return call.fail(kFailValue, missing);
}

bool sequence_count(MethodCall& call) {
  const ItemView view = sequence_view(call.self);
  std::int64_t n = 0;
  for (std::uint32_t i = 0; i < view.count; ++i) {
    bool equal = false;
    if (!call.vm.equal_values(view.items[i], call.arg(0), &equal, call.failure)) return false;
    // Adds 1 for a match and 0 otherwise.
    n += equal;
  }
  *call.out = Value::from_int(n);
  return true;
}

bool make_set_of(MethodCall& call, const std::vector<Value>& items, Value* out) {
  // Asks for room for every item up front, and for at least 4. A size past 32 bits skips the
  // allocation and ends in the same memory failure as a set that could not be made.
  const std::size_t wanted = std::max<std::size_t>(items.size(), 4);
  DictObject* set = wanted <= UINT32_MAX
                        ? call.vm.new_set_object(static_cast<std::uint32_t>(wanted), false)
                        : nullptr;
  if (!set) return call.fail_memory();
  for (const Value& v : items)
    if (!call.vm.dict_set(set, v, Value{})) return call.fail_memory();
  *out = Value::from_object(set);
  return true;
}

// The row tables hold exactly the methods each kind has.
const MethodRow* container_method_row(const HeapObject* self, std::uint16_t method) {
  // A receiver without a heap object has no row, which call_method reports as a missing method.
  if (!self) return nullptr;
  switch (self->kind) {
    case ObjectKind::list: return list_method_row(method);
    case ObjectKind::tuple: return tuple_method_row(method);
    // Sets and dicts are one object kind with separate row tables, so is_set picks the table.
    case ObjectKind::dict: return self->is_set() ? set_method_row(method) : dict_method_row(method);
    default: return nullptr;
  }
}

std::uint64_t container_method_work(const HeapObject* self, std::uint16_t method) {
  using namespace method_id;
  // Reads self without a null check: call it only once a row was found, since container_method_row
  // gives none for a null receiver.
  switch (self->kind) {
    case ObjectKind::list:
    case ObjectKind::tuple: {
      const std::uint64_t n = self->kind == ObjectKind::list
                                  ? static_cast<const ListObject*>(self)->count
                                  : static_cast<const TupleObject*>(self)->count;
      switch (method) {
        // These are charged for the full length before the body runs, so an index that matches at
        // the first of 100 items still costs 100 * kStepsPerItemCompared.
        case index: case count: case remove:
          return n * kStepsPerItemCompared;
        case insert: case reverse: case copy: case extend:
          return n;
        default: return 0;
      }
    }
    case ObjectKind::dict: {
      // Counts the live entries, not the capacity.
      const std::uint64_t n = static_cast<const DictObject*>(self)->live;
      switch (method) {
        case keys: case values: case items: case copy: case update: case union_:
        case intersection: case difference: case symmetric_difference: case issubset:
        case issuperset:
          return n;
        default: return 0;
      }
    }
    default: return 0;
  }
}

bool VM::call_method(std::uint16_t method, const Value& receiver, const CallArgs& args, Value* out,
                     Failure* failure) {
  HeapObject* self = receiver.object();
  // A str's methods check the method themselves.
  if (self && self->kind == ObjectKind::str)
    return call_str_method(method, receiver, args, out, failure);
  *out = Value{};
  const MethodRow* row = container_method_row(self, method);
  // This must come before self->kind is read below: a row is found only for a non-null self.
  if (!row) return fail_no_method(*this, failure, type_name(receiver), method);
  // Only a list's sort and a dict's update accept keywords; a set's update does not, although a
  // set has the dict kind.
  const bool takes_keywords =
      (self->kind == ObjectKind::list && method == method_id::sort) ||
      (self->kind == ObjectKind::dict && !self->is_set() && method == method_id::update);
  // Checked here because run_value_method compares only args.count with the row's bounds and would
  // let keywords through.
  if (args.keyword_count > 0 && !takes_keywords) {
    fail(failure, kFailType,
         std::string(type_name(receiver)) + "." + method_name(method) +
             "() takes no keyword arguments");
    return false;
  }
  return run_value_method(*this, *row, method, receiver, args, out, failure);
}

}  // namespace kelto_script
