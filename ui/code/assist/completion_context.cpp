/*
 * Works out from the caret's line alone whether a bare name or a member after a '.' is being
 * typed. completionContextAt finds the span that touches the caret, takes the typed prefix from it
 * and looks for a '.' directly before. If there is one, receiverChain reads the dotted names to
 * its left and receiverType turns that text into a type.
 */
#include "ui/code/assist/completion_context.h"

#include <algorithm>

#include "ui/code/receiver_type.h"
#include "ui/code/text_buffer.h"

namespace klu::code {

namespace {

bool isCompletableName(TokenKind k) {
  return k == TokenKind::Name || k == TokenKind::Function || k == TokenKind::Builtin || k == TokenKind::Type ||
         k == TokenKind::Decorator;
}

std::string spanText(std::string_view line, int32_t start, int32_t end) {
  // Both ends are clamped to the line, so a span reaching beyond it gives a shorter text instead
  // of an exception from substr.
  const size_t from = std::min(size_t(std::max(start, 0)), line.size());
  return std::string(line.substr(from, std::min(size_t(std::max(end, 0)), line.size()) - from));
}

// The '.' that ends exactly at `end`; the last such span when several do.
const HighlightSpan* dotEndingAt(std::string_view line, const std::vector<HighlightSpan>& spans, int32_t end) {
  const HighlightSpan* found = nullptr;
  for (const HighlightSpan& s : spans)
    if (s.kind == TokenKind::Punctuation && s.end == end && size_t(s.start) < line.size() &&
        line[size_t(s.start)] == '.')
      found = &s;
  return found;
}

}  // namespace

// Reads leftwards from the '.', where p is the column at which the next name must end. For the
// last '.' of "self.entity.x" at column 11 it finds entity, then self, and returns "self.entity".
// Spans have to touch, so a blank ends the chain, and a ')' before the '.' gives an empty text.
std::string receiverChain(std::string_view line, const std::vector<HighlightSpan>& spans, int dotColumn) {
  std::vector<std::string> pieces;
  int32_t p = dotColumn;
  while (true) {
    const HighlightSpan* name = nullptr;
    for (const HighlightSpan& s : spans)
      if (s.end == p && (isCompletableName(s.kind) || s.kind == TokenKind::Keyword)) name = &s;
    if (!name) break;
    pieces.push_back(spanText(line, name->start, name->end));
    const HighlightSpan* dot = dotEndingAt(line, spans, name->start);
    if (!dot) break;
    p = dot->start;
  }
  std::string out;
  for (size_t i = pieces.size(); i-- > 0;) {
    out += pieces[i];
    if (i > 0) out += '.';
  }
  return out;
}

CompletionContext completionContextAt(const TextBuffer& buffer, TextPos caret) {
  CompletionContext c;
  caret = buffer.lines.clampPosition(caret);
  c.line = caret.line;
  c.startColumn = c.endColumn = caret.column;
  const std::string& line = buffer.lines.lines()[size_t(caret.line)];
  const std::vector<HighlightSpan>& spans = buffer.highlights[size_t(caret.line)].spans;
  const int32_t column = caret.column;
  if (column == 0 || spans.empty()) return c;
  const HighlightSpan* at = nullptr;
  for (const HighlightSpan& s : spans)
    if (s.start < column && s.end >= column) at = &s;
  if (!at) return c;
  auto member = [&](const std::string& receiver) {
    c.kind = CompletionContext::Kind::Member;
    c.receiver = receiver;
    c.receiverType = receiverType(receiver);
  };
  // A keyword counts only with the caret at its end, because it may be the beginning of a longer
  // name, as "in" is of "input".
  if (isCompletableName(at->kind) || (at->kind == TokenKind::Keyword && at->end == column)) {
    c.prefix = spanText(line, at->start, column);
    c.startColumn = at->start;
    // The range covers the whole word although the prefix ends at the caret, so completing in
    // mid-word replaces the rest as well.
    c.endColumn = at->end;
    // The first '.' in line order that ends at the name's start.
    const HighlightSpan* dot = nullptr;
    for (const HighlightSpan& s : spans)
      if (s.kind == TokenKind::Punctuation && s.end == at->start && size_t(s.start) < line.size() &&
          line[size_t(s.start)] == '.') {
        dot = &s;
        break;
      }
    if (!dot) {
      c.kind = CompletionContext::Kind::Name;
      return c;
    }
    const std::string receiver = receiverChain(line, spans, dot->start);
    // Without a readable receiver the kind is left as it was, so bare names are not offered after
    // a '.'.
    if (!receiver.empty()) member(receiver);
    return c;
  }
  // Directly after a '.' the prefix is empty and the range stays empty at the caret, so a chosen
  // member is purely inserted.
  if (at->kind == TokenKind::Punctuation && at->end == column && size_t(at->start) < line.size() &&
      line[size_t(at->start)] == '.') {
    const std::string receiver = receiverChain(line, spans, at->start);
    if (!receiver.empty()) member(receiver);
  }
  return c;
}

}  // namespace klu::code
