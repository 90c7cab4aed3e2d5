// Which colour literal holds a text position, and the inline swatches drawn
// before every literal the colour picker can edit.
#include <algorithm>
#include <cstdio>

#include "ui/code/api_catalogue.h"
#include "ui/code/assist/call_arguments.h"
#include "ui/code/code_chars.h"
#include "ui/code/code_view.h"
#include "ui/code/pickers/colour_literals.h"
#include "ui/code/pickers/paren_end.h"
#include "ui/code/receiver_type.h"

namespace klu::code {

namespace {

// "e.color = (" with the '(' at c: an attribute named color assigned a tuple.
bool colourAttributeBefore(const std::string& line, int c) {
  // Reads backwards from the '(': blanks, one '=', blanks, then the word. Whatever stands before
  // the dot is not examined.
  if (c <= 0) return false;
  int i = c;
  while (i > 0 && isBlank(line[size_t(i - 1)])) --i;
  if (i == 0 || line[size_t(i - 1)] != '=') return false;
  const int equals = i - 1;
  // Turns down comparisons and compound assignments such as "e.color == (" or "e.color += (",
  // whose last character is also '='.
  if (equals > 0 && std::string_view("=!<>+-*/").find(line[size_t(equals - 1)]) != std::string_view::npos) return false;
  int end = equals;
  while (end > 0 && isBlank(line[size_t(end - 1)])) --end;
  int start = end;
  while (start > 0 && isWordChar(line[size_t(start - 1)])) --start;
  // The whole word is compared, so "e.bgcolor = (" fails, and so does a plain variable named
  // color, which has no dot before it.
  return std::string_view(line).substr(size_t(start), size_t(end - start)) == "color" && start > 0 &&
         line[size_t(start - 1)] == '.';
}

}  // namespace

// Tries three forms in order: a tuple assigned to a color attribute, a bare Color(...) call, and
// an argument whose parameter has the colour picker. out is written only on success. The key is
// the '(' of the tuple or the call, by which the picker recognises its literal.
bool CodeView::colourSiteAt(TextPos p, ColourSite& out) {
  // The highlights may cover fewer lines than the text; a line without them gives no site.
  if (p.line < 0 || p.line >= buffer.lines.lineCount() || size_t(p.line) >= buffer.highlights.size()) return false;
  const std::string& line = buffer.lines.lines()[size_t(p.line)];
  for (const HighlightSpan& s : buffer.highlights[size_t(p.line)].spans) {
    if (s.kind == TokenKind::String && s.start < p.column && p.column < s.end) return false;
    // Unlike a string, a comment also holds the position at its very end, since typing there
    // continues it.
    if (s.kind == TokenKind::Comment && s.start < p.column && p.column <= s.end) return false;
  }
  const int m = std::min(p.column, int(line.size()));
  // Walks left to the nearest '(' that encloses the position, passing over pairs already closed
  // before it.
  for (int c = m - 1; c >= 0; --c) {
    if (line[size_t(c)] != '(') continue;
    const int e = closingParenEnd(line, c);
    const bool closed = e > c && line[size_t(e - 1)] == ')';
    // For "(1, 0, 0)" starting at column 10, e is 19: positions 11 to 18 are inside, while 19 is
    // after the ')' and is skipped. Without a closing ')', e itself still counts as inside.
    if (p.column > e - (closed ? 1 : 0)) continue;
    if (colourAttributeBefore(line, c)) {
      out = ColourSite{{p.line, c}, {p.line, c}, {p.line, e}, line.substr(size_t(c), size_t(e - c)), {p.line, c}, "color", true};
      return true;
    }
    // Only the innermost enclosing '(' may be an attribute's tuple; from here on the calls decide.
    break;
  }
  const CodeContext context = contextAt(buffer, p);
  if (!context.inCall || context.inString) return false;
  const TextPos o = context.openParen;
  if (context.calleeObject.empty() && context.calleeName == "Color") {
    const std::string& openLine = buffer.lines.lines()[size_t(o.line)];
    const int e = closingParenEnd(openLine, o.column);
    // The literal starts at the '(' and leaves out the name, but the chip goes before the name.
    out = ColourSite{o, o, {o.line, e}, openLine.substr(size_t(o.column), size_t(e - o.column)), context.calleeStart,
                     "Color", false};
    return true;
  }
  const std::string module = context.calleeObject.empty() ? std::string() : receiverType(context.calleeObject);
  ApiDoc doc;
  if (!findApiDoc(module, context.calleeName, doc, false)) return false;
  // Maps a positional or keyword argument to its parameter in the catalogue, whose picker kind
  // then decides.
  const int i = paramIndexForArgument(doc, unsigned(context.positionalIndex), context.keyword);
  if (i < 0 || doc.params[size_t(i)].picker != kPickerColour) return false;
  const std::vector<CallArgument> arguments = callArguments(buffer, o);
  const CallArgument* a = argumentForParameter(arguments, doc, i);
  if (!a) return false;
  ColourSite site;
  site.key = o;
  site.name = doc.params[size_t(i)].name;
  site.afterName = !a->keyword.empty();
  // An argument not yet typed gives an empty range with empty text, so writing a colour there
  // inserts it.
  if (a->start == a->end) {
    site.start = site.end = site.chipAt = a->end;
  } else {
    if (a->start.line < 0 || a->start.line >= buffer.lines.lineCount()) return false;
    const std::string& valueLine = buffer.lines.lines()[size_t(a->start.line)];
    // A value that doesn't begin with '(', such as a variable, is no literal; accepting it would
    // let the picker overwrite the expression.
    if (size_t(a->start.column) >= valueLine.size() || valueLine[size_t(a->start.column)] != '(') return false;
    const int e = closingParenEnd(valueLine, a->start.column);
    site.start = site.chipAt = a->start;
    site.end = {a->start.line, e};
    site.text = valueLine.substr(size_t(a->start.column), size_t(e - a->start.column));
  }
  out = std::move(site);
  return true;
}

// Cheap tests on the characters and the tuple parse come first, because colourSiteAt has to work
// out the call around each candidate.
void CodeView::colourChipsOfLine(int lineIndex, std::vector<InlineGap>& gaps) {
  const std::string& line = buffer.lines.lines()[size_t(lineIndex)];
  if (line.empty()) return;
  const float w = 2 * buffer.layout.advance;
  for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
    const int c = int(at);
    bool candidate;
    if (c >= 5 && line.compare(at - 5, 5, "Color") == 0) {
      // "Color" must be a whole name with no object before it: "myColor(" and "x.Color(" are
      // turned down, and c == 5 means the name starts the line.
      candidate = c == 5 || !(isWordChar(line[at - 6]) || line[at - 6] == '.');
    } else {
      int i = c;
      while (i > 0 && isBlank(line[size_t(i - 1)])) --i;
      // A call, a string method or a subscript is no literal.
      const char before = i > 0 ? line[size_t(i - 1)] : ' ';
      candidate = !(isWordChar(before) || before == '\'' || before == '"' || before == ')' || before == ']');
    }
    if (!candidate) continue;
    const int e = closingParenEnd(line, c);
    const ColourTuple t = parseColourTuple(std::string_view(line).substr(at, size_t(e - c)));
    // Empty or unreadable tuples have no colour to show and get no chip, though the picker can
    // still open on an empty one.
    if (!t.ok || t.empty) continue;
    ColourSite s;
    // Asks one column inside the '('. The site found must start at this very '(', or a nested
    // parenthesis would add a second chip for the literal around it.
    if (!colourSiteAt({lineIndex, c + 1}, s) || s.start != TextPos{lineIndex, c}) continue;
    colourChips.push_back({lineIndex, s.chipAt.column, t.packed()});
    // The gap is two characters wide, the same width chipRect gives the chip.
    gaps.push_back({s.chipAt.column, w});
  }
}

