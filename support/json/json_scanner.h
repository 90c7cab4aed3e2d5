// JsonScanner, the lenient forward-only reader of the editors' side files
// (sprite metadata, tilemaps, bitmap fonts): it reads what it can at the
// current position, never fails and never builds a tree.
#pragma once

#include <cstdint>
#include <string>

#include "support/hex_digit.h"

namespace klu {

// Reads the bytes [pos, end), owned by the caller. Operations that find
// nothing to read leave `pos` after the blanks only, so a loop built on them
// must check that each round moved `pos`.
struct JsonScanner {
  const char* pos = nullptr;
  const char* end = nullptr;

  bool atEnd() const { return pos >= end; }
  // Space, tab, line feed and carriage return.
  void skipBlanks();
  // Skips blanks, then consumes c when it is the next byte.
  bool expect(char c);
  // A quoted string with its escapes resolved; empty, with nothing but the
  // blanks consumed, when no double quote follows. An unclosed string ends
  // with the text.
  std::string readString();
  // A sign, digits and a fraction; 0 when there are none. The conversion
  // reads an exponent as well, though `pos` stops before it.
  double readNumber();
  // "true" gives true and "false" false, each consumed; anything else gives
  // false and consumes nothing.
  bool readBool();
  // Skips one string, bracketed group, word or number. Groups are skipped by
  // counting brackets, so any depth of nesting costs no stack.
  void skipValue();
  // Four hex digits at p, all before `end`.
  bool readHex4(const char* p, uint32_t& value) const;
};

// The members of an object: an optional "{", then `round` (which reads one
// key and its value) until "}" (passed), the end, or a round that consumed
// nothing; a "," after each round is stepped over when it is there.
template <class Round>
void forEachMember(JsonScanner& s, Round&& round) {
  s.expect('{');
  while (true) {
    s.skipBlanks();
    if (s.atEnd()) return;
    if (*s.pos == '}') {
      ++s.pos;
      return;
    }
    const char* before = s.pos;
    round();
    s.expect(',');
    if (s.pos == before) return;
  }
}

// The blanks both lenient JSON readers pass over: space, tab, line feed and
// carriage return. Returns the first other byte's place, or end.
const char* skipJsonBlanks(const char* pos, const char* end);
// Skips blanks, then consumes c when it is the next byte.
bool skipJsonByte(const char*& pos, const char* end, char c);

// Appends a code point as UTF-8. A surrogate keeps its own three-byte form so
// that a lone \uD800 escape is not lost; values above U+10FFFF give U+FFFD.
void appendUtf8CodePoint(std::string& out, uint32_t code);

}  // namespace klu
