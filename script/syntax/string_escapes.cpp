#include "script/syntax/string_escapes.h"

#include <cstdint>

#include "script/syntax/utf8_chars.h"
#include "support/hex_digit.h"

namespace kelto_script {

EscapeRead read_string_escape(std::string_view after, std::string& out) {
  const char c = after[0];
  switch (c) {
    case '\n': return {};  // the line continues
    case '"': case '\'': case '\\': out.push_back(c); return {};
    case '0': out.push_back('\0'); return {};
    case 'a': out.push_back('\a'); return {};
    case 'b': out.push_back('\b'); return {};
    case 'f': out.push_back('\f'); return {};
    case 'n': out.push_back('\n'); return {};
    case 'r': out.push_back('\r'); return {};
    case 't': out.push_back('\t'); return {};
    case 'v': out.push_back('\v'); return {};
    default: break;
  }
  if (c == 'x') {
    const int high = after.size() > 1 ? klu::hexDigitValue(after[1]) : -1;
    const int low = after.size() > 2 ? klu::hexDigitValue(after[2]) : -1;
    if (high >= 0 && low >= 0) {
      // The escape names a character, as in Python: 0x80 and up is its
      // UTF-8 encoding, so the text stays valid and 'caf\xe9' == 'café'.
      append_utf8(out, static_cast<std::uint64_t>(high * 16 + low));
      return {EscapeKind::decoded, 3};
    }
    out.push_back('x');
    return {EscapeKind::bad_hex, 1};
  }
  out.push_back('\\');
  out.push_back(c);
  return {EscapeKind::unrecognised, 1};
}

}  // namespace kelto_script