Rect CodeView::chipRect(int line, int column) const {
  const float x = buffer.layout.gapX(buffer.lines, line, column);
  // A negative x gives an empty rectangle, which drawing and layout both skip.
  if (x < 0) return Rect{};
  const float left = x + kTextLeft - textScrollX, top = lineY(line);
  return Rect{left, top, left + 2 * buffer.layout.advance, top + buffer.layout.lineHeight};
}

// Rebuilds the chips and gaps of all lines when the text's revision or the layout's generation has
// changed, and otherwise returns at once.
void CodeView::refreshInlineChips() {
  if (chipsRevision == buffer.revision && chipsLayoutGeneration == buffer.layout.generation) return;
  chipsRevision = buffer.revision;
  colourChips.clear();
  tileChips.clear();
  // Declared outside the loop, so constants read for one line can serve the lines after it.
  IntConstants constants;
  bool constantsRead = false;
  const int count = buffer.lines.lineCount();
  for (int i = 0; i < count; ++i) {
    std::vector<InlineGap> gaps;
    tileChipsOfLine(i, gaps, constants, constantsRead);
    colourChipsOfLine(i, gaps);
    // Tile and colour gaps are gathered separately and have to be merged by column; with equal
    // columns the tile's gap stays first.
    std::stable_sort(gaps.begin(), gaps.end(), [](const InlineGap& a, const InlineGap& b) { return a.column < b.column; });
    buffer.layout.setGaps(i, std::move(gaps));
  }
  // Read after the setGaps calls, so a generation changed by them doesn't cause another rebuild
  // next time.
  chipsLayoutGeneration = buffer.layout.generation;
}

