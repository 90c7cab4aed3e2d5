// One token of Kelto Script source and its 93 kinds. The kinds are named in
// messages by their display names (token_kind_name).
#pragma once

#include <cstdint>
#include <string_view>

#include "script/syntax/source_span.h"
#include "script/vm/values/value.h"

namespace kelto_script {

enum class TokenKind : std::uint8_t {
  end_of_file = 0,
  newline = 1,
  indent = 2,
  dedent = 3,
  identifier = 4,
  integer = 5,
  floating = 6,
  string = 7,
  fstring = 8,
  // Keywords.
  kw_and = 9,
  kw_as = 10,
  kw_assert = 11,
  kw_break = 12,
  kw_continue = 13,
  kw_def = 14,
  kw_del = 15,
  kw_elif = 16,
  kw_else = 17,
  kw_except = 18,
  kw_false = 19,
  kw_finally = 20,
  kw_for = 21,
  kw_from = 22,
  kw_global = 23,
  kw_if = 24,
  kw_import = 25,
  kw_in = 26,
  kw_is = 27,
  kw_lambda = 28,
  kw_none = 29,
  kw_not = 30,
  kw_or = 31,
  kw_pass = 32,
  kw_raise = 33,
  kw_return = 34,
  kw_true = 35,
  kw_try = 36,
  kw_while = 37,
  kw_component = 38,
  // Reserved words the language does not support.
  kw_class = 39,
  kw_with = 40,
  kw_yield = 41,
  kw_async = 42,
  kw_await = 43,
  kw_nonlocal = 44,
  // Operators and delimiters.
  plus = 45,                // +
  minus = 46,               // -
  star = 47,                // *
  slash = 48,               // /
  double_slash = 49,        // //
  percent = 50,             // %
  double_star = 51,         // **
  at = 52,                  // @
  assign = 53,              // =
  plus_assign = 54,         // +=
  minus_assign = 55,        // -=
  star_assign = 56,         // *=
  slash_assign = 57,        // /=
  double_slash_assign = 58, // //=
  percent_assign = 59,      // %=
  double_star_assign = 60,  // **=
  at_assign = 61,           // @=
  amper = 62,               // &
  pipe = 63,                // |
  caret = 64,               // ^
  tilde = 65,               // ~
  left_shift = 66,          // <<
  right_shift = 67,         // >>
  amper_assign = 68,        // &=
  pipe_assign = 69,         // |=
  caret_assign = 70,        // ^=
  left_shift_assign = 71,   // <<=
  right_shift_assign = 72,  // >>=
  less = 73,                // <
  greater = 74,             // >
  less_equal = 75,          // <=
  greater_equal = 76,       // >=
  equal = 77,               // ==
  not_equal = 78,           // !=
  lparen = 79,              // (
  rparen = 80,              // )
  lbracket = 81,            // [
  rbracket = 82,            // ]
  lbrace = 83,              // {
  rbrace = 84,              // }
  comma = 85,               // ,
  colon = 86,               // :
  dot = 87,                 // .
  semicolon = 88,           // ;
  arrow = 89,               // ->
  walrus = 90,              // :=
  ellipsis = 91,            // ...
  invalid = 92,
};

inline constexpr unsigned kTokenKindCount = 93;

struct Token {
  TokenKind kind = TokenKind::end_of_file;
  SourceSpan span;
  // Symbol id: the name of an identifier, the decoded contents of a string,
  // the raw text between the quotes of an f-string; -1 for other kinds.
  std::int32_t text_id = -1;
  // The literal's value for int and float tokens; for an f-string, whether
  // it is raw; None otherwise.
  Value value;
};

// The display name of a kind ("end of file", "identifier", "+=" ...); "?" for
// a value above 92.
const char* token_kind_name(TokenKind kind);

// True for "class", "with", "yield", "async", "await" and "nonlocal", which
// the language reserves without supporting them.
bool is_unsupported_keyword(TokenKind kind);

// True when the word is one of the language's reserved words ("def", "class",
// "True" ...; "component" is not among them). False for an empty word.
bool is_reserved_word(std::string_view word);

}  // namespace kelto_script
