// Argument checks and shared routines of the builtin functions.
#include "script/builtins/builtin_checks.h"

#include <algorithm>
#include <string>

#include "script/builtins/builtin_names.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/value_protocol.h"

namespace kelto_script {

// Gives the builtins their shared argument checks, failure messages, list and tuple makers and
// modular multiplication, and compares version texts. Failures go through fail_with, which fills
// the caller's Failure, so that pointer must not be null, and returns false; a builtin can
// therefore end with `return fail_with(...)`. Checks return true when the arguments pass and leave
// the Failure alone. The list and tuple makers set *out only once the object is complete.
bool fail_with(VM::Failure* failure, std::uint8_t kind, std::string message) {
  failure->kind = kind;
  failure->message = std::move(message);
  return false;
}

bool fail_out_of_memory(VM::Failure* failure) {
  return fail_with(failure, kFailMemory, kFrameBudgetExhausted);
}

// Both bounds are inclusive. Four arguments to an f that takes one to three give "f() takes 1 to 3
// arguments (4 given)".
bool check_builtin_arg_count(std::uint32_t count, VM::Failure* failure, const char* name,
                             std::uint32_t minimum, std::uint32_t maximum) {
  if (count >= minimum && count <= maximum) return true;
  std::string bound;
  if (minimum == maximum) {
    bound = std::to_string(minimum);
  } else if (maximum == kNoArgumentMaximum) {
    bound = "at least " + std::to_string(minimum);
  } else {
    bound = std::to_string(minimum) + " to " + std::to_string(maximum);
  }
  const bool singular = minimum == 1 && maximum == 1;
  return fail_with(failure, kFailType,
                   std::string(name) + "() takes " + bound + " argument" + (singular ? "" : "s") +
                       " (" + std::to_string(count) + " given)");
}

// Reports the first keyword that is not allowed and looks no further; with an empty list of
// allowed names, the first keyword given fails.
bool check_builtin_keywords(const VM::CallArgs& args, VM::Failure* failure, const char* name,
                            std::initializer_list<std::string_view> allowed) {
  for (std::uint32_t i = 0; i < args.keyword_count; ++i) {
    const std::string& keyword = args.keyword_names[i];
    if (std::find(allowed.begin(), allowed.end(), std::string_view(keyword)) != allowed.end())
      continue;
    return fail_with(failure, kFailType,
                     "'" + keyword + "' is an invalid keyword argument for " + name + "()");
  }
  return true;
}

// The object is used only for a reference; for other tags the message is made from a value that
// carries the tag and no payload.
bool fail_wrong_type(VM::Failure* failure, ValueTag tag, const HeapObject* object,
                     std::string_view prefix) {
  Value v;
  if (tag == ValueTag::ref) {
    v = Value::from_object(object);
  } else {
    v.tag = tag;
  }
  return fail_with(failure, kFailType,
                   std::string(prefix) + ", not '" + type_name(v) + "'");
}

bool fail_not_integer(VM::Failure* failure, const Value& v) {
  return fail_with(failure, kFailType,
                   std::string("'") + type_name(v) + "' object cannot be interpreted as an integer");
}

bool fail_invalid_int_literal(VM::Failure* failure, VM& vm, std::int64_t base,
                              const Value& value) {
  return fail_with(failure, kFailValue,
                   "invalid literal for int() with base " + decimal_text(base) + ": " +
                       vm.quoted_repr(value));
}

bool make_list_from(VM& vm, VM::Failure* failure, Value* out, const std::vector<Value>& items) {
  // Checked before the cast, which would otherwise cut the size down to its low 32 bits.
  if (items.size() > 0xFFFFFFFFu) return fail_out_of_memory(failure);
  const auto count = static_cast<std::uint32_t>(items.size());
  ListObject* list = vm.new_list_object(count >= 5 ? count : 4, false);
  if (!list) return fail_out_of_memory(failure);
  // A frame list with the room takes the values in one copy, as appending
  // them one by one would store them.
  if (list->capacity >= count) {
    std::copy(items.begin(), items.end(), list->items);
    list->count = count;
  } else {
    // With less room than needed, each value is appended by the VM; a failure midway leaves *out
    // as it was.
    for (const Value& v : items)
      if (!vm.list_append(list, v)) return fail_out_of_memory(failure);
  }
  *out = Value::from_object(list);
  return true;
}

bool make_tuple_from(VM& vm, VM::Failure* failure, const Value* items, std::uint32_t count,
                     Value* out) {
  TupleObject* tuple = vm.new_tuple_object(count, false);
  if (!tuple) return fail_out_of_memory(failure);
  std::copy(items, items + count, tuple->items());
  *out = Value::from_object(tuple);
  return true;
}

namespace {

// (x + y) mod m for x, y < m, without overflow.
std::uint64_t add_mod(std::uint64_t x, std::uint64_t y, std::uint64_t m) {
  const std::uint64_t sum = x + y;
  // A sum below x has wrapped past 2^64, and subtracting m wraps it back. For m = 2^64 - 1 and x =
  // y = 2^64 - 2 the sum wraps to 2^64 - 4, and minus m gives 2^64 - 3, the right remainder.
  return (sum < x || sum >= m) ? sum - m : sum;
}

}  // namespace

// Doubles a and adds it for each set bit of b, so no step needs more than 64 bits. m must not be
// 0. For 5 * 6 mod 7, a runs 5, 3, 6; bits 1 and 2 of 6 are set, so the sum goes 3, then 9 - 7 =
// 2.
std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
  a %= m;
  std::uint64_t sum = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1u) sum = add_mod(sum, a, m);
    a = add_mod(a, a, m);
  }
  return sum % m;
}

