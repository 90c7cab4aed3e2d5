// UTF-8 decoding, encoding and validation shared by every reader and writer
// of text: a byte sequence that is not UTF-8 stands for U+FFFD, one
// replacement for each maximal ill-formed part, as Unicode recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace klu {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
  char32_t code;    // the code point; U+FFFD when not valid
  unsigned length;  // bytes taken, at least 1
  bool valid;
};

// A byte that continues a multi-byte sequence (10xxxxxx).
inline bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Decodes the sequence at text[0, size); size must be at least 1. Overlong
// forms, surrogates and code points above U+10FFFF are not valid.
Utf8Char decodeUtf8(const char* text, size_t size);

// The lenient reading of editors' texts: a lead byte takes the continuation
// bytes it announces without checking them, as far as the text reaches. A
// continuation byte met in lead position gives its own low six bits and
// sets `stray`. Advances `pos` by at least one byte; pos must be below end.
char32_t decodeLenientUtf8(const char*& pos, const char* end, bool* stray);

// Writes the code point's UTF-8 bytes to out and returns their count (1-4);
// a surrogate or a value above U+10FFFF is written as U+FFFD.
unsigned encodeUtf8(char32_t code, char out[4]);

void appendUtf8(std::string& out, char32_t code);

bool isValidUtf8(std::string_view text);

// The text with each ill-formed part replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

}  // namespace klu
