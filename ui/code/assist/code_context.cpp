/*
 * Finds the call around a position and describes the argument being written there. contextAt
 * collects tokens backwards, so index 0 is the token nearest the position, and looks in that list
 * for the unclosed '('. From there it reads on to higher indices for the callee, and back down to
 * 0 to go through the arguments in source order. keywordsAfter then scans forward from the
 * position for keyword names that come later in the call. callStillOpen is a separate forward
 * check, and the token helpers also serve other walks over highlight spans.
 */
#include "ui/code/assist/code_context.h"

#include <algorithm>
#include <string_view>

#include "ui/code/text_buffer.h"

namespace klu::code {

namespace {

constexpr int32_t kContextLines = 50;

bool isQuote(char c) { return c == '"' || c == '\''; }

// Binds the buffer's lines, so that the walks need to pass only a token. It holds a reference and
// must not outlive those lines.
struct Walk {
  const std::vector<std::string>& lines;

  char symbol(const CodeToken& t) const { return tokenSymbol(lines, t); }
  bool isOpener(const CodeToken& t) const {
    const char c = symbol(t);
    return c == '(' || c == '[' || c == '{';
  }
  bool isCloser(const CodeToken& t) const {
    const char c = symbol(t);
    return c == ')' || c == ']' || c == '}';
  }
  bool isEquals(const CodeToken& t) const { return t.kind == TokenKind::Operator && symbol(t) == '='; }
  std::string text(const CodeToken& t) const { return tokenText(lines, t); }
};

// Words that contextAt takes as a sign that its backward search has left the call and reached
// another statement.
bool isStopKeyword(const std::string& word) {
  return word == "if" || word == "def" || word == "for" || word == "elif" || word == "while" || word == "return";
}

// Books one argument. Those before the position raise positionalIndex unless they are empty or
// keywords; the one holding the position only sets the keyword. With the position at the end of
// "f(1, x=2, " the result is positionalIndex 1, argumentIndex 2 and keywordsGiven holding x.
void finishArgument(const Walk& walk, const std::vector<CodeToken>& argument, bool atPosition, CodeContext& out) {
  const bool keyword = argument.size() >= 2 && isNameKind(argument[0].kind) && walk.isEquals(argument[1]);
  if (keyword) {
    const std::string name = walk.text(argument[0]);
    if (atPosition) out.keyword = name;
    out.keywordsGiven.push_back(name);
  } else if (!atPosition && !argument.empty()) {
    ++out.positionalIndex;
  }
}

// Keyword names given after the position, up to the bracket that closes.
void keywordsAfter(const Walk& walk, const TextBuffer& buffer, TextPos pos, CodeContext& out) {
  const int32_t last = std::min(int32_t(buffer.lines.lineCount()) - 1, pos.line + kContextLines - 1);
  int depth = 0;
  // ownArgument stays true up to the first comma at the call's depth, because the argument holding
  // the position has already been booked by finishArgument.
  bool afterComma = false, ownArgument = true;
  std::string pending;
  for (int32_t l = pos.line; l <= last; ++l)
    for (const HighlightSpan& s : buffer.highlights[size_t(l)].spans) {
      if (l == pos.line && s.start < pos.column) continue;
      if (s.kind == TokenKind::Space || s.kind == TokenKind::Comment) continue;
      const CodeToken t{l, s.kind, s.start, s.end};
      if (walk.isOpener(t)) {
        ++depth;
        afterComma = false;
      } else if (walk.isCloser(t)) {
        if (depth == 0) return;
        --depth;
        afterComma = false;
      } else if (walk.symbol(t) == ',' && depth == 0) {
        pending.clear();
        afterComma = true;
        ownArgument = false;
      } else if (depth == 0 && !ownArgument) {
        // A name counts only when it directly follows a comma and an '=' directly follows it. From
        // the position after a in "f(a, b=1, c)", b becomes pending and is stored at its '=',
        // while c is still pending when the ')' ends the walk.
        if (afterComma && isNameKind(t.kind)) {
          pending = walk.text(t);
        } else if (walk.isEquals(t) && !pending.empty()) {
          out.keywordsGiven.push_back(pending);
          pending.clear();
        } else {
          pending.clear();
        }
        afterComma = false;
      }
    }
}

}  // namespace

bool isNameKind(TokenKind k) {
  return k == TokenKind::Name || k == TokenKind::Function || k == TokenKind::Builtin || k == TokenKind::Type;
}

bool isWordKind(TokenKind k) { return isNameKind(k) || k == TokenKind::Keyword; }

char tokenSymbol(const std::vector<std::string>& lines, const CodeToken& t) {
  // The length test keeps a two-character operator such as '==' from passing for '='.
  if ((t.kind != TokenKind::Operator && t.kind != TokenKind::Punctuation) || t.end - t.start != 1) return 0;
  const std::string& line = lines[size_t(t.line)];
  return size_t(t.start) < line.size() ? line[size_t(t.start)] : 0;
}

// Strictly between the span's ends the answer is plain. Exactly at its end, the text decides
// whether the literal is closed: after "ab" with both quotes the column is outside, after "ab with
// only the first it is inside.
bool isInsideString(const std::string& line, const HighlightSpan& span, int column) {
  if (span.kind != TokenKind::String || column <= span.start) return false;
  if (column < span.end) return true;
  if (column > span.end) return false;
  const size_t start = std::min(size_t(span.start), line.size());
  const size_t stop = std::min(size_t(column), line.size());
  const std::string_view text = std::string_view(line).substr(start, stop - start);
  const size_t n = text.size();
  if (n == 0) return false;
  size_t quoteAt = 0;
  while (quoteAt < n && !isQuote(text[quoteAt])) ++quoteAt;
  if (quoteAt == n) return false;
  const char quote = text[quoteAt];
  // Any prefix letters before the first quote have been skipped; three equal quotes in a row open
  // a triple-quoted literal.
  const size_t q = quoteAt + 3 <= n && text[quoteAt + 1] == quote && text[quoteAt + 2] == quote ? 3 : 1;
  // Too short to hold both the opening and the closing quotes, so still open. This also keeps the
  // index n - q - 1 below from wrapping.
  if (n < quoteAt + 2 * q) return true;
  for (size_t i = 0; i < q; ++i)
    if (text[n - 1 - i] != quote) return true;
  return text[n - q - 1] == '\\';
}

// The token must start within its line, or substr throws; an end beyond the line is cut off.
std::string tokenText(const std::vector<std::string>& lines, const CodeToken& token) {
  const std::string& line = lines[size_t(token.line)];
  const size_t start = size_t(token.start);
  return line.substr(start, std::min(size_t(token.end - token.start), line.size() - start));
}

// Each early return leaves inCall false. The callee and argument fields are filled only once a
// call has been accepted, so a caller never sees half of them.
CodeContext contextAt(const TextBuffer& buffer, TextPos pos) {
  CodeContext out;
  pos = buffer.lines.clampPosition(pos);
  const std::vector<std::string>& lines = buffer.lines.lines();
  const Walk walk{lines};
  const std::string& caretLine = lines[size_t(pos.line)];
  const std::vector<HighlightSpan>& caretSpans = buffer.highlights[size_t(pos.line)].spans;

  // 2. The string at the position, or no comment before it.
  const HighlightSpan* string = nullptr;
  for (const HighlightSpan& s : caretSpans)
    if (isInsideString(caretLine, s, pos.column)) string = &s;
  // Inside a string the backward walk stops at the literal's start, so the unfinished literal does
  // not become a token of the argument.
  int32_t limit = pos.column;
  if (string) {
    limit = string->start;
  } else {
    for (const HighlightSpan& s : caretSpans)
      if (s.kind == TokenKind::Comment && s.start < pos.column) return out;
  }

  // 3. Tokens from the position backwards.
  std::vector<CodeToken> tokens;
  for (int32_t l = pos.line; l >= std::max(0, pos.line - (kContextLines - 1)); --l) {
    const std::vector<HighlightSpan>& spans = buffer.highlights[size_t(l)].spans;
    for (size_t i = spans.size(); i-- > 0;) {
      const HighlightSpan& s = spans[i];
      // A word that runs on past the position is left out, while one that ends exactly there is
      // kept.
      if (l == pos.line && s.end > limit) continue;
      if (s.kind == TokenKind::Space || s.kind == TokenKind::Comment) continue;
      tokens.push_back({l, s.kind, s.start, s.end});
    }
  }
  if (tokens.empty()) return out;

  // 4. The innermost unclosed bracket that opens a call.
  size_t paren = tokens.size();
  int depth = 0;
  bool nested = false;
  // Going backwards, a closer raises the depth and its opener lowers it again, so an opener met at
  // depth 0 is unclosed. In "f(g(1), " the bracket of g is paired off this way and the search
  // reaches that of f.
  for (size_t i = 0; i < tokens.size(); ++i) {
    const CodeToken& t = tokens[i];
    if (walk.isCloser(t)) {
      ++depth;
    } else if (walk.isOpener(t)) {
      if (depth > 0) {
        --depth;
        continue;
      }
      const CodeToken* before = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
      // The name must touch the '(' on the same line. An unclosed bracket without such a name only
      // sets nested, and the search goes on outwards: "f([1, " still finds f.
      if (walk.symbol(t) == '(' && before && before->line == t.line && isNameKind(before->kind) &&
          before->end == t.start) {
        paren = i;
        break;
      }
      // A stop word on the line of the nearest token is let through, so that a conditional
      // expression being typed there does not end the search.
      nested = true;
    } else if (depth == 0 && t.kind == TokenKind::Keyword && t.line != tokens[0].line && isStopKeyword(walk.text(t))) {
      return out;
    }
  }
  if (paren == tokens.size()) return out;
  const CodeToken& open = tokens[paren];

  // 5. The callee: names joined by dots on the parenthesis's line.
  size_t k = paren + 1;
  // Each step of two goes from a name over a '.' to the word before it, leaving k at the callee's
  // first word. For "world.spawn(" it moves from spawn to world.
  while (k + 2 < tokens.size() && tokens[k + 1].line == open.line && walk.symbol(tokens[k + 1]) == '.' &&
         tokens[k + 2].line == open.line && isWordKind(tokens[k + 2].kind))
    k += 2;
  // After def or class the bracket belongs to a definition, whose parameters are not call
  // arguments.
  if (k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Keyword && tokens[k + 1].line == open.line) {
    const std::string word = walk.text(tokens[k + 1]);
    if (word == "def" || word == "class") return out;
  }
  // The tokens lie in reverse, so counting down from k restores the source order.
  for (size_t i = k + 1; i-- > paren + 1;) out.callee += walk.text(tokens[i]);

  // 6.
  const size_t dot = out.callee.rfind('.');
  out.calleeObject = dot == std::string::npos ? std::string() : out.callee.substr(0, dot);
  out.calleeName = dot == std::string::npos ? out.callee : out.callee.substr(dot + 1);
  out.calleeStart = {tokens[k].line, tokens[k].start};
  out.openParen = {open.line, open.start};
  out.inCall = true;
  out.nested = nested;

  // 7. The arguments before the position and the one holding it.
  std::vector<CodeToken> argument;
  int inner = 0;
  // Counting down from the parenthesis goes forward through the source. Of a bracketed value only
  // the opener is recorded, which is enough to make the argument non-empty, and commas inside it
  // do not split. "f(x, [1, 2], " thus ends with argumentIndex 2 and positionalIndex 2.
  for (size_t i = paren; i-- > 0;) {
    const CodeToken& t = tokens[i];
    if (walk.isOpener(t)) {
      if (inner == 0) argument.push_back(t);
      ++inner;
    } else if (walk.isCloser(t)) {
      --inner;
    } else if (inner == 0 && walk.symbol(t) == ',') {
      finishArgument(walk, argument, false, out);
      argument.clear();
      ++out.argumentIndex;
    } else if (inner == 0) {
      argument.push_back(t);
    }
  }
  finishArgument(walk, argument, true, out);

  // 8. What a completion replaces.
  out.replaceStart = out.replaceEnd = pos;
  if (!string) {
    for (const HighlightSpan& s : caretSpans)
      if (isWordKind(s.kind) && s.start < pos.column && pos.column <= s.end) {
        out.prefix = caretLine.substr(size_t(s.start), size_t(pos.column - s.start));
        out.replaceStart = {pos.line, s.start};
        out.replaceEnd = {pos.line, s.end};
      }
  } else {
    out.inString = true;
    size_t quote = size_t(string->start);
    while (quote < caretLine.size() && !isQuote(caretLine[quote])) ++quote;
    if (quote < caretLine.size() && size_t(pos.column) > quote + 1)
      out.prefix = caretLine.substr(quote + 1, size_t(pos.column) - quote - 1);
    out.replaceStart = {pos.line, string->start};
    // A closed literal is replaced whole. An unclosed one may have taken in the rest of the line,
    // so only the part up to the position is replaced.
    out.replaceEnd = isInsideString(caretLine, *string, string->end) ? pos : TextPos{pos.line, string->end};
  }

  // 9.
  keywordsAfter(walk, buffer, pos, out);
  return out;
}

bool callStillOpen(const TextBuffer& buffer, TextPos caret, TextPos openParen) {
  caret = buffer.lines.clampPosition(caret);
  if (!(openParen < caret) || openParen.line < 0 || openParen.line >= buffer.lines.lineCount()) return false;
  const std::vector<std::string>& lines = buffer.lines.lines();
  const std::string& parenLine = lines[size_t(openParen.line)];
  // The text may have been edited since openParen was noted, so the '(' is looked for again before
  // anything is counted.
  if (openParen.column < 0 || size_t(openParen.column) >= parenLine.size() || parenLine[size_t(openParen.column)] != '(')
    return false;
  const Walk walk{lines};
  int depth = 0;
  for (int32_t l = openParen.line; l <= caret.line; ++l)
    for (const HighlightSpan& s : buffer.highlights[size_t(l)].spans) {
      if (l == openParen.line && s.start <= openParen.column) continue;
      // This leaves only the inner loop, but the caret's line is the last one, so the walk ends
      // here too.
      if (l == caret.line && s.start >= caret.column) break;
      const CodeToken t{l, s.kind, s.start, s.end};
      if (walk.isOpener(t)) {
        ++depth;
      } else if (walk.isCloser(t)) {
        // Brackets opened after openParen have all been paired by now, so this closer ends the
        // call itself.
        if (depth == 0) return false;
        --depth;
      }
    }
  return true;
}

}  // namespace klu::code
