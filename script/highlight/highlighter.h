// Cuts lines of Kelto Script into coloured spans, one line at a time with a
// one-byte carry for an open triple-quoted string, so that after an edit only
// the touched lines and those whose carry changed are highlighted again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/text/text_lines.h"

namespace klu::code {

enum class TokenKind : std::uint8_t {
  Space = 0,
  Name = 1,
  Keyword = 2,
  Number = 3,
  String = 4,
  Comment = 5,
  Operator = 6,
  Punctuation = 7,
  Function = 8,
  Builtin = 9,
  Type = 10,
  Decorator = 11,
};

struct HighlightSpan {
  TokenKind kind = TokenKind::Space;
  int32_t start = 0;  // byte offset in the line
  int32_t end = 0;    // one past the last byte
};

// What is open at a line's end.
inline constexpr std::uint8_t kCarryNone = 0;
inline constexpr std::uint8_t kCarrySingleTriple = 1;  // inside '''
inline constexpr std::uint8_t kCarryDoubleTriple = 2;  // inside """
// Inside ' or ", whose line ended in a backslash that carries it on.
inline constexpr std::uint8_t kCarrySingleQuote = 3;
inline constexpr std::uint8_t kCarryDoubleQuote = 4;

struct LineHighlight {
  std::vector<HighlightSpan> spans;  // in order, covering the line without gaps
  std::uint8_t carry = kCarryNone;   // into the next line
  int32_t indent = 0;                // leading 0x20 spaces
};

// Highlights one line (no newline in it) starting in the state `carry`.
LineHighlight highlightLine(std::string_view line, std::uint8_t carry);

// Re-kinds the Name spans by their neighbours; running it twice changes nothing.
void classifyIdentifiers(std::string_view line, std::vector<HighlightSpan>& spans);

// One entry per line, each line's carry feeding the next.
void highlightLines(std::vector<LineHighlight>& out, const TextLines& text);

// Brings `highlights` up to date after `change` replaced lines of `text`;
// returns the index one past the last line highlighted again.
int rehighlightLines(std::vector<LineHighlight>& highlights, const TextLines& text,
                     const LineChange& change);

}  // namespace klu::code
