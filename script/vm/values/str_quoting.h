// A str written as the language's literal: in apostrophes (double quote
// marks when it holds an apostrophe and no double quote), with backslash
// escapes for the quote, the backslash, tab, CR, LF and other control bytes.
#pragma once

#include <cstddef>
#include <string>

namespace kelto_script {

void append_quoted(std::string& out, const char* data, std::size_t length);
// "\x" and the byte's two lowercase hexadecimal digits.
void append_hex_escape(std::string& out, unsigned char c);

}  // namespace kelto_script
