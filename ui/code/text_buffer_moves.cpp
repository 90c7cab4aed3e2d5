// Caret and selection moves: by character, word, line and page, with the x
// that vertical moves aim for. None of them edits or ends a composition.
#include "ui/code/text_buffer.h"

#include <algorithm>

namespace klu::code {
namespace {

constexpr int kSpace = 1;

int classAt(const std::string& line, size_t offset) {
  size_t length = 0;
  return charClass(decodeUtf8(line, offset, &length));
}

// The class of the character whose cluster ends at the offset.
int classBefore(const std::string& line, size_t offset) {
  return classAt(line, previousClusterBoundary(line, offset));
}

int32_t lineLength(const TextLines& lines, int32_t line) { return int32_t(lines.lines()[size_t(line)].size()); }

}  // namespace

// Common end of the moves. Without extend the anchor follows the caret, which drops the selection,
// and typing after a move starts a new undo step. preferredX is left to the callers, because
// vertical moves have to keep it.
void TextBuffer::finishMove(TextPos newCaret, bool extend) {
  caret = lines.clampPosition(newCaret);
  if (!extend) anchor = caret;
  history.breakMerge = true;
}

void TextBuffer::moveCaret(TextPos pos, bool extend) {
  preferredX = -1;
  finishMove(pos, extend);
}

TextPos TextBuffer::select(TextPos newAnchor, TextPos newCaret) {
  preferredX = -1;
  // Clamped here because finishMove, called with extend set, leaves the anchor as it is.
  anchor = lines.clampPosition(newAnchor);
  finishMove(newCaret, true);
  return caret;
}

void TextBuffer::selectAll() {
  const int32_t last = lines.lineCount() - 1;
  select({0, 0}, {last, lineLength(lines, last)});
}

void TextBuffer::selectWord(TextPos pos) {
  const TextRange range = wordRangeAt(pos);
  select(range.start, range.end);
}

// Grows from one character in both directions while the class stays the same, so a run of blanks
// or signs counts as a word too: in "foo  bar", column 3 gives 3 to 5.
TextRange TextBuffer::wordRangeAt(TextPos pos) const {
  TextPos p = lines.clampPosition(pos);
  const std::string& line = lines.lines()[size_t(p.line)];
  if (line.empty()) return {{p.line, 0}, {p.line, 0}};
  size_t c = size_t(p.column);
  // There is no character at the line's end, so the last one on the line decides.
  if (c == line.size()) c = previousClusterBoundary(line, c);
  const int k = classAt(line, c);
  size_t start = c;
  while (start > 0 && classBefore(line, start) == k) start = previousClusterBoundary(line, start);
  size_t end = nextClusterBoundary(line, c);
  while (end < line.size() && classAt(line, end) == k) end = nextClusterBoundary(line, end);
  return {{p.line, int32_t(start)}, {p.line, int32_t(end)}};
}

// Takes in the line break by ending at the next line's start; the last line has none and ends at
// its own end.
TextRange TextBuffer::lineRange(int32_t line) const {
  const int32_t l = lines.clampPosition({line, 0}).line;
  if (l + 1 < lines.lineCount()) return {{l, 0}, {l + 1, 0}};
  return {{l, 0}, {l, lineLength(lines, l)}};
}

void TextBuffer::moveLeft(bool extend) {
  preferredX = -1;
  // Without extend, a selection collapses to its start and the caret moves no further.
  finishMove(extend || !hasSelection() ? lines.previousCharPosition(caret) : selectionStart(), extend);
}

void TextBuffer::moveRight(bool extend) {
  preferredX = -1;
  finishMove(extend || !hasSelection() ? lines.nextCharPosition(caret) : selectionEnd(), extend);
}

// Skips blanks, then one run of a single class: in "foo bar", column 7 leads to 4 and column 4 to
// 0. From column 0 the search goes on at the end of the line above, but stops there if that line
// is empty.
TextPos TextBuffer::wordLeftOf(TextPos pos) const {
  TextPos p = lines.clampPosition(pos);
  if (p.column == 0) {
    if (p.line == 0) return {0, 0};
    p = {p.line - 1, lineLength(lines, p.line - 1)};
    if (p.column == 0) return p;
  }
  const std::string& line = lines.lines()[size_t(p.line)];
  size_t c = size_t(p.column);
  while (c > 0 && classBefore(line, c) == kSpace) c = previousClusterBoundary(line, c);
  // Only blanks lay to the left, and there is no character before column 0 to take a class from.
  if (c == 0) return {p.line, 0};
  const int k = classBefore(line, c);
  while (c > 0 && classBefore(line, c) == k) c = previousClusterBoundary(line, c);
  return {p.line, int32_t(c)};
}

// Skips the run at the caret, then the blanks after it: in "foo  bar", column 0 leads to 5. From a
// line's end it goes to the first non-blank character of the next line, or stays put on the last
// line.
TextPos TextBuffer::wordRightOf(TextPos pos) const {
  const TextPos p = lines.clampPosition(pos);
  const std::string& line = lines.lines()[size_t(p.line)];
  size_t c = size_t(p.column);
  if (c < line.size()) {
    const int k = classAt(line, c);
    while (c < line.size() && classAt(line, c) == k) c = nextClusterBoundary(line, c);
    while (c < line.size() && classAt(line, c) == kSpace) c = nextClusterBoundary(line, c);
    return {p.line, int32_t(c)};
  }
  if (p.line + 1 >= lines.lineCount()) return p;
  const std::string& next = lines.lines()[size_t(p.line + 1)];
  c = 0;
  while (c < next.size() && classAt(next, c) == kSpace) c = nextClusterBoundary(next, c);
  return {p.line + 1, int32_t(c)};
}

void TextBuffer::moveWordLeft(bool extend) {
  preferredX = -1;
  finishMove(wordLeftOf(caret), extend);
}

void TextBuffer::moveWordRight(bool extend) {
  preferredX = -1;
  finishMove(wordRightOf(caret), extend);
}

void TextBuffer::moveLineStart(bool extend) {
  const int32_t length = lineLength(lines, caret.line);
  const int32_t indent = std::min(highlights[size_t(caret.line)].indent, length);
  // Switches between the indentation and column 0: with an indentation of 4, column 10 goes to 4,
  // 4 to 0 and 0 back to 4. A line of blanks goes to 0.
  const int32_t column = caret.column == indent || indent == length ? 0 : indent;
  preferredX = -1;
  finishMove({caret.line, column}, extend);
}

void TextBuffer::moveLineEnd(bool extend) {
  preferredX = -1;
  finishMove({caret.line, lineLength(lines, caret.line)}, extend);
}

void TextBuffer::moveUp(bool extend, int32_t count) {
  count = std::max(count, 0);
  const TextPos from = extend ? caret : selectionStart();
  // -1 means no x is set. The first vertical move fixes it and later ones reuse it, so passing
  // through a short line does not lose the column.
  if (preferredX == -1) preferredX = layout.xForPosition(lines, from);
  const int64_t target = int64_t(from.line) - count;
  if (target < 0) {
    finishMove({0, 0}, extend);
    return;
  }
  const int32_t line = int32_t(target);
  finishMove({line, layout.columnAtX(lines, line, preferredX)}, extend);
}

void TextBuffer::moveDown(bool extend, int32_t count) {
  count = std::max(count, 0);
  const TextPos from = extend ? caret : selectionEnd();
  if (preferredX == -1) preferredX = layout.xForPosition(lines, from);
  // Added in 64 bits, so a huge count cannot overflow and simply ends at the end of the text.
  const int64_t target = int64_t(from.line) + count;
  if (target >= lines.lineCount()) {
    const int32_t last = lines.lineCount() - 1;
    finishMove({last, lineLength(lines, last)}, extend);
    return;
  }
  const int32_t line = int32_t(target);
  finishMove({line, layout.columnAtX(lines, line, preferredX)}, extend);
}

void TextBuffer::moveDocumentStart(bool extend) {
  preferredX = -1;
  finishMove({0, 0}, extend);
}

void TextBuffer::moveDocumentEnd(bool extend) {
  preferredX = -1;
  const int32_t last = lines.lineCount() - 1;
  finishMove({last, lineLength(lines, last)}, extend);
}

}  // namespace klu::code
