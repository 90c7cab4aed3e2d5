// Argument checks every builtin call runs, the failure texts several
// builtins share, and small routines that builtins, str methods and the
// interpreter share (white space, lists and tuples from a run of values).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "script/vm/values/value.h"
#include "script/vm/vm.h"

namespace kelto_script {

inline constexpr std::uint32_t kNoArgumentMaximum = 0xFFFFFFFFu;

// Sets the failure's kind and message; always false, so a check can end
// its caller with `return fail_with(...)`.
bool fail_with(VM::Failure* failure, std::uint8_t kind, std::string message);

// The frame-budget MemoryError; false.
bool fail_out_of_memory(VM::Failure* failure);

// minimum <= count <= maximum, else the TypeError "f() takes ... (n given)".
bool check_builtin_arg_count(std::uint32_t count, VM::Failure* failure, const char* name,
                             std::uint32_t minimum, std::uint32_t maximum);

// Exactly one positional argument, else the TypeError check_builtin_arg_count gives.
inline bool one_argument(const VM::CallArgs& args, VM::Failure* failure, const char* name) {
  return check_builtin_arg_count(args.count, failure, name, 1, 1);
}

// The keyword's Value, or null when absent or bound to None.
inline const Value* given(const Value* v) { return v && !v->is_none() ? v : nullptr; }

// Every keyword of the call is one of `allowed`, else the TypeError that
// names the first keyword (in call order) that is not.
bool check_builtin_keywords(const VM::CallArgs& args, VM::Failure* failure, const char* name,
                            std::initializer_list<std::string_view> allowed);

// The TypeError prefix + ", not '<type>'".
bool fail_wrong_type(VM::Failure* failure, ValueTag tag, const HeapObject* object,
                     std::string_view prefix);

// Bools count as the ints 0 and 1 wherever a builtin wants an integer.
inline bool is_integer(const Value& v) { return v.is_int() || v.is_bool(); }
inline std::int64_t integer_of(const Value& v) {
  return v.is_bool() ? (v.as_bool() ? 1 : 0) : v.as_int();
}

// The TypeError "'<type>' object cannot be interpreted as an integer".
bool fail_not_integer(VM::Failure* failure, const Value& v);

// The ValueError "invalid literal for int() with base <base>: <repr>".
bool fail_invalid_int_literal(VM::Failure* failure, VM& vm, std::int64_t base,
                              const Value& value);

// Python's str.isspace for one code point.
constexpr bool is_space_code_point(std::uint32_t c) {
  return (c >= 9 && c <= 13) || (c >= 28 && c <= 32) || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// A new frame list of the values, written to *out.
bool make_list_from(VM& vm, VM::Failure* failure, Value* out, const std::vector<Value>& items);
// A new frame tuple of count values copied from items, written to *out.
bool make_tuple_from(VM& vm, VM::Failure* failure, const Value* items, std::uint32_t count,
                     Value* out);

// (a * b) mod m without overflow; m must not be 0.
std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m);

// hasattr(): whether the attribute read succeeds. The read's result and
// failure are thrown away, so the caller's failure is never touched.
bool has_attribute(VM& vm, const Value& value, const std::string& name);

// The "__name__" of a builtin function object as a new frame str; false
// with nothing set for anything else.
bool builtin_name_attribute(VM& vm, const Value& value, std::string_view name, Value* out);

}  // namespace kelto_script

namespace klu {

// -1, 0 or 1 as the dotted version text a is lower than, equal to or higher
// than b; a null pointer reads as the empty text, 1.2 equals 1.2.0.
int compareVersionText(const char* a, const char* b);

}  // namespace klu
