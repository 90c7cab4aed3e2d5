// Base64 text of bytes (the standard alphabet with "=" padding, no line
// breaks), as the MCP server's picture results and the update feed's keys
// and signatures carry it, and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klu {

// Empty for an empty range, and for one whose text would not fit a string.
std::string base64Encode(const void* data, size_t size);
// The bytes of standard base64 text: blanks, tabs, CR and LF are skipped and
// "=" ends the data; false (and `out` empty) at any other character.
bool base64Decode(const std::string& text, std::vector<uint8_t>& out);
// The same, read strictly, for keys and signatures: after the first "=" only
// "=" and blanks may follow, and a last group of one character is refused
// (padding itself stays optional). False (and `out` empty) otherwise.
bool base64DecodeStrict(const std::string& text, std::vector<uint8_t>& out);

}  // namespace klu
