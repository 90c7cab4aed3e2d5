// Pieces of the str methods that other code may share: reading str
// arguments, turning start/end arguments into byte offsets, and the
// backward search. VM::call_str_method runs the methods themselves.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/heap_objects.h"
#include "script/vm.h"

namespace kelto_script {

// The bytes of a str argument; anything else fails with the TypeError
// "must be str, not <type>".
bool expect_str_arg(VM& vm, VM::Failure* failure, const Value& v, std::string_view* out);

// Byte offsets of the window that the optional start (positional argument
// at `first`) and end (the one after) give over the str, read as code-point
// positions.
bool text_search_bounds(VM& vm, VM::Failure* failure, const StrObject* s, const VM::CallArgs& args,
                        std::uint32_t first, std::size_t* start, std::size_t* end);

// The byte offset of the last occurrence of needle starting at or before
// limit, or -1; an empty needle gives min(text length, limit).
std::int64_t rfind_text(std::string_view text, std::string_view needle, std::size_t limit);

// The code-point position of a byte offset of the text.
std::int64_t char_position(std::string_view text, std::uint32_t chars, std::size_t offset);
// The byte offset of a code-point position.
std::size_t char_offset(std::string_view text, std::uint32_t chars, std::int64_t position);
// Code points in a byte range.
std::int64_t count_chars(std::string_view bytes);

}  // namespace kelto_script
