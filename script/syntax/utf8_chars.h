// Character routines over the VM's UTF-8 byte strings: measure, step over,
// decode and encode characters, so positions a script sees count code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelto_script {

// Byte length of the character starting at pos: the lead byte and the
// continuation bytes after it; 0 at or past the end.
std::size_t utf8_char_length(std::string_view text, std::size_t pos);

// Byte offset just after the first n characters of a text holding char_count
// characters; ASCII-only texts (bytes == characters) take no walk.
std::size_t utf8_advance(std::string_view text, std::int64_t char_count, std::int64_t n);

// Code point of the character at pos; -1 when it cannot be decoded.
std::int32_t utf8_decode(std::string_view text, std::size_t pos);

// Appends the encoding of code_point; false (and nothing appended) above
// U+10FFFF. Surrogates are encoded like any other code point.
bool append_utf8(std::string& out, std::uint64_t code_point);

}  // namespace kelto_script
