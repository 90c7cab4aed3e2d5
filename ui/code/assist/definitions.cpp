/*
 * Recognises what a script defines from the highlighter's spans alone, one line at a time, so the
 * text need not parse. definitionsOnLine judges a line by its first three tokens;
 * collectDefinitions runs it over a whole text, while DefinitionTable keeps one slot per line and
 * reads again the lines an edit touched. Changes must reach the table in the order they were made,
 * since each one shifts the slots the next one indexes. The flat list is made from the slots on
 * demand, once something has marked the table stale.
 */
#include "ui/code/assist/definitions.h"

#include <algorithm>
#include <unordered_set>

namespace klu::code {

namespace {

// Both ends are clamped to the line, because substr throws for a start beyond the end; a span past
// the end gives an empty view.
std::string_view spanText(std::string_view line, const HighlightSpan& s) {
  const size_t start = std::min(size_t(s.start), line.size());
  return line.substr(start, std::min(size_t(s.end), line.size()) - start);
}

bool startsInsideString(const std::vector<LineHighlight>& highlights, int32_t line) {
  return line > 0 && size_t(line) <= highlights.size() && highlights[size_t(line) - 1].carry != kCarryNone;
}

// Line numbers are left out of the comparison, as definitions() sets them from the slot index.
bool sameDefinitions(const std::vector<Definition>& a, const std::vector<Definition>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].kind != b[i].kind) return false;
  return true;
}

}  // namespace

void definitionsOnLine(std::string_view line, const LineHighlight& highlight, int32_t lineIndex,
                       std::vector<Definition>& out) {
  const HighlightSpan* taken[3] = {};
  size_t count = 0;
  for (const HighlightSpan& s : highlight.spans) {
    if (s.kind == TokenKind::Space) continue;
    taken[count++] = &s;
    if (count == 3) break;
  }
  if (count < 2) return;
  const std::string_view first = spanText(line, *taken[0]);
  const TokenKind second = taken[1]->kind;
  auto add = [&](const HighlightSpan& name, SymbolKind kind) {
    out.push_back({std::string(spanText(line, name)), kind, lineIndex, {}});
  };
  // A line led by a keyword ends here even when nothing matched, so it cannot reach the assignment
  // test below.
  if (taken[0]->kind == TokenKind::Keyword) {
    if (first == "def" && second == TokenKind::Function) add(*taken[1], SymbolKind::Function);
    else if (first == "class" && second == TokenKind::Type) add(*taken[1], SymbolKind::Class);
    else if (first == "component" && second == TokenKind::Type) add(*taken[1], SymbolKind::Component);
    return;
  }
  // NAME = value at the top level; "a == b" has two '=' spans and assigns nothing.
  if (highlight.indent != 0 || spanText(line, *taken[1]) != "=") return;
  if (taken[0]->kind != TokenKind::Type && taken[0]->kind != TokenKind::Name) return;
  if (count == 3 && spanText(line, *taken[2]) == "=") return;
  // For "speed = 4" the tokens are speed, = and 4, so speed is added as a variable.
  add(*taken[0], SymbolKind::Variable);
}

void keepFirstByName(std::vector<Definition>& list) {
  std::unordered_set<std::string> seen;
  // insert reports false for a name already in the set, which marks the later duplicate for
  // removal.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Definition& d) { return !seen.insert(d.name).second; }),
             list.end());
}

std::vector<Definition> collectDefinitions(const TextLines& lines, const std::vector<LineHighlight>& highlights) {
  std::vector<Definition> out;
  const int32_t count = std::min(lines.lineCount(), int32_t(highlights.size()));
  for (int32_t i = 0; i < count; ++i)
    if (!startsInsideString(highlights, i)) definitionsOnLine(lines.lines()[size_t(i)], highlights[size_t(i)], i, out);
  keepFirstByName(out);
  return out;
}

std::vector<Definition> definitionsOfText(std::string_view source) {
  TextLines lines;
  lines.setText(source);
  std::vector<LineHighlight> highlights;
  highlightLines(highlights, lines);
  return collectDefinitions(lines, highlights);
}

void DefinitionTable::rebuild(const TextLines& lines, const std::vector<LineHighlight>& highlights) {
  slots.assign(size_t(lines.lineCount()), {});
  stale = true;
  for (int32_t i = 0; i < lines.lineCount(); ++i) refreshLine(lines, highlights, i);
}

void DefinitionTable::refreshLine(const TextLines& lines, const std::vector<LineHighlight>& highlights,
                                  int32_t line) {
  if (line < 0 || size_t(line) >= slots.size() || line >= lines.lineCount() || size_t(line) >= highlights.size())
    return;
  std::vector<Definition> fresh;
  if (!startsInsideString(highlights, line))
    definitionsOnLine(lines.lines()[size_t(line)], highlights[size_t(line)], line, fresh);
  // Must run before the slot is overwritten; an edit that leaves the line's definitions equal
  // keeps the flat list valid.
  if (!sameDefinitions(fresh, slots[size_t(line)])) stale = true;
  slots[size_t(line)] = std::move(fresh);
}

void DefinitionTable::applyChange(const TextLines& lines, const std::vector<LineHighlight>& highlights,
                                  const LineChange& change, int32_t highlightEnd) {
  const int32_t f = change.firstLine, o = change.oldCount, n = change.newCount;
  // A change that does not fit the slots, such as one that comes before the first rebuild, starts
  // the table afresh.
  if (slots.empty() || f < 0 || slots.size() < size_t(f) + size_t(std::max(o, 0))) {
    rebuild(lines, highlights);
    return;
  }
  const auto at = slots.begin() + std::ptrdiff_t(f);
  // Just the difference in line count moves slots: 2 lines replaced by 5 insert 3 empty slots at
  // f, and the loop at the end fills f to f + 4.
  if (n > o) {
    slots.insert(at, size_t(n - o), {});
    stale = true;
  } else if (n < o) {
    for (auto s = at; s != at + std::ptrdiff_t(o - n); ++s)
      if (!s->empty()) stale = true;
    slots.erase(at, at + std::ptrdiff_t(o - n));
    stale = true;
  }
  // The new highlighting can reach beyond the edited lines, as when an opened string swallows
  // those below, so the lines up to highlightEnd are read again too.
  const int32_t end = std::min(lines.lineCount(), std::max(highlightEnd, f + n));
  for (int32_t i = f; i < end; ++i) refreshLine(lines, highlights, i);
}

const std::vector<Definition>& DefinitionTable::definitions() {
  if (!stale) return flat;
  flat.clear();
  for (size_t i = 0; i < slots.size(); ++i)
    for (Definition d : slots[i]) {
      // d is a copy; its stored line may predate insertions above it, while the slot index is
      // current.
      d.line = int32_t(i);
      flat.push_back(std::move(d));
    }
  keepFirstByName(flat);
  stale = false;
  ++generation;
  return flat;
}

}  // namespace klu::code
