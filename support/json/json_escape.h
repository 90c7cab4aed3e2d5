// Quoting of JSON strings shared by every writer: which bytes are escaped
// and how, and the rule that text which is not UTF-8 is written as U+FFFD
// so that no writer copies an ill-formed byte into a file.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "support/text/utf8.h"

namespace klu {

enum class JsonQuoteStyle : unsigned char {
  compact,  // TAB, LF, CR short; other control bytes as \u00XX; '/' as it is
  pretty,   // also BS and FF short and '/' escaped
};

// For each ASCII byte: 0 when written as it is, 'u' for a \u00XX escape,
// else the letter written after the backslash.
constexpr std::array<char, 128> jsonEscapeTable(JsonQuoteStyle style) {
  std::array<char, 128> table{};
  for (int b = 0; b < 0x20; ++b) table[b] = 'u';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  if (style == JsonQuoteStyle::pretty) {
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['/'] = '/';
  }
  return table;
}

inline constexpr std::array<char, 128> kCompactJsonEscapes = jsonEscapeTable(JsonQuoteStyle::compact);
inline constexpr std::array<char, 128> kPrettyJsonEscapes = jsonEscapeTable(JsonQuoteStyle::pretty);

// Hands the quoted text to put(const char* bytes, size_t count) in pieces:
// runs of bytes that need no escape go out whole.
template <class Put>
void quoteJson(std::string_view text, JsonQuoteStyle style, Put&& put) {
  const auto& table = style == JsonQuoteStyle::pretty ? kPrettyJsonEscapes : kCompactJsonEscapes;
  static constexpr char kHex[] = "0123456789abcdef";
  put("\"", 1);
  const char* s = text.data();
  size_t n = text.size(), run = 0, i = 0;
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      char e = table[b];
      if (e == 0) {
        ++i;
        continue;
      }
      if (i > run) put(s + run, i - run);
      char escape[6] = {'\\', e, '0', '0', kHex[b >> 4], kHex[b & 15]};
      put(escape, e == 'u' ? 6 : 2);
      run = ++i;
      continue;
    }
    Utf8Char c = decodeUtf8(s + i, n - i);
    if (!c.valid) {
      if (i > run) put(s + run, i - run);
      put("\xEF\xBF\xBD", 3);
      run = i + c.length;
    }
    i += c.length;
  }
  if (i > run) put(s + run, i - run);
  put("\"", 1);
}

}  // namespace klu
