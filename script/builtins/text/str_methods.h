// Pieces of the str methods that other code may share: reading str
// arguments, turning start/end arguments into byte offsets, and the
// backward search. VM::call_str_method runs the methods themselves.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"

namespace kelto_script {

// The TypeError "must be str, not <type>" for the value; false.
bool fail_not_str(VM& vm, VM::Failure* failure, const Value& v);

// The str object of a str argument; anything else fails with the TypeError
// "must be str, not <type>".
inline bool expect_str_object(VM& vm, VM::Failure* failure, const Value& v,
                              const StrObject** out) {
  *out = as_str_object(v);
  return *out != nullptr || fail_not_str(vm, failure, v);
}

// The bytes of a str argument, with the same failure.
inline bool expect_str_arg(VM& vm, VM::Failure* failure, const Value& v, std::string_view* out) {
  const StrObject* s = nullptr;
  if (!expect_str_object(vm, failure, v, &s)) return false;
  *out = {s->data(), s->length};
  return true;
}

// Byte offsets of the window that the optional start (positional argument
// at `first`) and end (the one after) give over the str, read as code-point
// positions.
bool text_search_bounds(VM& vm, VM::Failure* failure, const StrObject* s, const VM::CallArgs& args,
                        std::uint32_t first, std::size_t* start, std::size_t* end);

// Texts up to this length are scanned byte by byte for a one-byte needle:
// cheaper than a library search per occurrence.
inline constexpr std::size_t kByteScanLimit = 256;

// The byte offset of the last occurrence of needle starting at or before
// limit, or -1; an empty needle gives min(text length, limit).
std::int64_t rfind_text(std::string_view text, std::string_view needle, std::size_t limit);

// The code-point position of a byte offset of the text.
std::int64_t char_position(std::string_view text, std::uint32_t chars, std::size_t offset);
// The byte offset of a code-point position.
std::size_t char_offset(std::string_view text, std::uint32_t chars, std::int64_t position);

}  // namespace kelto_script
