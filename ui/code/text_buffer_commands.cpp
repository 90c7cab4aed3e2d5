// The editing commands: typing with bracket pairs, Enter with automatic
// indentation, Tab and outdent, the delete family, the comment toggle,
// paste, the find bar's replacements and a picker's live tries. Each is one
// undo step or joins a run of typing or deleting.
#include "ui/code/text_buffer.h"

#include <algorithm>
#include <array>

#include "ui/code/code_chars.h"

namespace klu::code {
namespace {

char closerOf(char open) {
  switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    default: return 0;
  }
}

bool isOpener(char c) { return closerOf(c) != 0; }

// Statements after which the next line steps one indentation back.
constexpr std::array<std::string_view, 5> kDedentKeywords = {"return", "pass", "break", "continue", "raise"};

// A word counts only where the statement ends or a character of a class other than 0 follows:
// "return x" and "pass" match, "returned" does not.
bool startsWithDedentKeyword(std::string_view statement) {
  for (std::string_view word : kDedentKeywords) {
    if (statement.substr(0, word.size()) != word) continue;
    if (statement.size() == word.size() || charClass(static_cast<unsigned char>(statement[word.size()])) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The caret must be at the end of the marked text before endMarkedText runs, because that call
// stores caret and anchor in the undo step.
void TextBuffer::commitComposition() {
  if (!composing) return;
  caret = anchor = lines.clampPosition(markedRange.end);
  endMarkedText();
}

void TextBuffer::replaceAndPlaceCaret(TextRange range, std::string_view text, EditKind kind, bool mergeable) {
  beginGroup(kind, mergeable);
  caret = anchor = replaceRange(range, text);
  endGroup();
}

// The two positions may come in either order: replaceRange writes the range back ordered, and the
// caret goes to its start.
void TextBuffer::removeRange(TextPos from, TextPos to, EditKind kind, bool mergeable) {
  beginGroup(kind, mergeable);
  TextRange range{from, to};
  replaceRange(range, "");
  caret = anchor = range.start;
  endGroup();
}

void TextBuffer::insertText(std::string_view text) {
  // The marked text is already in the lines, so the final text replaces it unrecorded and
  // endMarkedText then records one step for the whole composition.
  if (composing) {
    markedRange.start = lines.clampPosition(markedRange.start);
    markedRange.end = applyReplacement(markedRange, text);
    caret = anchor = markedRange.end;
    preferredX = -1;
    endMarkedText();
    return;
  }
  if (text.empty()) return;
  if (text == "\t") {
    insertTab();
    return;
  }
  if (text == "\n" || text == "\r") {
    insertNewline();
    return;
  }
  preferredX = -1;
  const std::string& line = lines.lines()[size_t(caret.line)];
  const char next = size_t(caret.column) < line.size() ? line[size_t(caret.column)] : 0;
  const char prev = caret.column > 0 ? line[size_t(caret.column - 1)] : 0;
  const char t = text.size() == 1 ? text[0] : 0;
  if (text.size() == 1 && !hasSelection()) {
    const bool closer = t == ')' || t == ']' || t == '}' || ((t == '"' || t == '\'') && prev != '\\');
    // Types over a closer that is already there: with the caret between ( and ), a typed ) only
    // moves it one column on. Nothing is edited, so breakMerge keeps later typing out of the step
    // before.
    if (closeBrackets && next == t && closer) {
      caret = anchor = {caret.line, caret.column + 1};
      history.breakMerge = true;
      return;
    }
    // The first character of a word after a blank starts a new undo step, so a run of typing is
    // undone in pieces.
    if (charClass(static_cast<unsigned char>(t)) == 0 && isBlank(prev)) history.breakMerge = true;
    const std::string_view pairsBefore(" ),:]}", 7);  // the NUL of the line's end included
    // A pair goes in only before a blank, a closer, a comma, a colon or the line's end; before a
    // name the opener is typed alone.
    if (closeBrackets && isOpener(t) && pairsBefore.find(next) != std::string_view::npos) {
      const char pair[2] = {t, closerOf(t)};
      TextRange at{caret, caret};
      beginGroup(EditKind::Typing, true);
      const TextPos end = replaceRange(at, {pair, 2});
      caret = anchor = {end.line, end.column - 1};
      endGroup();
      history.breakMerge = true;
      return;
    }
  }
  // Wraps the selection instead of replacing it: ( typed over ab gives (ab) with ab still
  // selected.
  if (text.size() == 1 && hasSelection() && closeBrackets && isOpener(t)) {
    TextRange range{anchor, caret};
    const std::string selected = lines.textInRange(range);
    std::string wrapped(1, t);
    wrapped += selected;
    wrapped += closerOf(t);
    beginGroup(EditKind::Command, false);
    replaceRange(range, wrapped);
    anchor = {range.start.line, range.start.column + 1};
    caret = advancePosition(anchor, selected);
    endGroup();
    return;
  }
  replaceAndPlaceCaret({anchor, caret}, text, EditKind::Typing, !hasSelection());
}

// Works out the new line's indentation from the code before the caret. Removing the selection and
// breaking the line share one group, so one undo restores both.
void TextBuffer::insertNewline() {
  commitComposition();
  preferredX = -1;
  history.breakMerge = true;
  const int32_t w = std::max(indentWidth, 1);
  beginGroup(EditKind::Command, false);
  if (hasSelection()) {
    TextRange range{anchor, caret};
    replaceRange(range, "");
    caret = anchor = range.start;
  }
  const int32_t r = caret.line, c = caret.column;
  // A copy, since the replacements below change the line. It is read only after the selection is
  // gone.
  const std::string s = lines.lines()[size_t(r)];
  const int32_t n = int32_t(s.size());
  const int32_t i = std::min(highlights[size_t(r)].indent, n);
  // m becomes the end of the code before the caret. For "x = 1  # note:" with the caret at the
  // end, the comment starts at 7 and skipping the blanks brings m to 5, so the comment's colon
  // does not indent the next line.
  int32_t m = c;
  for (const HighlightSpan& span : highlights[size_t(r)].spans) {
    if (span.kind == TokenKind::Comment && span.start < m) m = span.start;
  }
  while (m > 0 && isBlank(s[size_t(m - 1)])) --m;
  const int32_t len = std::min(n, m);
  const char last = len > 0 ? s[size_t(len - 1)] : 0;
  const int32_t base = std::min(c, i);
  // Spaces after the caret are swallowed with the break, so the rest of the line starts exactly at
  // the new indentation.
  int32_t k = 0;
  const char here = c < n ? s[size_t(c)] : 0;
  if (c < n) {
    while (c + k < n && s[size_t(c + k)] == ' ') ++k;
  }
  int32_t d = base;
  // Between a pair the closer gets its own line: with base 4 and w 4, the caret goes to an inner
  // line of 8 spaces and the closer follows below after 4.
  if (isOpener(last) && k == 0 && here == closerOf(last)) {
    std::string opened = "\n" + std::string(size_t(base + w), ' ') + "\n" + std::string(size_t(base), ' ');
    TextRange at{caret, caret};
    replaceRange(at, opened);
    caret = anchor = {r + 1, base + w};
    endGroup();
    history.breakMerge = true;
    return;
  }
  if (isOpener(last) || last == ':') {
    d = base + w;
  } else if (c >= n) {
    // The cap at len matters for a line of blanks or only a comment, whose code ends before its
    // indentation does. After "        return x" with w 4, base 8 gives 4.
    const int32_t from = std::min(len, i);
    if (startsWithDedentKeyword(std::string_view(s).substr(size_t(from), size_t(len - from)))) {
      d = std::max(base - w, 0);
    }
  }
  TextRange swallowed{{r, c}, {r, c + k}};
  caret = anchor = replaceRange(swallowed, "\n" + std::string(size_t(d), ' '));
  endGroup();
  history.breakMerge = true;
}

void TextBuffer::lineSpan(int32_t& first, int32_t& last) const {
  const TextPos start = selectionStart(), end = selectionEnd();
  first = start.line;
  last = end.line;
  if (last > first && end.column == 0) --last;
}

// Needs a group opened by the caller, so that all lines undo together. Edits stay within a line,
// so first and last hold throughout.
void TextBuffer::shiftLines(int32_t amount) {
  int32_t first = 0, last = 0;
  lineSpan(first, last);
  for (int32_t l = first; l <= last; ++l) {
    if (amount > 0) {
      if (lines.lines()[size_t(l)].empty()) continue;
      TextRange at{{l, 0}, {l, 0}};
      replaceRange(at, std::string(size_t(amount), ' '));
      for (TextPos* p : {&anchor, &caret}) {
        if (p->line == l && p->column > 0) p->column += amount;
      }
    } else {
      // Takes at most the indentation there is: a line with 2 spaces loses 2 when the width is 4.
      const int32_t b = std::min(highlights[size_t(l)].indent, -amount);
      if (b <= 0) continue;
      TextRange range{{l, 0}, {l, b}};
      replaceRange(range, "");
      for (TextPos* p : {&anchor, &caret}) {
        if (p->line == l) p->column = std::max(p->column - b, 0);
      }
    }
  }
}

void TextBuffer::insertTab() {
  commitComposition();
  preferredX = -1;
  const int32_t w = std::max(indentWidth, 1);
  if (hasSelection()) {
    beginGroup(EditKind::Command, false);
    shiftLines(w);
    endGroup();
  } else {
    // Fills up to the next multiple of w: with w 4, two spaces at column 6 and four at column 8.
    replaceAndPlaceCaret({caret, caret}, std::string(size_t(w - caret.column % w), ' '), EditKind::Command, false);
  }
  history.breakMerge = true;
}

void TextBuffer::outdent() {
  commitComposition();
  preferredX = -1;
  beginGroup(EditKind::Command, false);
  shiftLines(-std::max(indentWidth, 1));
  endGroup();
  history.breakMerge = true;
}

void TextBuffer::toggleLineComment() {
  commitComposition();
  int32_t first = 0, last = 0;
  lineSpan(first, last);
  const auto blank = [&](int32_t l) { return highlights[size_t(l)].indent >= int32_t(lines.lines()[size_t(l)].size()); };
  const auto hashAtIndent = [&](int32_t l) {
    const std::string& s = lines.lines()[size_t(l)];
    return s[size_t(highlights[size_t(l)].indent)] == '#';
  };
  // Finds the smallest indentation and whether a line lacks its #. One such line is enough to
  // comment them all; those already commented get a second #, which the next toggle takes off
  // again.
  int32_t col = INT32_MAX;
  bool comment = false;
  for (int32_t l = first; l <= last; ++l) {
    if (blank(l)) continue;
    col = std::min(col, highlights[size_t(l)].indent);
    if (!hashAtIndent(l)) comment = true;
  }
  if (col == INT32_MAX) return;
  const TextPos start = selectionStart();
  const bool anchorStays = start.column == 0 && anchor == start;
  history.breakMerge = true;
  beginGroup(EditKind::Command, false);
  for (int32_t l = first; l <= last; ++l) {
    if (blank(l)) continue;
    if (comment) {
      TextRange at{{l, col}, {l, col}};
      replaceRange(at, "# ");
      if (caret.line == l && caret.column >= col) caret.column += 2;
      if (anchor.line == l && anchor.column >= col && !anchorStays) anchor.column += 2;
    } else {
      const int32_t p = highlights[size_t(l)].indent;
      const std::string& s = lines.lines()[size_t(l)];
      // One space after the # goes with it, so "# x" and "#x" both become "x".
      const int32_t t = size_t(p + 1) < s.size() && s[size_t(p + 1)] == ' ' ? 2 : 1;
      TextRange range{{l, p}, {l, p + t}};
      replaceRange(range, "");
      for (TextPos* pos : {&anchor, &caret}) {
        if (pos->line == l && pos->column > p) pos->column = std::max(pos->column - t, p);
      }
    }
  }
  endGroup();
}

void TextBuffer::deleteSelection() { removedSelection(); }

// After a composition is committed caret and anchor coincide, so this returns false and the caller
// carries on with its own deletion.
bool TextBuffer::removedSelection() {
  commitComposition();
  if (!hasSelection()) return false;
  removeRange(anchor, caret, EditKind::Command, false);
  return true;
}

void TextBuffer::backspace() {
  preferredX = -1;
  if (removedSelection()) return;
  const int32_t r = caret.line, c = caret.column;
  if (r == 0 && c == 0) return;
  const std::string& s = lines.lines()[size_t(r)];
  const int32_t i = highlights[size_t(r)].indent;
  const int32_t w = std::max(indentWidth, 1);
  TextPos from = lines.previousCharPosition(caret);
  TextPos to = caret;
  // On a multiple of w within the indentation a whole step goes, column 8 to 4 with w 4; from
  // column 6 only one character does.
  if (c <= i && c >= w && c % w == 0) {
    from = {r, c - w};
  } else if (closeBrackets && c > 0 && size_t(c) < s.size() && isOpener(s[size_t(c - 1)]) &&
             s[size_t(c)] == closerOf(s[size_t(c - 1)])) {
    from = {r, c - 1};
    to = {r, c + 1};
  }
  removeRange(from, to, EditKind::Deleting, true);
}

void TextBuffer::deleteForward() {
  preferredX = -1;
  if (removedSelection()) return;
  const TextPos next = lines.nextCharPosition(caret);
  if (next == caret) return;
  removeRange(caret, next, EditKind::Deleting, true);
}

void TextBuffer::deleteWordBackward() {
  preferredX = -1;
  if (removedSelection()) return;
  // wordLeftOf would go on past the line break into the previous line's last word; backspace takes
  // the break alone.
  if (caret.column == 0) {
    backspace();
    return;
  }
  removeRange(wordLeftOf(caret), caret, EditKind::Command, false);
}

void TextBuffer::deleteWordForward() {
  if (removedSelection()) return;
  preferredX = -1;
  // At the line's end the target is the next line's first non-blank character, so that line's
  // indentation goes with the break.
  const TextPos target = wordRightOf(caret);
  if (target == caret) return;
  removeRange(caret, target, EditKind::Command, false);
}

void TextBuffer::deleteToLineStart() {
  if (removedSelection()) return;
  if (caret.column == 0) {
    backspace();
    return;
  }
  removeRange({caret.line, 0}, caret, EditKind::Command, false);
}

void TextBuffer::replaceSelection(std::string_view text) {
  commitComposition();
  preferredX = -1;
  replaceAndPlaceCaret({anchor, caret}, text, EditKind::Command, false);
  history.breakMerge = true;
}

void TextBuffer::replace(TextRange range, std::string_view text) {
  commitComposition();
  preferredX = -1;
  replaceAndPlaceCaret(range, text, EditKind::Command, false);
}

void TextBuffer::replaceRanges(std::vector<TextRange> ranges, std::string_view text) {
  commitComposition();
  if (ranges.empty()) return;
  preferredX = -1;
  // Ranges from outside may come unordered or overlapping; overlapping ones,
  // and ones starting at one place, are replaced as one, so no replacement
  // lands in another's text.
  for (TextRange& range : ranges) lines.textInRange(range);
  std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) {
    return a.start < b.start || (a.start == b.start && a.end < b.end);
  });
  std::vector<TextRange> merged;
  for (const TextRange& range : ranges) {
    // Equal starts need their own test: an empty range at column 3 ends there, so 3 < 3 would miss
    // the range from 3 to 5. Ranges that only touch, 0 to 2 and 2 to 4, stay two.
    if (!merged.empty() && (range.start < merged.back().end || range.start == merged.back().start)) {
      merged.back().end = std::max(merged.back().end, range.end);
    } else {
      merged.push_back(range);
    }
  }
  const std::string inserted = cleanInsertedText(text);
  // An empty range given nothing changes nothing, and would only tie its
  // neighbours into one edit below.
  if (inserted.empty()) {
    std::erase_if(merged, [](const TextRange& range) { return range.start == range.end; });
  }
  // Read from ranges because merged may be empty by now. The caret stays here if the first range
  // was dropped, and otherwise ends after its replacement.
  const TextPos front = ranges.front().start;
  TextPos end = front;
  beginGroup(EditKind::Command, false);
  // Ranges that meet on a line are replaced as one edit, the text between
  // them kept: a long line of many matches is rebuilt, highlighted and laid
  // out once, not once a match.
  for (size_t last = merged.size(); last > 0;) {
    // Working from the back leaves the positions of earlier ranges valid after each edit.
    size_t first = last - 1;
    while (first > 0 && merged[first - 1].end.line == merged[first].start.line) --first;
    std::string chain = inserted;
    // For "a b a" with both a's replaced by xy, the chain is "xy b xy" and replaces columns 0 to
    // 5.
    for (size_t i = first + 1; i < last; ++i) {
      TextRange between{merged[i - 1].end, merged[i].start};
      chain += lines.textInRange(between);
      chain += inserted;
    }
    TextRange whole{merged[first].start, merged[last - 1].end};
    replaceRange(whole, chain);
    if (first == 0 && merged.front().start == front) end = advancePosition(front, inserted);
    last = first;
  }
  caret = anchor = end;
  endGroup();
  history.breakMerge = true;
}

void TextBuffer::replaceWithPickerValue(TextRange range, std::string_view text, bool mergeable) {
  commitComposition();
  preferredX = -1;
  replaceAndPlaceCaret(range, text, EditKind::Picker, mergeable);
}

bool TextBuffer::cancelPickerEdit() {
  commitComposition();
  // Only a picker step on top of the history is taken back; a composition just recorded above it
  // makes this return false.
  if (history.undoStack.empty() || history.undoStack.back().kind != EditKind::Picker) return false;
  undo();
  // Steps waiting to be redone were made on the text of the try just taken
  // back, so they go with it.
  history.clearRedo();
  return true;
}

}  // namespace klu::code
