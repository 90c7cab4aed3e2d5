// The literal text of a str, shared by repr and the recorded values' text.
#include "script/vm/values/str_quoting.h"

#include <string_view>

namespace kelto_script {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// The high half of the byte comes first: 0x1B gives \x1b.
void append_hex_escape(std::string& out, unsigned char c) {
  out += "\\x";
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 15];
}

void append_quoted(std::string& out, const char* data, std::size_t length) {
  const std::string_view text(data, length);
  const bool has_apostrophe = text.find('\'') != text.npos;
  // it's is put in double quotes and needs no escape; a text holding both marks keeps apostrophes
  // outside and escapes those inside.
  const char quote = has_apostrophe && text.find('"') == text.npos ? '"' : '\'';
  out += quote;
  for (char ch : text) {
    // Where char is signed, a UTF-8 byte would be negative and pass the c < 0x20 test; unsigned,
    // it is copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == quote || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      append_hex_escape(out, c);
    } else {
      out += ch;
    }
  }
  out += quote;
}

}  // namespace kelto_script
