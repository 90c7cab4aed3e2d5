/*
 * Models a text editor's caret, selection, edits and composition on a plain vector of lines,
 * choosing direct steps over speed. Text edits mostly go through put, which rebuilds the whole
 * text and returns where the new part ends, leaving the caller to set anchor and caret; shiftLines
 * and toggleLineComment change lines in place and shift both ends themselves. Caret moves end in
 * finishMove, and only the vertical ones keep preferredX. Editing commands other than insertText
 * and setMarkedText first end a running composition through commitAtEnd, so they work on settled
 * text and a collapsed selection.
 */
#include "tests/ui/code/text_model.h"

#include <algorithm>
#include <cmath>

#include "script/highlight/highlighter.h"
#include "support/text/utf8.h"

namespace klu::testing {
namespace {

// Starts with one element, so empty text gives one empty line and "a\n" gives "a" and "". The
// result is never empty, which the uses of lines.back() and lines.size() - 1 depend on.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\n') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// The first code point at i decides the class of the whole cluster. Callers keep i below the size
// of s.
int classAt(const std::string& s, size_t i) {
  size_t n = 0;
  return code::charClass(code::decodeUtf8(s, i, &n));
}

// Needs i above 0, which the loops test before they call it.
int classBefore(const std::string& s, size_t i) { return classAt(s, code::previousClusterBoundary(s, i)); }

bool cont(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Units of UTF-16 that each character of a text takes, walked by hand.
size_t byteAtUnits(const std::string& t, uint32_t units) {
  uint32_t sum = 0;
  for (size_t i = 0; i < t.size();) {
    size_t n = 0;
    const uint32_t cp = code::decodeUtf8(t, i, &n);
    // A code point above 0xFFFF takes a surrogate pair in UTF-16, so it counts as two units.
    sum += cp > 0xFFFF ? 2 : 1;
    // A count that ends inside a surrogate pair falls back to the start of that character: one
    // unit into a leading four-byte character gives byte 0. A count past the end gives the size of
    // the text.
    if (sum > units) return i;
    i += n;
  }
  return t.size();
}

uint32_t unitsOf(const std::string& t) {
  uint32_t sum = 0;
  for (size_t i = 0; i < t.size();) {
    size_t n = 0;
    sum += code::decodeUtf8(t, i, &n) > 0xFFFF ? 2 : 1;
    i += n;
  }
  return sum;
}

// Gives the position where text ends once it is placed at start. From {1, 3}, "ab\ncde" ends at
// {2, 3}: one line down, with the column counted from the last line break.
TextPos after(TextPos start, const std::string& text) {
  const size_t lf = text.rfind('\n');
  if (lf == std::string::npos) return {start.line, start.column + int32_t(text.size())};
  return {start.line + int32_t(std::count(text.begin(), text.end(), '\n')), int32_t(text.size() - lf - 1)};
}

}  // namespace

std::string modelClean(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the second half of "\r\n", which would otherwise become two line breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return toValidUtf8(out);
}

void TextModel::setText(std::string_view text) {
  lines = split(modelClean(text));
  anchor = caret = {0, 0};
  preferredX = -1;
  composing = false;
  replaced.clear();
}

std::string TextModel::text() const {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

// The positions are taken without clamping, so the state must hold ones that fit its own text.
void TextModel::restore(const ModelState& s) {
  lines = split(s.text);
  anchor = s.anchor;
  caret = s.caret;
  preferredX = -1;
}

TextPos TextModel::clamp(TextPos p) const {
  const int line = std::clamp(p.line, 0, int(lines.size()) - 1);
  const std::string& s = lines[size_t(line)];
  // The column is limited to the line and then walks back from a continuation byte to the start of
  // its character. In "ab\xC3\xA9" column 3 becomes 2.
  int col = std::clamp(p.column, 0, int(s.size()));
  while (col > 0 && col < int(s.size()) && cont(s[size_t(col)])) --col;
  return {line, col};
}

std::string TextModel::between(TextPos a, TextPos b) const {
  a = clamp(a);
  b = clamp(b);
  if (b < a) std::swap(a, b);
  std::string out;
  for (int l = a.line; l <= b.line; ++l) {
    const std::string& s = lines[size_t(l)];
    // Only the first line is cut at its front and only the last at its end; the lines between are
    // taken whole.
    const size_t from = l == a.line ? size_t(a.column) : 0;
    const size_t to = l == b.line ? size_t(b.column) : s.size();
    out += s.substr(from, to - from);
    if (l < b.line) out += '\n';
  }
  return out;
}

// Replaces the text between a and b, given in either order, and returns the end of the new text.
// With "hello", columns 4 and 1 and "X", the head is "h", the tail is "o", and the result is "hXo"
// with {0, 2}. The anchor and caret are not touched.
TextPos TextModel::put(TextPos a, TextPos b, std::string_view raw) {
  a = clamp(a);
  b = clamp(b);
  if (b < a) std::swap(a, b);
  const std::string text = modelClean(raw);
  // Both parts are read before lines is overwritten, as they come from the old text.
  std::string head = between({0, 0}, a);
  std::string tail = between(b, {int(lines.size()) - 1, int(lines.back().size())});
  lines = split(head + text + tail);
  return after(a, text);
}

TextPos TextModel::prevChar(TextPos p) const {
  p = clamp(p);
  if (p.column > 0) return {p.line, int32_t(code::previousClusterBoundary(lines[size_t(p.line)], size_t(p.column)))};
  // The line break counts as one character, so column 0 steps to the end of the line above.
  if (p.line > 0) return {p.line - 1, int32_t(lines[size_t(p.line - 1)].size())};
  return p;
}

TextPos TextModel::nextChar(TextPos p) const {
  p = clamp(p);
  const std::string& s = lines[size_t(p.line)];
  if (size_t(p.column) < s.size()) return {p.line, int32_t(code::nextClusterBoundary(s, size_t(p.column)))};
  if (p.line + 1 < int(lines.size())) return {p.line + 1, 0};
  return p;
}

TextPos TextModel::wordLeft(TextPos p) const {
  p = clamp(p);
  // From column 0 the search goes on from the end of the line above, but no further up: if that
  // line is empty, the caret stops there.
  if (p.column == 0) {
    if (p.line == 0) return p;
    p = {p.line - 1, int32_t(lines[size_t(p.line - 1)].size())};
  }
  const std::string& s = lines[size_t(p.line)];
  size_t c = size_t(p.column);
  while (c > 0 && classBefore(s, c) == 1) c = code::previousClusterBoundary(s, c);
  if (c > 0) {
    // After the class 1 characters are passed, the run of one class before them is crossed. In
    // "foo  bar" column 5 goes back to 3 and then to 0.
    const int k = classBefore(s, c);
    while (c > 0 && classBefore(s, c) == k) c = code::previousClusterBoundary(s, c);
  }
  return {p.line, int32_t(c)};
}

TextPos TextModel::wordRight(TextPos p) const {
  p = clamp(p);
  const std::string& s = lines[size_t(p.line)];
  size_t c = size_t(p.column);
  if (c < s.size()) {
    // Crosses the run under the caret and then the class 1 characters after it. If the caret
    // already stands on class 1, the first loop takes them and the second finds none.
    const int k = classAt(s, c);
    while (c < s.size() && classAt(s, c) == k) c = code::nextClusterBoundary(s, c);
    while (c < s.size() && classAt(s, c) == 1) c = code::nextClusterBoundary(s, c);
    return {p.line, int32_t(c)};
  }
  if (p.line + 1 == int(lines.size())) return p;
  // From a line's end the caret enters the next line and passes only its leading class 1
  // characters, not its first word.
  const std::string& n = lines[size_t(p.line + 1)];
  c = 0;
  while (c < n.size() && classAt(n, c) == 1) c = code::nextClusterBoundary(n, c);
  return {p.line + 1, int32_t(c)};
}

// Counts spaces only, not tabs. On a line of nothing but spaces the result equals the line's size,
// which callers use to recognise a blank line.
int TextModel::indent(int line) const {
  const std::string& s = lines[size_t(line)];
  int i = 0;
  while (i < int(s.size()) && s[size_t(i)] == ' ') ++i;
  return i;
}

// Leaves preferredX alone, since the vertical moves need it kept; the other callers reset it
// themselves.
void TextModel::finishMove(TextPos p, bool extend) {
  caret = clamp(p);
  if (!extend) anchor = caret;
}

void TextModel::moveCaret(TextPos p, bool extend) {
  preferredX = -1;
  finishMove(p, extend);
}

void TextModel::select(TextPos a, TextPos c) {
  preferredX = -1;
  anchor = clamp(a);
  caret = clamp(c);
}

void TextModel::selectAll() { select({0, 0}, {int(lines.size()) - 1, int(lines.back().size())}); }

void TextModel::selectWord(TextPos p) {
  p = clamp(p);
  const std::string& s = lines[size_t(p.line)];
  if (s.empty()) {
    select({p.line, 0}, {p.line, 0});
    return;
  }
  size_t c = size_t(p.column);
  // At the end of the line there is no character under the caret, so the last one is used and the
  // word before the caret is selected.
  if (c == s.size()) c = code::previousClusterBoundary(s, c);
  const int k = classAt(s, c);
  size_t a = c;
  while (a > 0 && classBefore(s, a) == k) a = code::previousClusterBoundary(s, a);
  size_t b = code::nextClusterBoundary(s, c);
  while (b < s.size() && classAt(s, b) == k) b = code::nextClusterBoundary(s, b);
  select({p.line, int32_t(a)}, {p.line, int32_t(b)});
}

void TextModel::moveLeft(bool extend) {
  preferredX = -1;
  // Without extend, a selection collapses to its start instead of moving one character back from
  // the caret.
  finishMove(extend || !hasSelection() ? prevChar(caret) : start(), extend);
}

void TextModel::moveRight(bool extend) {
  preferredX = -1;
  finishMove(extend || !hasSelection() ? nextChar(caret) : end(), extend);
}

void TextModel::moveWordLeft(bool extend) {
  preferredX = -1;
  finishMove(wordLeft(caret), extend);
}

void TextModel::moveWordRight(bool extend) {
  preferredX = -1;
  finishMove(wordRight(caret), extend);
}

void TextModel::moveLineStart(bool extend) {
  const int i = indent(caret.line);
  const int n = int(lines[size_t(caret.line)].size());
  preferredX = -1;
  // Goes to the first character after the indent, or to column 0 when already there or when the
  // line is blank. In "    xy" column 5 goes to 4, and a second call goes to 0.
  finishMove({caret.line, caret.column == i || i == n ? 0 : i}, extend);
}

void TextModel::moveLineEnd(bool extend) {
  preferredX = -1;
  finishMove({caret.line, int32_t(lines[size_t(caret.line)].size())}, extend);
}

// Without a measuring hook every byte is seven points wide (the model's texts hold no tabs).
namespace {
int columnNear(const std::string& s, float x) {
  bool plain = true;
  for (char c : s) plain = plain && !(static_cast<unsigned char>(c) & 0x80);
  // With one byte per character the nearest column is plain rounding: x 18 gives 2.57 and so
  // column 3. Other text needs the walk below, because rounding could land inside a character.
  if (plain) return int(std::clamp(std::round(x / 7), 0.0f, float(s.size())));
  for (size_t b = 0; b < s.size();) {
    const size_t e = code::nextClusterBoundary(s, b);
    // Stops at the first cluster whose middle lies right of x. A two-byte character at the start
    // has its middle at 7, so x 6 gives column 0 and x 7 gives column 2.
    if (float(b + e) * 7 / 2 > x) return int(b);
    b = e;
  }
  return int(s.size());
}

// A column inside a character sits where that character starts.
float xOfColumn(const std::string& s, int column) {
  for (size_t b = 0; b < s.size();) {
    const size_t e = code::nextClusterBoundary(s, b);
    if (size_t(column) < e) return float(b) * 7;
    b = e;
  }
  return float(s.size()) * 7;
}
}  // namespace

void TextModel::moveUp(bool extend, int count) {
  const TextPos from = extend ? caret : start();
  // The x is taken only at the first of several vertical moves and then kept, so short lines don't
  // lose it. It is set before the check on the target, so it also survives a move that stops at
  // the start of the text.
  if (preferredX == -1) preferredX = xOfColumn(lines[size_t(from.line)], from.column);
  const int target = from.line - count;
  if (target < 0) {
    finishMove({0, 0}, extend);
    return;
  }
  finishMove({target, columnNear(lines[size_t(target)], preferredX)}, extend);
}

void TextModel::moveDown(bool extend, int count) {
  // A plain move down leaves from the selection's end, as moveUp leaves from its start.
  const TextPos from = extend ? caret : end();
  if (preferredX == -1) preferredX = xOfColumn(lines[size_t(from.line)], from.column);
  const int target = from.line + count;
  if (target >= int(lines.size())) {
    finishMove({int(lines.size()) - 1, int(lines.back().size())}, extend);
    return;
  }
  finishMove({target, columnNear(lines[size_t(target)], preferredX)}, extend);
}

void TextModel::moveDocumentStart(bool extend) {
  preferredX = -1;
  finishMove({0, 0}, extend);
}

void TextModel::moveDocumentEnd(bool extend) {
  preferredX = -1;
  finishMove({int(lines.size()) - 1, int(lines.back().size())}, extend);
}

// Collapses the selection to the end of the marked text before ending the composition. Without one
// it changes nothing and returns false.
bool TextModel::commitAtEnd() {
  if (!composing) return false;
  anchor = caret = clamp(markedEnd);
  return commit();
}

namespace {
// The 0 for other characters lets callers use the result as a test. Quotes have no entry, so
// typing one can step over a quote but never adds a pair.
char closer(char c) { return c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : 0; }
}  // namespace

void TextModel::insertText(std::string_view t) {
  // Comes before the test for empty text, because an empty string must still replace the marked
  // text and end the composition.
  if (composing) {
    markedEnd = put(markedStart, markedEnd, t);
    anchor = caret = markedEnd;
    preferredX = -1;
    commit();
    return;
  }
  if (t.empty()) return;
  if (t == "\t") return insertTab();
  if (t == "\n" || t == "\r") return insertNewline();
  preferredX = -1;
  const std::string& s = lines[size_t(caret.line)];
  const char next = size_t(caret.column) < s.size() ? s[size_t(caret.column)] : 0;
  const char prev = caret.column > 0 ? s[size_t(caret.column - 1)] : 0;
  if (t.size() == 1 && !hasSelection()) {
    const char c = t[0];
    // Typing a closer that already stands after the caret only moves past it. A quote after a
    // backslash is excluded, so an escaped quote is inserted.
    const bool stepOver = c == ')' || c == ']' || c == '}' || ((c == '"' || c == '\'') && prev != '\\');
    if (closeBrackets && next == c && stepOver) {
      anchor = caret = {caret.line, caret.column + 1};
      return;
    }
    // A pair is added only before the line's end (0), a space, a comma, a colon or a closer.
    // Typing "(" in front of "x" inserts just the "(".
    const bool nextFits = next == 0 || next == ' ' || next == ')' || next == ',' || next == ':' || next == ']' ||
                          next == '}';
    if (closeBrackets && closer(c) && nextFits) {
      const TextPos e = put(caret, caret, std::string{c, closer(c)});
      anchor = caret = {e.line, e.column - 1};
      return;
    }
  }
  // An opening bracket typed over a selection wraps it and keeps it selected: "ab" at column 0
  // becomes "(ab)" with the anchor at 1 and the caret at 3.
  if (t.size() == 1 && hasSelection() && closeBrackets && closer(t[0])) {
    const TextPos a = start();
    const std::string sel = between(anchor, caret);
    put(anchor, caret, std::string(1, t[0]) + sel + closer(t[0]));
    anchor = {a.line, a.column + 1};
    caret = after(anchor, sel);
    return;
  }
  anchor = caret = put(anchor, caret, t);
}

void TextModel::insertNewline() {
  commitAtEnd();
  preferredX = -1;
  // The comma operator runs put first and then reads start() from the old anchor and caret. That
  // position still fits, since the text before the range did not change.
  if (hasSelection()) anchor = caret = (put(anchor, caret, ""), start());
  const int r = caret.line, c = caret.column;
  const std::string s = lines[size_t(r)];
  const int n = int(s.size());
  const int i = indent(r);
  // The comment spans come from the highlighter over the whole text.
  code::TextLines all;
  all.setText(text());
  std::vector<code::LineHighlight> marks;
  code::highlightLines(marks, all);
  // Becomes the end of the code left of the caret, without a comment and the blanks before it.
  // With the caret at the end of "if x:  # why" it goes from 12 to 7 to 5, so last is the ':'.
  int m = c;
  for (const code::HighlightSpan& span : marks[size_t(r)].spans) {
    if (span.kind == code::TokenKind::Comment && span.start < m) m = span.start;
  }
  while (m > 0 && (s[size_t(m - 1)] == ' ' || s[size_t(m - 1)] == '\t')) --m;
  const int len = std::min(n, m);
  const char last = len > 0 ? s[size_t(len - 1)] : 0;
  // With the caret inside the indent, only the spaces left of it count.
  const int base = std::min(c, i);
  // The spaces right of the caret are replaced along with the break, so they don't add to the new
  // line's indent.
  int k = 0;
  while (c + k < n && s[size_t(c + k)] == ' ') ++k;
  const int w = indentWidth;
  // Between an opener and its closer the text opens to three lines: the caret gets the middle one,
  // a step deeper, and the closer goes below at the old indent.
  if (closer(last) && k == 0 && c < n && s[size_t(c)] == closer(last)) {
    put(caret, caret, "\n" + std::string(size_t(base + w), ' ') + "\n" + std::string(size_t(base), ' '));
    anchor = caret = {r + 1, base + w};
    return;
  }
  int d = base;
  if (closer(last) || last == ':') {
    d = base + w;
  } else if (c >= n) {
    // The inner min keeps the substring valid when the code part ends inside the indent, as on a
    // line that holds only a comment.
    const std::string stmt = s.substr(size_t(std::min(len, i)), size_t(len - std::min(len, i)));
    for (const char* word : {"return", "pass", "break", "continue", "raise"}) {
      const std::string kw = word;
      // The keyword must be the whole statement or be followed by a character of a class other
      // than 0, so a longer name that merely begins with it doesn't match.
      if (stmt.compare(0, kw.size(), kw) == 0 &&
          (stmt.size() == kw.size() || code::charClass(static_cast<unsigned char>(stmt[kw.size()])) != 0)) {
        d = std::max(base - w, 0);
      }
    }
  }
  anchor = caret = put({r, c}, {r, c + k}, "\n" + std::string(size_t(d), ' '));
}

void TextModel::lineSpan(int& first, int& last) const {
  first = start().line;
  last = end().line;
  // A selection that ends at column 0 of a later line holds nothing of that line, so it is left
  // out.
  if (last > first && end().column == 0) --last;
}

void TextModel::shiftLines(int a) {
  int first, last;
  lineSpan(first, last);
  for (int l = first; l <= last; ++l) {
    if (a > 0) {
      if (lines[size_t(l)].empty()) continue;
      lines[size_t(l)].insert(0, size_t(a), ' ');
      for (TextPos* p : {&anchor, &caret}) {
        // An end at column 0 stays there, so the selection still covers the added spaces.
        if (p->line == l && p->column > 0) p->column += a;
      }
    } else {
      // Removes no more spaces than the line has. With a step of 4 and an indent of 2, two go, and
      // an end at column 1 stops at 0.
      const int b = std::min(indent(l), -a);
      lines[size_t(l)].erase(0, size_t(b));
      for (TextPos* p : {&anchor, &caret}) {
        if (p->line == l) p->column = std::max(p->column - b, 0);
      }
    }
  }
}

void TextModel::insertTab() {
  commitAtEnd();
  preferredX = -1;
  if (hasSelection()) {
    shiftLines(indentWidth);
  } else {
    // Fills up to the next multiple of indentWidth: with a width of 4, column 5 gets 3 spaces and
    // column 8 gets 4.
    anchor = caret = put(caret, caret, std::string(size_t(indentWidth - caret.column % indentWidth), ' '));
  }
}

void TextModel::outdent() {
  commitAtEnd();
  preferredX = -1;
  shiftLines(-indentWidth);
}

void TextModel::toggleLineComment() {
  commitAtEnd();
  int first, last;
  lineSpan(first, last);
  std::vector<int> used;
  for (int l = first; l <= last; ++l) {
    if (indent(l) < int(lines[size_t(l)].size())) used.push_back(l);
  }
  if (used.empty()) return;
  int col = INT32_MAX;
  bool comment = false;
  for (int l : used) {
    col = std::min(col, indent(l));
    // One line without '#' is enough to comment them all. Lines that already have one get a
    // second, so toggling again brings them back as they were.
    if (lines[size_t(l)][size_t(indent(l))] != '#') comment = true;
  }
  const TextPos s = start();
  // An anchor at column 0 that starts the selection stays put, so the new mark falls inside the
  // selection.
  const bool keepAnchor = s.column == 0 && anchor == s;
  for (int l : used) {
    std::string& line = lines[size_t(l)];
    if (comment) {
      // The mark goes in at the smallest indent of the lines, which keeps the marks in one column.
      line.insert(size_t(col), "# ");
      if (caret.line == l && caret.column >= col) caret.column += 2;
      if (anchor.line == l && anchor.column >= col && !keepAnchor) anchor.column += 2;
    } else {
      const int p = indent(l);
      const int t = size_t(p + 1) < line.size() && line[size_t(p + 1)] == ' ' ? 2 : 1;
      line.erase(size_t(p), size_t(t));
      for (TextPos* q : {&anchor, &caret}) {
        // An end inside the removed mark moves to where the mark began.
        if (q->line == l && q->column > p) q->column = std::max(q->column - t, p);
      }
    }
  }
}

void TextModel::deleteSelection() {
  commitAtEnd();
  if (!hasSelection()) return;
  const TextPos a = start();
  put(anchor, caret, "");
  anchor = caret = a;
}

void TextModel::backspace() {
  commitAtEnd();
  preferredX = -1;
  if (hasSelection()) return deleteSelection();
  const int r = caret.line, c = caret.column;
  if (r == 0 && c == 0) return;
  const std::string& s = lines[size_t(r)];
  TextPos from = prevChar(caret), to = caret;
  // Inside the indent, at a multiple of indentWidth, a whole step goes: with a width of 4, column
  // 8 goes to 4, while column 6 loses a single space.
  if (c <= indent(r) && c >= indentWidth && c % indentWidth == 0) {
    from = {r, c - indentWidth};
  } else if (closeBrackets && c > 0 && c < int(s.size()) && closer(s[size_t(c - 1)]) &&
             s[size_t(c)] == closer(s[size_t(c - 1)])) {
    // Between an opener and its own closer both are removed.
    from = {r, c - 1};
    to = {r, c + 1};
  }
  put(from, to, "");
  anchor = caret = from;
}

void TextModel::deleteForward() {
  commitAtEnd();
  preferredX = -1;
  if (hasSelection()) return deleteSelection();
  // Only text after the caret goes, so the caret stays valid. At the end of the text nextChar
  // returns the caret itself and nothing is removed.
  put(caret, nextChar(caret), "");
}

void TextModel::deleteWordBackward() {
  commitAtEnd();
  preferredX = -1;
  if (hasSelection()) return deleteSelection();
  // wordLeft would go on into the line above and take its last word as well; backspace removes
  // only the line break.
  if (caret.column == 0) return backspace();
  const TextPos from = wordLeft(caret);
  put(from, caret, "");
  anchor = caret = from;
}

void TextModel::deleteWordForward() {
  commitAtEnd();
  if (hasSelection()) return deleteSelection();
  preferredX = -1;
  // At a line's end this removes the break and the next line's leading blanks, so "foo\n   bar"
  // becomes "foobar".
  put(caret, wordRight(caret), "");
}

void TextModel::deleteToLineStart() {
  commitAtEnd();
  if (hasSelection()) return deleteSelection();
  if (caret.column == 0) return backspace();
  put({caret.line, 0}, caret, "");
  anchor = caret = {caret.line, 0};
}

void TextModel::replaceSelection(std::string_view t) {
  commitAtEnd();
  preferredX = -1;
  anchor = caret = put(anchor, caret, t);
}

void TextModel::replace(TextPos a, TextPos b, std::string_view t) {
  commitAtEnd();
  preferredX = -1;
  anchor = caret = put(a, b, t);
}

void TextModel::replaceRanges(std::vector<std::pair<TextPos, TextPos>> ranges, std::string_view t) {
  commitAtEnd();
  if (ranges.empty()) return;
  preferredX = -1;
  for (auto& [a, b] : ranges) {
    a = clamp(a);
    b = clamp(b);
    if (b < a) std::swap(a, b);
  }
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<TextPos, TextPos>> merged;
  for (const auto& r : ranges) {
    // Overlapping ranges, or ones with the same start, become one: columns 0 to 3 and 2 to 4 give
    // 0 to 4. Ranges that only touch, such as 0 to 2 and 2 to 4, stay apart and each get the text.
    if (!merged.empty() && (r.first < merged.back().second || r.first == merged.back().first)) {
      merged.back().second = std::max(merged.back().second, r.second);
    } else {
      merged.push_back(r);
    }
  }
  TextPos e;
  // Works from last to first, so the positions still to be used stay valid. The caret ends up
  // after the replacement nearest the start of the text.
  for (size_t i = merged.size(); i-- > 0;) e = put(merged[i].first, merged[i].second, t);
  anchor = caret = e;
}

bool TextModel::setMarkedText(std::string_view raw, uint32_t selStart, uint32_t selLength) {
  // Cleaned here as well as in put, so that the units and offsets counted on t fit the text that
  // is stored.
  const std::string t = modelClean(raw);
  if (!composing) {
    if (t.empty()) return false;
    // The state, the selected text and its start are taken before put changes the lines. Later
    // calls replace only the marked range and keep these.
    beforeMarking = state();
    replaced = between(anchor, caret);
    markedStart = start();
    markedEnd = put(anchor, caret, t);
    composing = true;
  } else {
    markedEnd = put(markedStart, markedEnd, t);
  }
  const uint32_t units = unitsOf(t);
  markedSelStart = std::min(units, selStart);
  // The selection counts UTF-16 units within the marked text and is cut to fit: with 3 units, a
  // start of 2 and a length of 5 leave a length of 1.
  markedSelLength = std::min(units - markedSelStart, selLength);
  anchor = after(markedStart, t.substr(0, byteAtUnits(t, markedSelStart)));
  caret = after(markedStart, t.substr(0, byteAtUnits(t, markedSelStart + markedSelLength)));
  preferredX = -1;
  // Emptying the marked text ends the composition at its start.
  if (t.empty()) {
    anchor = caret = markedStart;
    return commit();
  }
  return false;
}

bool TextModel::commit() {
  if (!composing) return false;
  composing = false;
  // The marked text is already in lines, so only the flag changes. The result is true when marked
  // text remains or a selection was replaced, and must be worked out before replaced is cleared.
  const bool step = !between(markedStart, markedEnd).empty() || !replaced.empty();
  replaced.clear();
  return step;
}

}  // namespace klu::testing
