// The tokenizer: one forward pass over a module's bytes, turning indentation
// into indent and dedent tokens and every problem into a diagnostic.
#include "script/syntax/tokenizer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "script/syntax/allocation_failure.h"
#include "script/syntax/string_escapes.h"
#include "script/syntax/token_names.h"
#include "script/syntax/utf8_chars.h"
#include "support/hex_digit.h"
#include "support/json/json_number.h"
#include "script/syntax/tokenizer_bytes.h"

namespace kelto_script {

namespace {

bool is_digit(unsigned char c) { return byte_has(c, kByteDigit); }
bool is_letter(unsigned char c) { return byte_has(c, kByteLetter); }
bool is_word_byte(unsigned char c) { return byte_has(c, kByteWord); }
bool is_prefix_letter(unsigned char c) { return c == 'r' || c == 'R' || c == 'f' || c == 'F'; }
bool is_quote(unsigned char c) { return c == '"' || c == '\''; }

int hex_digit_value(unsigned char c) { return klu::hexDigitValue(static_cast<char>(c)); }

bool is_digit_of_base(unsigned char c, int base) {
  if (base == 16) return hex_digit_value(c) >= 0;
  return c >= '0' && c < '0' + base;
}

constexpr std::size_t kSourceBytesPerToken = 4;

}  // namespace

// A position in the source, as the tokenizer walks it.
struct TokenizerMark {
  std::uint64_t position = 0;
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

struct TokenizerState {
  TokenizerState(std::string_view text, SymbolTable& table)
      : source(text.substr(0, kMaxSourceBytes)), symbols(table), whole(text) {}

  std::string_view source;
  SymbolTable& symbols;
  std::vector<Token> tokens;
  DiagnosticList diagnostics;
  std::uint64_t position = 0;
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  std::vector<std::uint32_t> indentation{0};
  std::vector<BracketMark> brackets;
  bool line_has_token = false;
  bool at_line_start = true;
  bool finished = false;  // the end of file is among the tokens
  std::string_view whole;  // the source before its cut to the readable length
  std::string buffer;

  bool at_end() const { return position >= source.size(); }
  // The byte `ahead` places after the position, or 0 past the end (a NUL
  // byte in the source is no token start, so 0 decides nothing wrongly).
  unsigned char peek(std::uint64_t ahead = 0) const {
    const std::uint64_t at = position + ahead;
    return at < source.size() ? static_cast<unsigned char>(source[at]) : 0;
  }

  void advance() {
    const auto c = static_cast<unsigned char>(source[position]);
    ++position;
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  void advance(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) advance();
  }
  // Steps over `count` bytes known to be ASCII and not a LF: each is one
  // column.
  void advance_ascii(std::uint64_t count) {
    position += count;
    column += static_cast<std::uint32_t>(count);
  }
  // Steps over `count` bytes that hold no LF, counting a column for each
  // byte that starts a character.
  void advance_within_line(std::uint64_t count) {
    const std::uint64_t end = position + count;
    for (; position < end; ++position) {
      column += (static_cast<unsigned char>(source[position]) & 0xC0) != 0x80;
    }
  }
  // Bytes from the position up to, not including, the next LF or the end.
  std::uint64_t line_length() const {
    const std::string_view rest = source.substr(position);
    const std::size_t lf = rest.find('\n');
    return lf == std::string_view::npos ? rest.size() : lf;
  }

  TokenizerMark mark() const { return {position, line, column}; }
  void restore(const TokenizerMark& m) {
    position = m.position;
    line = m.line;
    column = m.column;
  }

  // Positions fit 32 bits: the source is cut to kMaxSourceBytes.
  SourceSpan span_from(const TokenizerMark& m) const {
    return {static_cast<std::uint32_t>(m.position), m.line, m.column,
            static_cast<std::uint32_t>(position - m.position)};
  }
  std::string_view text_from(const TokenizerMark& m) const {
    return source.substr(m.position, position - m.position);
  }

