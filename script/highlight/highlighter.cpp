// The highlighter's line scan, the naming of identifiers by their neighbours
// and the re-highlighting of the lines an edit reached.
#include "script/highlight/highlighter.h"

#include <algorithm>
#include <string_view>

#include "script/highlight/highlight_words.h"

namespace klu::code {

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

// Bytes from 0x80 up count as letters, which keeps a multi-byte UTF-8 character inside one span
// without decoding it.
bool isIdentifierStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isIdentifierByte(unsigned char c) { return isIdentifierStart(c) || isDigit(c); }
bool isPrefixByte(char c) { return std::string_view("fFrRbBuU").find(c) != kNotFound; }
bool isQuote(char c) { return c == '\'' || c == '"'; }
bool isOperator(char c) { return std::string_view("+-*/%=<>!&|^~").find(c) != kNotFound; }

template <std::size_t N>
bool inTable(const std::array<std::string_view, N>& table, std::string_view word) {
  for (std::string_view entry : table) {
    if (entry.size() == word.size() && entry == word) return true;
  }
  return false;
}

// Index one past the three closing quotes at or after `from`; a backslash
// skips the byte after it. kNotFound when the line ends first.
std::size_t afterTripleClose(std::string_view line, std::size_t from, char quote) {
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
      continue;
    }
    if (line[i] == quote && i + 2 < line.size() && line[i + 1] == quote && line[i + 2] == quote) return i + 3;
  }
  return kNotFound;
}

std::uint8_t carryOfQuote(char quote) { return quote == '\'' ? kCarrySingleTriple : kCarryDoubleTriple; }

bool isTripleCarry(std::uint8_t carry) { return carry == kCarrySingleTriple || carry == kCarryDoubleTriple; }

// One past the closing quote of a one-line string whose text runs from
// `from`; a backslash skips the byte after it, and one that ends the line
// carries the string on to the next (`carry`).
std::size_t afterSingleClose(std::string_view line, std::size_t from, char quote, std::uint8_t& carry) {
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line[i] == '\\') {
      // Only an unescaped final backslash gets here: in a line ending in two, the first skips the
      // second and the carry is left alone.
      if (i + 1 == line.size()) carry = quote == '\'' ? kCarrySingleQuote : kCarryDoubleQuote;
      ++i;
    } else if (line[i] == quote) {
      return i + 1;
    }
  }
  return line.size();  // unterminated, it leaves nothing open
}

// One past the end of the string literal whose opening quote is at `quote`;
// sets `carry` when it runs past the line (a triple-quoted one, or one
// carried on by a backslash).
std::size_t stringEnd(std::string_view line, std::size_t quote, std::uint8_t& carry) {
  const char q = line[quote];
  // Three quotes are tested for first, since an empty string also begins with two. For '' followed
  // by a space, the one-line path finds the closing quote at once and returns quote + 2.
  if (quote + 2 < line.size() && line[quote + 1] == q && line[quote + 2] == q) {
    const std::size_t end = afterTripleClose(line, quote + 3, q);
    if (end != kNotFound) return end;
    carry = carryOfQuote(q);
    return line.size();
  }
  return afterSingleClose(line, quote + 1, q, carry);
}

// Where a string starting at `at` opens its quote, its prefix skipped;
// kNotFound when no string starts there.
std::size_t stringQuoteAt(std::string_view line, std::size_t at) {
  if (isQuote(line[at])) return at;
  if (!isPrefixByte(line[at])) return kNotFound;
  std::size_t look = at + 1;
  // At most two prefix bytes are skipped, so rb'x' is a string, while bar stops at its a and is
  // left to be scanned as a name. The scan asks only at token starts, so the f in xf'x' is not
  // taken as a prefix.
  if (look < line.size() && isPrefixByte(line[look])) ++look;
  return look < line.size() && isQuote(line[look]) ? look : kNotFound;
}

bool isSingleChar(std::string_view line, const HighlightSpan& span, char c) {
  return span.end - span.start == 1 && line[static_cast<std::size_t>(span.start)] == c;
}

std::string_view spanText(std::string_view line, const HighlightSpan& span) {
  return line.substr(static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.end - span.start));
}