void CodeView::drawColourChips(CommandBuffer& list, int firstLine, int lastLine) {
  const float s = touch ? 12 : 11;
  for (const ColourChip& chip : colourChips) {
    if (chip.line < firstLine || chip.line > lastLine) continue;
    const Rect r = chipRect(chip.line, chip.column);
    if (r.width() <= 0) continue;
    // Centres the square in the gap and in the line's height.
    const float x0 = r.left + (r.width() - s) / 2, y0 = r.top + (r.height() - s) / 2;
    if ((chip.colour & 0xFF) != 0xFF) list.image(x0, y0, x0 + s, y0 + s, checkerImage(s, s));
    list.rect(x0, y0, x0 + s, y0 + s, 2, chip.colour);
    list.rectMarked(x0 - 0.5f, y0 - 0.5f, x0 + s + 0.5f, y0 + s + 0.5f, 2.5f, theme[4]);
  }
}

bool CodeView::openColourChip(int line, int column) {
  // Brings the chips up to date first, so the line and column are checked against the present
  // text.
  refreshInlineChips();
  const bool found = std::any_of(colourChips.begin(), colourChips.end(),
                                 [&](const ColourChip& c) { return c.line == line && c.column == column; });
  if (!found) return false;
  const std::string& text = buffer.lines.lines()[size_t(line)];
  // The chip's column may be that of the name Color, so the '(' is searched from there: a name at
  // column 4 has it at 9, and the caret goes to 10. openColourPicker then finds the literal from
  // the caret.
  const size_t paren = text.find('(', size_t(column));
  if (paren == std::string::npos) return false;
  buffer.moveCaret({line, int32_t(paren + 1)}, false);
  caretMoved();
  return openColourPicker(0);
}

void CodeView::layoutColourElements() {
  const float bottom = visibleHeight(), top = topBandHeight();
  for (const ColourChip& chip : colourChips) {
    const Rect r = chipRect(chip.line, chip.column);
    // Chips scrolled out of view or wholly under the gutter get no element.
    if (r.width() <= 0 || r.top >= bottom || r.bottom <= top || r.right < kGutterWidth) continue;
    char id[48];
    std::snprintf(id, sizeof id, "code.colour.%d.%d", chip.line, chip.column);
    const int e = elements.add(-1, kRoleButton, id, colourHex(chip.colour).c_str(), r.left, r.top, r.right, r.bottom,
                               kActionPress);
    elements[uint32_t(e)].command = 31;
    elements[uint32_t(e)].tag = chip.line * 65536 + chip.column;
    elements[uint32_t(e)].group = kGroupPopups;
    elements[uint32_t(e)].scrolls = 0;
  }
  if (colourPicker.open) layoutColourPickerElements(elements);
}

}  // namespace klu::code