  void add_token(TokenKind kind, const SourceSpan& span, std::int32_t text_id = -1,
                 Value value = {}) {
    tokens.push_back(Token{kind, span, text_id, value});
  }
  void add_diagnostic(DiagnosticCode code, const SourceSpan& span, std::string_view text = {}) {
    diagnostics.add(Diagnostic{code, span, text, 0});
  }
  std::int32_t intern(std::string_view text) {
    return static_cast<std::int32_t>(symbols.intern(text));
  }
};

namespace {

// A diagnostic together with the invalid token that covers the same text.
void reject(TokenizerState& s, DiagnosticCode code, const SourceSpan& span,
            std::string_view text = {}) {
  s.add_diagnostic(code, span, text);
  // A run of refused bytes is one invalid token, so that a source of
  // garbage cannot make a token per byte.
  if (!s.tokens.empty()) {
    Token& last = s.tokens.back();
    if (last.kind == TokenKind::invalid && last.span.line == span.line &&
        std::uint64_t{last.span.offset} + last.span.length == span.offset) {
      last.span.length += span.length;
      return;
    }
  }
  s.add_token(TokenKind::invalid, span);
}

void measure_indentation(TokenizerState& s) {
  std::uint64_t p = s.position;
  bool has_tab = false;
  while (p < s.source.size() && (s.source[p] == ' ' || s.source[p] == '\t')) {
    has_tab = has_tab || s.source[p] == '\t';
    ++p;
  }
  // Blank and comment-only lines leave the indentation alone.
  if (p == s.source.size() || s.source[p] == '\n' || s.source[p] == '\r' || s.source[p] == '#') {
    return;
  }
  const TokenizerMark start = s.mark();
  const auto width = static_cast<std::uint32_t>(p - s.position);
  s.advance(width);
  const SourceSpan at_start{static_cast<std::uint32_t>(start.position), start.line, 1, 0};
  SourceSpan over_width = at_start;
  over_width.length = width;
  if (has_tab) s.add_diagnostic(diagnostic_code::tab_in_indentation, over_width);

  if (width > s.indentation.back()) {
    s.indentation.push_back(width);
    s.add_token(TokenKind::indent, over_width);
    return;
  }
  while (width < s.indentation.back()) {
    s.indentation.pop_back();
    s.add_token(TokenKind::dedent, at_start);
  }
  // Between two levels: the width becomes a level of its own, without an
  // indent token, so leaving it later gives one dedent more.
  if (width != s.indentation.back()) {
    s.indentation.push_back(width);
    s.add_diagnostic(diagnostic_code::inconsistent_dedent, over_width);
  }
}

// The keyword a word spells, or "identifier": the perfect hash names the
// only keyword the word could be.
TokenKind keyword_kind(std::string_view word) {
  if (word.size() < kShortestKeyword || word.size() > kLongestKeyword) {
    return TokenKind::identifier;
  }
  const std::uint8_t kind = kKeywordSlots[keyword_slot(word)];
  if (kind != 0 && kKeywordSpellings[kind - kFirstKeywordKind] == word) {
    return static_cast<TokenKind>(kind);
  }
  return TokenKind::identifier;
}

void read_word(TokenizerState& s) {
  const TokenizerMark start = s.mark();
  std::uint64_t end = s.position;
  while (end < s.source.size() && is_word_byte(static_cast<unsigned char>(s.source[end]))) ++end;
  s.advance_ascii(end - s.position);
  const std::string_view word = s.text_from(start);
  const TokenKind kind = keyword_kind(word);
  if (kind != TokenKind::identifier) {
    s.add_token(kind, s.span_from(start));
    return;
  }
  s.add_token(TokenKind::identifier, s.span_from(start), s.intern(word));
}

// Digits of `base`, an "_" taken only when another digit follows it.
void read_digits(TokenizerState& s, int base) {
  while (!s.at_end()) {
    const unsigned char c = s.peek();
    if (is_digit_of_base(c, base)) {
      s.advance_ascii(1);
    } else if (c == '_' && is_digit_of_base(s.peek(1), base)) {
      s.advance_ascii(1);
    } else {
      break;
    }
  }
}

// The value of a decimal float text as the C library's strtod gives it in
// the "C" locale, read without any locale: an out-of-range result is an
// infinity when the number is huge and zero when it is tiny.
double float_from_text(std::string_view text) {
  double value = 0.0;
  klu::readDecimal(text.data(), text.data() + text.size(), value);
  return value;
}

void read_number(TokenizerState& s) {
  const TokenizerMark start = s.mark();
  int base = 10;
  bool is_float = false;
  const unsigned char second = s.peek(1);
  if (s.peek() == '0' && (second == 'b' || second == 'B' || second == 'o' || second == 'O' ||
                          second == 'x' || second == 'X')) {
    base = (second == 'b' || second == 'B') ? 2 : (second == 'o' || second == 'O') ? 8 : 16;
    s.advance_ascii(2);
    read_digits(s, base);
  } else {
    read_digits(s, 10);
    if (s.peek() == '.') {
      const unsigned char after = s.peek(1);
      if (is_digit(after)) {
        s.advance_ascii(1);
        read_digits(s, 10);
        is_float = true;
      } else if (!(is_letter(after) || after == '.' || after == '_')) {
        s.advance_ascii(1);  // "1." is a float
        is_float = true;
      }
    }
    if (s.peek() == 'e' || s.peek() == 'E') {
      const TokenizerMark e = s.mark();
      s.advance_ascii(1);
      if (s.peek() == '+' || s.peek() == '-') s.advance_ascii(1);
      if (is_digit(s.peek())) {
        read_digits(s, 10);
        is_float = true;
      } else {
        s.restore(e);  // the "e" is glued on, and rejected below
      }
    }
  }

  if (!s.at_end() && (s.peek() == '_' || is_letter(s.peek()))) {
    while (!s.at_end() && is_word_byte(s.peek())) s.advance_ascii(1);
    reject(s, diagnostic_code::invalid_number, s.span_from(start), s.text_from(start));
    return;
  }

  const std::string_view literal = s.text_from(start);
  // The digits without the base prefix and the "_" separators; most
  // literals have none, and are read where they stand.
  std::string_view digits = literal.substr(base == 10 ? 0 : 2);
  if (digits.find('_') != std::string_view::npos) {
    s.buffer.clear();
    for (char c : digits) {
      if (c != '_') s.buffer.push_back(c);
    }
    digits = s.buffer;
  }
  if (is_float) {
    s.add_token(TokenKind::floating, s.span_from(start), -1,
                Value::from_float(float_from_text(digits)));
    return;
  }
  if (digits.empty()) {
    reject(s, diagnostic_code::invalid_number, s.span_from(start), literal);
    return;
  }
  std::int64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  (void)end;
  if (error != std::errc()) {
    reject(s, diagnostic_code::integer_out_of_range, s.span_from(start), literal);
    return;
  }
  s.add_token(TokenKind::integer, s.span_from(start), -1, Value::from_int(value));
}

// One escape after its backslash (already consumed); the byte it names is
// at the position.
void read_escape(TokenizerState& s, const TokenizerMark& backslash) {
  const EscapeRead read = read_string_escape(s.source.substr(s.position), s.buffer);
  s.advance();
  s.advance(read.length - 1);
  if (read.kind == EscapeKind::decoded) return;
  SourceSpan span = s.span_from(backslash);
  span.length = 2;
  if (read.kind == EscapeKind::bad_hex) {
    s.add_diagnostic(diagnostic_code::unrecognised_escape, span, "\\x");
  } else {
    s.add_diagnostic(diagnostic_code::unrecognised_escape, span);
  }
}

void read_string(TokenizerState& s) {
  const TokenizerMark start = s.mark();
  bool raw = false;
  bool formatted = false;
  while (is_prefix_letter(s.peek())) {
    raw = raw || s.peek() == 'r' || s.peek() == 'R';
    formatted = formatted || s.peek() == 'f' || s.peek() == 'F';
    s.advance();
  }
  const unsigned char quote = s.peek();
  s.advance();
  const bool triple = s.peek() == quote && s.peek(1) == quote;
  if (triple) s.advance(2);
  const std::uint64_t contents_start = s.position;
  s.buffer.clear();

  for (;;) {
    if (s.at_end()) break;
    const unsigned char c = s.peek();
    if (c == quote) {
      if (!triple || (s.peek(1) == quote && s.peek(2) == quote)) {
        const std::uint64_t contents_end = s.position;
        s.advance(triple ? 3 : 1);
        const std::int32_t id =
            formatted ? s.intern(s.source.substr(contents_start, contents_end - contents_start))
                      : s.intern(s.buffer);
        // An f-string's value tells whether it is raw, which decides how
        // its literal text is decoded.
        s.add_token(formatted ? TokenKind::fstring : TokenKind::string, s.span_from(start), id,
                    formatted ? Value::from_bool(raw) : Value{});
        return;
      }
      s.buffer.push_back(static_cast<char>(c));
      s.advance();
    } else if (c == '\n' && !triple) {
      break;
    } else if (c == '\\') {
      const TokenizerMark backslash = s.mark();
      s.advance();
      if (s.at_end()) break;
      if (raw) {
        s.buffer.push_back('\\');
        s.buffer.push_back(static_cast<char>(s.peek()));
        s.advance();
      } else {
        read_escape(s, backslash);
      }
    } else if (c == '\n') {
      s.buffer.push_back(static_cast<char>(c));
      s.advance();
    } else {
      // A run of bytes that need no decoding is copied at once.
      std::uint64_t end = s.position + 1;
      while (end < s.source.size()) {
        const char b = s.source[end];
        if (b == static_cast<char>(quote) || b == '\\' || b == '\n') break;
        ++end;
      }
      s.buffer.append(s.source.data() + s.position, end - s.position);
      s.advance_within_line(end - s.position);
    }
  }
  reject(s, triple ? diagnostic_code::unterminated_triple_string : diagnostic_code::unterminated_string,
         s.span_from(start));
}

// True when a word starting at the position opens a prefixed string.
bool at_string_prefix(const TokenizerState& s) {
  if (!is_prefix_letter(s.peek())) return false;
  if (is_quote(s.peek(1))) return true;
  return is_prefix_letter(s.peek(1)) && is_quote(s.peek(2));
}

// The operator at the position, longest match first: its kind and length,
// or length 0 for a lone "!".
struct OperatorMatch {
  TokenKind kind;
  unsigned length;
};

OperatorMatch match_operator(const TokenizerState& s) {
  using K = TokenKind;
  const unsigned char c = s.peek();
  const unsigned char next = s.peek(1);
  const unsigned char third = s.peek(2);
  // One character that may take a following "=".
  auto with_assign = [&](K alone, K assigned) {
    return next == '=' ? OperatorMatch{assigned, 2} : OperatorMatch{alone, 1};
  };
  // "*", "/", "<", ">": doubled, then an optional "=".
  auto doubled = [&](K alone, K assigned, K twice, K twice_assigned) {
    if (next == c) {
      return third == '=' ? OperatorMatch{twice_assigned, 3} : OperatorMatch{twice, 2};
    }
    return with_assign(alone, assigned);
  };
  switch (c) {
    case '+': return with_assign(K::plus, K::plus_assign);
    case '-': return next == '>' ? OperatorMatch{K::arrow, 2} : with_assign(K::minus, K::minus_assign);
    case '*': return doubled(K::star, K::star_assign, K::double_star, K::double_star_assign);
    case '/': return doubled(K::slash, K::slash_assign, K::double_slash, K::double_slash_assign);
    case '%': return with_assign(K::percent, K::percent_assign);
    case '@': return with_assign(K::at, K::at_assign);
    case '&': return with_assign(K::amper, K::amper_assign);
    case '|': return with_assign(K::pipe, K::pipe_assign);
    case '^': return with_assign(K::caret, K::caret_assign);
    case '=': return with_assign(K::assign, K::equal);
    case '<': return doubled(K::less, K::less_equal, K::left_shift, K::left_shift_assign);
    case '>': return doubled(K::greater, K::greater_equal, K::right_shift, K::right_shift_assign);
    case ':': return with_assign(K::colon, K::walrus);
    case '!': return next == '=' ? OperatorMatch{K::not_equal, 2} : OperatorMatch{K::invalid, 0};
    case '.': return next == '.' && third == '.' ? OperatorMatch{K::ellipsis, 3} : OperatorMatch{K::dot, 1};
    case '~': return {K::tilde, 1};
    case ',': return {K::comma, 1};
    case ';': return {K::semicolon, 1};
    case '(': return {K::lparen, 1};
    case ')': return {K::rparen, 1};
    case '[': return {K::lbracket, 1};
    case ']': return {K::rbracket, 1};
    case '{': return {K::lbrace, 1};
    case '}': return {K::rbrace, 1};
    default: return {K::invalid, 0};
  }
}

void read_operator(TokenizerState& s) {
  const TokenizerMark start = s.mark();
  const OperatorMatch match = match_operator(s);
  if (match.length == 0) {
    s.advance();
    reject(s, diagnostic_code::invalid_character, s.span_from(start), s.text_from(start));
    return;
  }
  s.advance_ascii(match.length);
  const SourceSpan span = s.span_from(start);
  switch (match.kind) {
    case TokenKind::lparen:
    case TokenKind::lbracket:
    case TokenKind::lbrace:
      s.brackets.push_back(BracketMark{span.offset, span.line, span.column});
      break;
    case TokenKind::rparen:
    case TokenKind::rbracket:
    case TokenKind::rbrace:
      if (s.brackets.empty()) {
        s.add_diagnostic(diagnostic_code::unmatched_closing_bracket, span);
      } else {
        s.brackets.pop_back();
      }
      break;
    default:
      break;
  }
  s.add_token(match.kind, span);
}

// A backslash: joins the line with the next when a line break follows.
void read_backslash(TokenizerState& s) {
  const TokenizerMark start = s.mark();
  if (s.peek(1) == '\n') {
    s.advance(2);
  } else if (s.peek(1) == '\r' && s.peek(2) == '\n') {
    s.advance(3);
  } else {
    s.advance();
    reject(s, diagnostic_code::stray_backslash, s.span_from(start));
  }
}

void finish(TokenizerState& s) {
  const SourceSpan at_end{static_cast<std::uint32_t>(s.position), s.line, s.column, 0};
  if (s.line_has_token) s.add_token(TokenKind::newline, at_end);
  for (const BracketMark& open : s.brackets) {
    s.add_diagnostic(diagnostic_code::unclosed_bracket, SourceSpan{open.offset, open.line, open.column, 1});
  }
  for (std::size_t level = 1; level < s.indentation.size(); ++level) {
    s.add_token(TokenKind::dedent, at_end);
  }
  s.add_token(TokenKind::end_of_file, at_end);
}

// The closing of the pass: what lies past the readable length, the last
// line's newline, the unclosed brackets, the dedents and the end of file.
void close_pass(TokenizerState& s) {
  // Positions are 32-bit: what lies beyond the readable length is refused
  // as one invalid character, so such a module never passes as clean.
  if (s.whole.size() > kMaxSourceBytes) {
    const SourceSpan cut{static_cast<std::uint32_t>(s.position), s.line, s.column, 1};
    reject(s, diagnostic_code::invalid_character, cut, s.whole.substr(kMaxSourceBytes, 1));
    s.line_has_token = true;
  }
  finish(s);
  s.finished = true;
}

// One step of the pass: one token, or a stretch of the source without one;
// the last step closes the pass.
void tokenize_step(TokenizerState& s) {
  if (!s.at_end()) {
    if (s.at_line_start && s.brackets.empty()) measure_indentation(s);
    s.at_line_start = false;
  }
  if (s.at_end()) {
    close_pass(s);
    return;
  }
  const unsigned char c = s.peek();
  const std::size_t tokens_before = s.tokens.size();
  switch (kByteStarts[c]) {
    case ByteStart::line_feed: {
      const TokenizerMark lf = s.mark();
      s.advance();
      s.at_line_start = true;
      if (s.brackets.empty() && s.line_has_token) {
        s.add_token(TokenKind::newline, s.span_from(lf));
        s.line_has_token = false;
      }
      return;
    }
    case ByteStart::blank:
      s.advance_ascii(1);
      return;
    case ByteStart::comment:
      s.advance_within_line(s.line_length());
      return;
    case ByteStart::backslash:
      read_backslash(s);  // its invalid token leaves the line without a token
      return;
    case ByteStart::quote:
      read_string(s);
      break;
    case ByteStart::prefix_letter:
      if (at_string_prefix(s)) {
        read_string(s);
      } else {
        read_word(s);
      }
      break;
    case ByteStart::word:
      read_word(s);
      break;
    case ByteStart::digit:
      read_number(s);
      break;
    case ByteStart::dot:
      if (is_digit(s.peek(1))) {
        read_number(s);
      } else {
        read_operator(s);
      }
      break;
    case ByteStart::operator_byte:
      read_operator(s);
      break;
    case ByteStart::other: {
      const TokenizerMark start = s.mark();
      s.advance();
      reject(s, diagnostic_code::invalid_character, s.span_from(start), s.text_from(start));
      break;
    }
  }
  if (s.tokens.size() > tokens_before) s.line_has_token = true;
}

TokenizeResult tokenize_within_memory(std::string_view source, SymbolTable& symbols) {
  TokenizerState s(source, symbols);
  // Typical code has a token for every four or so bytes: reserving that
  // many spares the vector most of its regrowth copies.
  s.tokens.reserve(s.source.size() / kSourceBytesPerToken + 1);
  while (!s.finished) tokenize_step(s);
  return TokenizeResult{std::move(s.tokens), s.diagnostics.take(s.symbols)};
}

}  // namespace

TokenReader::TokenReader(std::string_view source, SymbolTable& symbols)
    : state_(std::make_unique<TokenizerState>(source, symbols)) {}

TokenReader::~TokenReader() = default;

bool TokenReader::read(std::vector<Token>& out) {
  TokenizerState& s = *state_;
  // A step may still merge its invalid bytes into the last token read, so
  // that one stays behind until the pass is over.
  constexpr std::size_t kBatch = 512;
  while (!s.finished && s.tokens.size() < kBatch) tokenize_step(s);
  const std::size_t keep = s.finished || s.tokens.empty() ? 0 : 1;
  const std::size_t handed = s.tokens.size() - keep;
  if (handed == 0) return false;
  out.insert(out.end(), s.tokens.begin(), s.tokens.begin() + static_cast<std::ptrdiff_t>(handed));
  s.tokens.erase(s.tokens.begin(), s.tokens.begin() + static_cast<std::ptrdiff_t>(handed));
  return true;
}

std::vector<Diagnostic> TokenReader::take_diagnostics() { return state_->diagnostics.take(state_->symbols); }

TokenizeResult tokenize(std::string_view source, SymbolTable& symbols) {
  TokenizeResult result;
  if (ran_within_memory([&] { result = tokenize_within_memory(source, symbols); })) return result;
  result = TokenizeResult{};
  result.tokens.emplace_back();
  result.tokens.back().span = {0, 1, 1, 0};
  result.diagnostics = out_of_memory_diagnostics();
  return result;
}

}  // namespace kelto_script