bool isCapitalisedWord(std::string_view word) {
  // Vector2 passes; MAX_SPEED has no lower-case letter and _Node starts with an underscore, so
  // both fail.
  if (word.empty() || word[0] < 'A' || word[0] > 'Z') return false;
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

// Finishes the string left open by the previous line, then cuts the rest into tokens, each
// starting where the last one ended, which is what leaves no gaps. Names are told apart last,
// since that needs the tokens on both sides.
LineHighlight highlightLine(std::string_view line, std::uint8_t carry) {
  LineHighlight out;
  while (static_cast<std::size_t>(out.indent) < line.size() && line[static_cast<std::size_t>(out.indent)] == ' ')
    ++out.indent;
  if (line.empty()) {
    // A one-line string carried on by a backslash ends unclosed at an empty line.
    out.carry = isTripleCarry(carry) ? carry : kCarryNone;
    return out;
  }
  auto emit = [&](TokenKind kind, std::size_t start, std::size_t end) {
    out.spans.push_back({kind, static_cast<int32_t>(start), static_cast<int32_t>(end)});
  };
  bool firstToken = true;
  std::size_t at = 0;
  if (isTripleCarry(carry)) {
    const std::size_t end = afterTripleClose(line, 0, carry == kCarrySingleTriple ? '\'' : '"');
    if (end == kNotFound) {
      emit(TokenKind::String, 0, line.size());
      out.carry = carry;
      classifyIdentifiers(line, out.spans);
      return out;
    }
    emit(TokenKind::String, 0, end);
    at = end;
  }
  // Starts closed whatever came in: only a string that runs past this line sets it, so a carried
  // one-line string without a new trailing backslash ends here.
  std::uint8_t open = kCarryNone;
  if (carry == kCarrySingleQuote || carry == kCarryDoubleQuote) {
    at = afterSingleClose(line, 0, carry == kCarrySingleQuote ? '\'' : '"', open);
    emit(TokenKind::String, 0, at);
  }
  while (at < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[at]);
    std::size_t end = at + 1;
    TokenKind kind = TokenKind::Punctuation;
    // Looked up before the identifier test because prefix letters also start identifiers;
    // otherwise f'x' would split into a name and a string.
    const std::size_t quote = stringQuoteAt(line, at);
    if (c == ' ' || c == '\t') {
      while (end < line.size() && (line[end] == ' ' || line[end] == '\t')) ++end;
      emit(TokenKind::Space, at, end);
      at = end;
      // Skips the firstToken update, so an indented component still counts as the first token.
      continue;
    } else if (c == '#') {
      end = line.size();
      kind = TokenKind::Comment;
    } else if (quote != kNotFound) {
      end = stringEnd(line, quote, open);
      kind = TokenKind::String;
    } else if (isIdentifierStart(c)) {
      while (end < line.size() && isIdentifierByte(static_cast<unsigned char>(line[end]))) ++end;
      const std::string_view word = line.substr(at, end - at);
      const bool keyword = inTable(kHighlightKeywords, word) || (firstToken && word == "component");
      kind = keyword ? TokenKind::Keyword : TokenKind::Name;
    } else if (isDigit(c) || (c == '.' && end < line.size() && isDigit(static_cast<unsigned char>(line[end])))) {
      // Takes letters, digits, underscores and dots without checking the number's form, so 0xFF,
      // 1_000 and 1.5 are each one span.
      while (end < line.size() && (isIdentifierByte(static_cast<unsigned char>(line[end])) || line[end] == '.'))
        ++end;
      kind = TokenKind::Number;
    } else if (isOperator(static_cast<char>(c))) {
      // The end is still at + 1, so == becomes two Operator spans.
      kind = TokenKind::Operator;
    }
    emit(kind, at, end);
    firstToken = false;
    at = end;
  }
  out.carry = open;
  classifyIdentifiers(line, out.spans);
  return out;
}

