/*
 * Splits a call's argument list by walking the highlight spans forward from its '('. callArguments
 * gathers tokens until a comma or a closing bracket at the call's own depth, and finishArgument
 * turns each group into a CallArgument and empties the group for the next one. The positional
 * counter lives in callArguments and goes along by reference, so a keyword argument takes no
 * index. argumentForParameter then searches the finished list against a signature.
 */
#include "ui/code/assist/call_arguments.h"

#include <algorithm>

#include "ui/code/assist/code_context.h"
#include "ui/code/text_buffer.h"

namespace klu::code {

namespace {

constexpr int32_t kArgumentLines = 50;

void finishArgument(const std::vector<std::string>& lines, std::vector<CodeToken>& tokens, int32_t& positional,
                    std::vector<CallArgument>& out) {
  // An empty group, as after a trailing comma, adds no argument and uses up no positional index.
  if (tokens.empty()) return;
  CallArgument a;
  size_t first = 0;
  // tokenSymbol gives 0 for longer tokens, so a '==' held in one span does not make a keyword
  // argument.
  if (tokens.size() >= 2 && isNameKind(tokens[0].kind) && tokens[1].kind == TokenKind::Operator &&
      tokenSymbol(lines, tokens[1]) == '=') {
    a.keyword = tokenText(lines, tokens[0]);
    a.position = -1;
    first = 2;
  } else {
    a.position = positional++;
  }
  if (first < tokens.size()) {
    const CodeToken& last = tokens.back();
    a.start = {tokens[first].line, tokens[first].start};
    a.end = {last.line, last.end};
    for (size_t i = first; i < tokens.size(); ++i) {
      const CodeToken& t = tokens[i];
      if (i > first) {
        const CodeToken& previous = tokens[i - 1];
        // Blanks between two tokens of one line are copied as written, while a line break and its
        // indentation become a single space.
        if (previous.line == t.line) {
          const std::string& line = lines[size_t(t.line)];
          const size_t from = std::min(size_t(previous.end), line.size());
          a.text += line.substr(from, std::min(size_t(t.start), line.size()) - from);
        } else {
          a.text += ' ';
        }
      }
      a.text += tokenText(lines, t);
    }
    const char quote = a.text.empty() ? 0 : a.text.front();
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    a.isString = tokens.size() - first == 1 && tokens[first].kind == TokenKind::String && a.text.size() > 1 &&
                 (quote == '\'' || quote == '"') && a.text.back() == quote;
    if (a.isString) a.stringValue = a.text.substr(1, a.text.size() - 2);
  } else {
    // For "x=" with no value yet, the range is empty and sits just after the '='.
    const CodeToken& equals = tokens.back();
    a.start = a.end = {equals.line, equals.end};
  }
  out.push_back(std::move(a));
  tokens.clear();
}

}  // namespace

std::vector<CallArgument> callArguments(const TextBuffer& buffer, TextPos openParen) {
  std::vector<CallArgument> out;
  const std::vector<std::string>& lines = buffer.lines.lines();
  if (openParen.line < 0 || openParen.line >= buffer.lines.lineCount()) return out;
  const std::string& parenLine = lines[size_t(openParen.line)];
  if (openParen.column < 0 || size_t(openParen.column) >= parenLine.size() || parenLine[size_t(openParen.column)] != '(')
    return out;
  const int32_t last = std::min(buffer.lines.lineCount() - 1, openParen.line + kArgumentLines - 1);
  std::vector<CodeToken> tokens;
  int32_t positional = 0;
  int depth = 0;
  for (int32_t l = openParen.line; l <= last; ++l)
    for (const HighlightSpan& s : buffer.highlights[size_t(l)].spans) {
      if (l == openParen.line && s.start <= openParen.column) continue;
      if (s.kind == TokenKind::Space || s.kind == TokenKind::Comment) continue;
      const CodeToken t{l, s.kind, s.start, s.end};
      const char c = tokenSymbol(lines, t);
      if (c == ')' || c == ']' || c == '}') {
        if (depth == 0) {
          finishArgument(lines, tokens, positional, out);
          return out;
        }
        // Only brackets opened inside an argument get here, so "f(a, [1, 2])" gives two arguments,
        // the second with the text "[1, 2]".
        --depth;
      } else if (c == ',' && depth == 0) {
        finishArgument(lines, tokens, positional, out);
        continue;
      } else if (c == '(' || c == '[' || c == '{') {
        ++depth;
      }
      tokens.push_back(t);
    }
  finishArgument(lines, tokens, positional, out);
  return out;
}

const CallArgument* argumentForParameter(const std::vector<CallArgument>& arguments, const ApiDoc& signature,
                                         int parameter) {
  if (parameter < 0) return nullptr;
  // A keyword argument's -1 is raised to 0 before the cast, as it would otherwise become a huge
  // index. The returned pointer points into the given vector and is valid only while that stays
  // unchanged.
  for (const CallArgument& a : arguments)
    if (paramIndexForArgument(signature, unsigned(std::max(a.position, 0)), a.keyword) == parameter) return &a;
  return nullptr;
}

}  // namespace klu::code
