// The methods of values: finding a method id by name, the count check that
// every method runs first, and the Python-style reading of positions.
// VM::call_method and VM::call_str_method run the methods themselves, as
// the interpreter loop does through value_method_row and run_value_method.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "script/builtins/methods/methods_call.h"
#include "script/builtins/methods/methods_names.h"
#include "script/vm/vm.h"

namespace kelto_script {

// The name of a method id; "" past the table.
const char* method_name(std::uint16_t method);
// The id of a method name, or kNoMethod.
std::uint16_t find_method_id(std::string_view name);

struct MethodRow;

// The row of each str method by id (null where a str lacks it); made when
// the program starts, read-only after.
extern const std::array<const MethodRow*, kMethodNameCount> kStrMethodRows;
// The row of a list, tuple, dict or set method; null when the kind lacks it.
const MethodRow* container_method_row(const HeapObject* self, std::uint16_t method);

// The row of a value's method (str, list, tuple, dict or set); null when the
// value's kind lacks the method. Inline: the interpreter loop asks it on
// every method call.
inline const MethodRow* value_method_row(const HeapObject* self, std::uint16_t method) {
  if (self && self->kind == ObjectKind::str)
    return method < kMethodNameCount ? kStrMethodRows[method] : nullptr;
  return container_method_row(self, method);
}

// The failure of a builtin or method, made again: the trace is the
// caller's, not that of a function the callee called. False.
[[gnu::cold]] bool fail_at_caller(VM& vm, VM::Failure* failure);

// Inline, so that the call opcode reaches the method's body through no call
// of its own.
inline bool VM::call_row_method(const MethodRow& row, std::uint16_t method,
                                const Value& receiver, Value* slot, std::uint32_t argc,
                                Failure* failure) {
  CallArgs args;
  args.positional = slot + 1;
  args.count = argc;
  // The result goes straight to the slot: the receiver is the caller's copy
  // and the method reads only the arguments above it.
  if (!run_value_method(*this, row, method, receiver, args, slot, failure)) [[unlikely]] {
    stack_.end_at(slot);
    return fail_at_caller(*this, failure);
  }
  stack_.end_at(slot + 1);
  return true;
}

// The AttributeError "'<type>' object has no attribute '<method>'"; false.
bool fail_no_method(VM& vm, VM::Failure* failure, const char* type, std::uint16_t method);

// minimum <= count <= maximum, else the TypeError
// "<type>.<method>() takes <n> arguments (<g> given)" (or "<min> to <max>").
bool check_method_args(VM& vm, VM::Failure* failure, const char* type, std::uint16_t method,
                       std::uint32_t count, std::uint32_t minimum, std::uint32_t maximum);
// The same check with the type word str.
bool check_str_method_args(VM& vm, VM::Failure* failure, std::uint16_t method, std::uint32_t count,
                           std::uint32_t minimum, std::uint32_t maximum);

// An int as its value and a bool as 0 or 1; any other kind fails with the
// TypeError "'<type>' object cannot be interpreted as an integer".
bool read_integer_arg(VM& vm, VM::Failure* failure, const Value& v, std::int64_t* out);

// A search window over count items from the optional start and end: each
// gets count added when negative and is clamped to [0, count]; absent or
// None means 0 and count. An end below the start leaves an empty window.
bool read_window(VM& vm, VM::Failure* failure, const VM::CallArgs& args, std::uint32_t first,
                 std::int64_t count, std::int64_t* start, std::int64_t* end);

}  // namespace kelto_script