// A probe that fails counts as a missing attribute, and its reason is dropped.
bool has_attribute(VM& vm, const Value& value, const std::string& name) {
  Value ignored;
  VM::Failure discarded;
  return vm.probe_attribute(value, name, &ignored, &discarded);
}

// False can mean another kind of object, another name, an id without a table entry or a string
// that could not be made; the caller is not told which.
bool builtin_name_attribute(VM& vm, const Value& value, std::string_view name, Value* out) {
  const HeapObject* o = object_of_kind(value, ObjectKind::builtin);
  if (!o || name != "__name__") return false;
  const std::uint32_t id = static_cast<const BuiltinObject*>(o)->builtin;
  if (id >= kBuiltinCount) return false;
  const std::string_view text = kBuiltinFunctionNames[id];
  VM::Failure discarded;
  return vm.make_str(text.data(), text.size(), out, &discarded);
}

}  // namespace kelto_script

namespace klu {

namespace {

// The component at *p (0 without digits), leaving *p after the next '.'.
std::uint32_t read_version_component(const char*& p) {
  std::uint32_t n = 0;
  // Only digits at the start of a component count: "3rc2.1" reads as 3, then 1.
  for (; *p >= '0' && *p <= '9'; ++p) n = n * 10u + static_cast<std::uint32_t>(*p - '0');
  while (*p != '\0' && *p != '.') ++p;
  // Moves to the next component. At the end of the text p stays on the terminator, so further
  // calls keep giving 0.
  if (*p == '.') ++p;
  return n;
}

}  // namespace

// Compares component by component as numbers, so "1.10" is above "1.9". A missing component counts
// as 0, which makes "1.2" equal to "1.2.0", and null reads as the empty text.
int compareVersionText(const char* a, const char* b) {
  const char* p = a ? a : "";
  const char* q = b ? b : "";
  // Goes on until both texts are used up; each round moves forward in a text that has characters
  // left, so the loop ends.
  while (*p != '\0' || *q != '\0') {
    const std::uint32_t x = read_version_component(p);
    const std::uint32_t y = read_version_component(q);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace klu
