// The backslash escapes of a string literal, decoded with one set of rules
// for plain strings and the literal text of f-strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelto_script {

enum class EscapeKind {
  decoded,       // a known escape, or a backslash before a line end
  bad_hex,       // \x without two hex digits: "x" is kept
  unrecognised,  // any other byte: the backslash and the byte are kept
};

struct EscapeRead {
  EscapeKind kind = EscapeKind::decoded;
  // Bytes read after the backslash: 1, or 3 for a \x escape.
  std::size_t length = 1;
};

// Decodes the escape whose backslash comes just before `after` (which is not
// empty) and appends the bytes it names to out.
EscapeRead read_string_escape(std::string_view after, std::string& out);

}  // namespace kelto_script
