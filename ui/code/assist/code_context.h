// What surrounds a position inside a call's argument list: which call, which
// argument, whether a keyword is given, whether the position is inside a
// string literal and what a chosen completion would replace. Read from the
// text buffer's highlight spans, so brackets inside strings never count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/highlight/highlighter.h"
#include "support/text/text_lines.h"

namespace klu::code {

class TextBuffer;

// One span of a line that the walks look at: never a blank or a comment.
struct CodeToken {
  int32_t line = 0;
  TokenKind kind = TokenKind::Space;
  int32_t start = 0;
  int32_t end = 0;
};

struct CodeContext {
  bool inCall = false;         // false: every other field stays empty
  std::string callee;          // "world.spawn", also for "world . spawn"
  std::string calleeObject;    // before the callee's last '.'
  std::string calleeName;      // after it, or all of it
  TextPos calleeStart;
  TextPos openParen;
  int32_t argumentIndex = 0;    // commas at the call's own depth before the position
  int32_t positionalIndex = 0;  // earlier arguments that are neither empty nor keywords
  std::string keyword;          // the argument's "name=", when written
  std::vector<std::string> keywordsGiven;
  bool inString = false;
  bool nested = false;  // an unclosed '[', '{' or plain '(' lies between the call and the position
  std::string prefix;   // the string's text or the word's part before the position
  TextPos replaceStart;
  TextPos replaceEnd;
};

// Whether a column lies inside the string literal of a span; just after an
// unclosed literal counts as inside.
bool isInsideString(const std::string& line, const HighlightSpan& span, int column);
std::string tokenText(const std::vector<std::string>& lines, const CodeToken& token);
// Identifiers, function, builtin and type names; with keywords, the words.
bool isNameKind(TokenKind kind);
bool isWordKind(TokenKind kind);
// The character of a one-character operator or punctuation token, else 0.
char tokenSymbol(const std::vector<std::string>& lines, const CodeToken& token);
// At most 50 lines back for the call and 50 forward for its later keywords.
CodeContext contextAt(const TextBuffer& buffer, TextPos pos);
// Whether the call whose '(' stands at openParen is still open at the caret:
// no bracket closes it between the two, over any number of lines.
bool callStillOpen(const TextBuffer& buffer, TextPos caret, TextPos openParen);

}  // namespace klu::code