// A repeat run gives the same kinds because the rules look at neighbours only for their text or
// for being keywords, and a Name is never turned into a Keyword.
void classifyIdentifiers(std::string_view line, std::vector<HighlightSpan>& spans) {
  const std::size_t count = spans.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (spans[i].kind != TokenKind::Name) continue;
    const HighlightSpan* previous = nullptr;
    // With the decrement in the condition, the unsigned index visits i - 1 down to 0, and nothing
    // when i is 0.
    for (std::size_t j = i; j-- > 0;) {
      if (spans[j].kind != TokenKind::Space) {
        previous = &spans[j];
        break;
      }
    }
    const HighlightSpan* next = nullptr;
    for (std::size_t j = i + 1; j < count; ++j) {
      if (spans[j].kind != TokenKind::Space) {
        next = &spans[j];
        break;
      }
    }
    const std::string_view word = spanText(line, spans[i]);
    const std::string_view previousWord = previous ? spanText(line, *previous) : std::string_view();
    const bool previousKeyword = previous && previous->kind == TokenKind::Keyword;
    TokenKind kind = TokenKind::Name;
    // The first rule that fits wins. Thus Vector2(1) is a Type although a bracket follows, print
    // after def is a Function, and x.print( is a Function too because the dot rules the builtin
    // out.
    if (previous && isSingleChar(line, *previous, '@')) {
      kind = TokenKind::Decorator;
    } else if (previousKeyword && (previousWord == "class" || previousWord == "component")) {
      kind = TokenKind::Type;
    } else if (previousKeyword && previousWord == "def") {
      kind = TokenKind::Function;
    } else if (!(previous && isSingleChar(line, *previous, '.')) && inTable(kHighlightBuiltins, word)) {
      kind = TokenKind::Builtin;
    } else if (isCapitalisedWord(word)) {
      kind = TokenKind::Type;
    } else if (next && isSingleChar(line, *next, '(')) {
      kind = TokenKind::Function;
    }
    spans[i].kind = kind;
  }
}

void highlightLines(std::vector<LineHighlight>& out, const TextLines& text) {
  out.clear();
  out.reserve(text.lines().size());
  std::uint8_t carry = kCarryNone;
  for (const std::string& line : text.lines()) {
    out.push_back(highlightLine(line, carry));
    carry = out.back().carry;
  }
}

int rehighlightLines(std::vector<LineHighlight>& highlights, const TextLines& text,
                     const LineChange& change) {
  const int32_t lineCount = text.lineCount();
  const std::size_t first =
      static_cast<std::size_t>(std::clamp<int32_t>(change.firstLine, 0, static_cast<int32_t>(highlights.size())));
  if (change.newCount > change.oldCount) {
    highlights.insert(highlights.begin() + static_cast<std::ptrdiff_t>(first),
                      static_cast<std::size_t>(change.newCount - change.oldCount), LineHighlight{});
  } else if (change.newCount < change.oldCount) {
    const std::size_t erase =
        std::min(static_cast<std::size_t>(change.oldCount - change.newCount), highlights.size() - first);
    highlights.erase(highlights.begin() + static_cast<std::ptrdiff_t>(first),
                     highlights.begin() + static_cast<std::ptrdiff_t>(first + erase));
  }
  // A change record that does not match the text must not leave entries
  // without a line or lines without an entry.
  highlights.resize(static_cast<std::size_t>(lineCount));
  // Signed, because a change with firstLine 0 and newCount 0 gives -1.
  const int64_t lastOfRange = static_cast<int64_t>(first) + change.newCount - 1;
  // The size test is needed because the resize above may have cut the list shorter than first.
  std::uint8_t carry = first > 0 && first <= highlights.size() ? highlights[first - 1].carry : kCarryNone;
  for (std::size_t i = first; i < highlights.size(); ++i) {
    const std::uint8_t oldCarry = highlights[i].carry;
    highlights[i] = highlightLine(text.lines()[i], carry);
    carry = highlights[i].carry;
    // Lines before the end of the range are redone even if their carry is unchanged. From its last
    // line on, an unchanged carry means the next line would start as before, so the loop can stop.
    // Typing an opening ''' turns a carry of 0 into 1, and the loop runs on until a carry agrees
    // or the text ends.
    if (carry == oldCarry && static_cast<int64_t>(i) >= lastOfRange) return static_cast<int>(i + 1);
  }
  return lineCount;
}

}  // namespace klu::code
