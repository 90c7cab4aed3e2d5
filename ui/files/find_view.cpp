/*
 * Searches a project and shows the matches in a pane: a fixed header of fields and buttons over a
 * scrolling list. Typed text and toggles only change the options and ask for a new layout.
 * layout() runs the search when the stored key differs from the current one, then turns the
 * results into elements. draw() paints header and list as two layers from those elements, and
 * onAction() goes from an element's command and tag back to the result it stands for. Tags are
 * indexes into the results, so both have to come from the same layout.
 */
#include "ui/files/find_view.h"

#include <algorithm>
#include <cstdio>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/code/code_view.h"
#include "ui/files/files_texts.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/view_factory.h"

namespace klu {

using files::byTouch;
using files::tr;

namespace {

// Splits the elements into the fixed header and the scrolling list. Each layer key hashes only its
// own group's state, so hovering over a result leaves the header's key as it was.
enum : int { kHeaderGroup = 1, kListGroup = 2 };

}  // namespace

const char* FindView::title() { return tr("Find"); }

// Setting the same session again changes nothing. For another one the stored key is cleared, so
// the old project's results no longer count as current; the query, toggles and collapsed paths
// stay.
void FindView::setProject(game::Session* s) {
  if (s == session) return;
  session = s;
  searchKey = 0;
  relayout = redraw = 1;
}

// Asks for a frame while the results lag behind the session or options; runSearch() stores the new
// key, which ends the request.
bool FindView::wantsFrame() { return currentKey() != searchKey; }

// With no session or an empty query the summary keeps its old text, which is why layout() and
// drawHeader() test the same two conditions before using it.
void FindView::runSearch() {
  searchKey = currentKey();
  runProjectSearch(session, options, results);
  if (session && !options.query.empty()) summary = findSummary(results);
}

bool FindView::canReplace() const { return session && !options.query.empty() && results.total != 0; }

// Searches first if the key is out of date, then adds elements from top to bottom. The wrapped
// height of the summary decides headerHeight, and the list begins below that.
void FindView::layout() {
  if (currentKey() != searchKey) runSearch();
  bool t = touch;
  const float* metrics = uiMetrics(t);
  float margin = byTouch(t, 8, 12), control = metrics[11], square = control;
  Painter p(nullptr, theme, measure, t);
  float buttonW = p.buttonWidth(1, tr("Replace All"), false, true);
  // Wide means that both text fields keep about 150 beside their buttons. Otherwise the toggles
  // move under the query and Replace All under the replacement, giving four rows instead of two.
  bool wide = width - 2 * margin - buttonW - 6 >= 150 && width - 2 * margin - 2 * (square + 4) >= 150;
  float side = wide ? margin : 8, top = margin;
  // Header elements do not scroll with the list. Their tag is -1 since the command alone says what
  // they do.
  auto header = [&](int e, int role) {
    elements[e].group = kHeaderGroup;
    elements[e].command = role;
    elements[e].scrolls = 0;
    elements[e].tag = -1;
  };
  float togglesLeft = wide ? width - margin - 2 * square - 4 : side;
  int q = elements.add(-1, kRoleTextField, "find.query", tr("Find in Project"), side, top,
                       wide ? togglesLeft - 6 : width - 8, top + control, kActionPress | kActionFocus);
  header(q, kFindRoleQuery);
  elements.setText(q, options.query.c_str());
  if (editing == 0) elements[q].flags |= 0x20;
  float toggleTop = wide ? top : top + control + 4;
  const struct {
    const char* id;
    const char* label;
    int role;
    bool on;
  } toggles[] = {{"find.case", "Match Case", kFindRoleCase, options.matchCase},
                 {"find.word", "Whole Words", kFindRoleWord, options.wholeWords}};
  for (int i = 0; i < 2; ++i) {
    float x = togglesLeft + i * (square + 4);
    int e = elements.add(-1, kRoleButton, toggles[i].id, tr(toggles[i].label), x, toggleTop, x + square,
                         toggleTop + square, kActionPress | kActionToggle);
    header(e, toggles[i].role);
    elements[e].flags |= kElementToggle | (toggles[i].on ? uint32_t(kElementChecked) : 0u);
  }
  float rowTop = wide ? top + control + 6 : toggleTop + square + 4;
  float replaceLeft = wide ? width - margin - buttonW : 8;
  int r = elements.add(-1, kRoleTextField, "find.replacement", tr("Replace With"), side, rowTop,
                       wide ? replaceLeft - 6 : width - 8, rowTop + control, kActionPress | kActionFocus);
  header(r, kFindRoleReplacement);
  elements.setText(r, replacement.c_str());
  if (editing == 1) elements[r].flags |= 0x20;
  float buttonTop = wide ? rowTop : rowTop + control + 4;
  int b = elements.add(-1, kRoleButton, "find.replace-all", tr("Replace All"), replaceLeft, buttonTop,
                       replaceLeft + buttonW, buttonTop + control, kActionPress);
  header(b, kFindRoleReplaceAll);
  if (!canReplace()) elements[b].flags |= kElementDisabled;
  float lowest = buttonTop + control;
  summaryLines = 1;
  FontSpec summaryFont = uiFont(5, t);
  TextMetrics sm = measureString(measure, summaryFont, "Ag");
  if (session && !options.query.empty())
    summaryLines = int32_t(std::max<size_t>(1, wrapAndFit(p, summaryFont, summary.c_str(), width - byTouch(t, 16, 24), 4).size()));
  // The summary gets its text height plus 16 of padding, and drawHeader() centres it there. Two
  // lines of 14 with 2 between them take 30 of 46, leaving 8 above and below.
  headerHeight = lowest + 4 + summaryLines * (sm.ascent + sm.descent) + (summaryLines - 1) * 2 + 8 + 4;

  float fileH = byTouch(t, 26, 44), lineH = byTouch(t, 24, 44), y = headerHeight + 4;
  char id[600];
  for (size_t i = 0; i < results.files.size(); ++i) {
    const FindFileResult& file = results.files[i];
    // Keying by path rather than index keeps a file folded when a later search puts it elsewhere
    // in the results.
    bool open = std::find(collapsed.begin(), collapsed.end(), file.path) == collapsed.end();
    std::snprintf(id, sizeof id, "find.file.%s", file.path.c_str());
    int e = elements.add(-1, kRoleButton, id, file.path.c_str(), margin, y, width - margin, y + fileH, kActionPress);
    elements[e].group = kListGroup;
    elements[e].command = kFindRoleFile;
    elements[e].tag = int32_t(i);
    // 24 is 8 with bit 16 added; drawList() reads bit 16 to choose the chevron.
    elements[e].flags |= open ? 24 : 8;
    y += fileH;
    if (!open) continue;
    std::snprintf(id, sizeof id, "find.list.%s", file.path.c_str());
    int list = elements.add(-1, 12, id, file.path.c_str(), margin, y, width - margin,
                            y + lineH * float(file.lines.size()), 0);
    elements[list].group = kListGroup;
    elements[list].tag = -1;
    for (size_t l = 0; l < file.lines.size(); ++l) {
      const FindLineResult& line = file.lines[l];
      std::snprintf(id, sizeof id, "find.line.%s.%d", file.path.c_str(), line.line + 1);
      std::string label = [&] {
        L10nArg arg{"line", true, "", line.line + 1};
        char buffer[64];
        l10n_format(buffer, sizeof buffer, tr("Line {line}"), &arg, 1);
        return std::string(buffer);
      }();
      int le = elements.add(list, 13, id, label.c_str(), margin, y, width - margin, y + lineH, kActionPress);
      elements.setText(le, line.text.c_str());
      elements[le].group = kListGroup;
      elements[le].command = kFindRoleLine;
      elements[le].tag = int32_t(i * (1u << 20) + l);
      y += lineH;
    }
  }
  if (!results.names.empty()) {
    y += 6;
    int h = elements.add(-1, 17, "find.names", tr("File Names"), margin, y, width - margin, y + fileH, 0);
    elements[h].group = kListGroup;
    elements[h].tag = -1;
    // 9 lies past the FindRole values: drawList() draws it as a heading, and onAction() reaches
    // its default and returns false.
    elements[h].command = 9;
    y += fileH;
    for (size_t i = 0; i < results.names.size(); ++i) {
      std::snprintf(id, sizeof id, "find.name.%s", results.names[i].c_str());
      int e = elements.add(-1, 13, id, results.names[i].c_str(), margin, y, width - margin, y + lineH, kActionPress);
      elements[e].group = kListGroup;
      elements[e].command = kFindRoleName;
      elements[e].tag = int32_t(i);
      y += lineH;
    }
  }
  contentHeight = y + margin;
}

// Refreshes before anything else when the search or layout is out of date, since the layer keys
// and both draw passes read headerHeight, the results and the elements.
void FindView::draw(double) {
  if (currentKey() != searchKey || relayout) {
    relayout = 1;
    refresh();
  }
  bool changed = false;
  // Whatever the header paints from has to go into this key; a value left out could change without
  // the header being painted again.
  uint64_t hk = hashValue(kFnv1aOffsetBasis, width);
  hk = fnv1a64(options.query, hk);
  hk = fnv1a64(replacement, hk);
  hk = hashValue(hk, options.matchCase);
  hk = hashValue(hk, options.wholeWords);
  hk = hashValue(hk, editing);
  hk = fnv1a64(summary, hk);
  hk = hashValue(hk, stateKey(kHeaderGroup));
  hk = hashValue(hk, canReplace());
  hk = hashValue(hk, dark);
  hk = hashValue(hk, touch);
  Rect headerRect{0, 0, width, headerHeight};
  uint64_t lk = hashValue(kFnv1aOffsetBasis, width);
  lk = hashValue(lk, height);
  // The search key stands in for the results, so their text is not hashed. The scroll position is
  // left out because this layer is flagged to follow the scroll.
  lk = hashValue(lk, searchKey);
  lk = hashValue(lk, stateKey(kListGroup));
  lk = hashValue(lk, dark);
  lk = hashValue(lk, touch);
  lk = hashValue(lk, headerHeight);
  // Folding a file moves the rows below it without changing the search key, so the folded paths
  // count too.
  for (const std::string& c : collapsed) lk = fnv1a64(c, lk);
  Rect listRect{0, headerHeight, width, height};
  CommandBuffer* list = layer(1, lk, kLayerFollowsScroll, &listRect, &changed);
  if (changed) drawList(list);
  CommandBuffer* top = layer(2, hk, 0, &headerRect, &changed);
  if (changed) drawHeader(top);
  CommandBuffer* bar = frameLayer(3, 0, nullptr);
  float h = height - headerHeight, c = contentHeight - headerHeight;
  // The bar appears only when the list is taller than its view, which also keeps c - h above zero.
  // With h 300 and c 900 the length is 100 and the travel 200; scrolled by 300 of 600, the bar
  // starts 100 further down, plus the inset of 2.
  if (h > 0 && c > h) {
    float length = h * h / c;
    float y = headerHeight + 2 + (h - length) * scrollY / (c - h);
    uint32_t colour = theme[kText];
    bar->rect(width - 6, y, width - 2, y + length - 4, 2, (colour & 0xFFFFFF00u) | ((colour & 0xFF) / 4));
  }
}

void FindView::drawHeader(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  list->rect(0, 0, width, headerHeight, 0, theme[kSurface]);
  list->rect(0, headerHeight - 1, width, headerHeight, 0, theme[kSeparator]);
  float lowest = 0;
  for (const Element& e : elements) {
    if (e.group != kHeaderGroup) continue;
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    lowest = std::max(lowest, r.bottom);
    switch (e.command) {
      case kFindRoleQuery:
      case kFindRoleReplacement: {
        bool isQuery = e.command == kFindRoleQuery;
        const char* longText = isQuery ? tr("Find in Project") : tr("Replace With");
        FontSpec f = uiFont(4, touch);
        const char* placeholder =
            r.right - r.left >= p.measureString(f, longText).width + 28 ? longText : isQuery ? tr("Find") : tr("Replace");
        bool edited = editing == (isQuery ? 0 : 1);
        s.selected = edited;
        // The field under edit is drawn with empty text, its value having gone to beginTextInput()
        // in onAction().
        p.textField(r.left, r.top, r.right, edited ? "" : (isQuery ? options.query : replacement).c_str(), placeholder,
                    nullptr, s);
        break;
      }
      case kFindRoleCase:
      case kFindRoleWord: {
        bool on = e.flags & kElementChecked;
        if (on) list->rect(r.left, r.top, r.right, r.bottom, 6, theme[kAccentTint]);
        else if (s.hovered || s.pressed) list->rect(r.left, r.top, r.right, r.bottom, 6, theme[kFill]);
        FontSpec f = makeFont(byTouch(touch, 12, 15), 1);
        const char* label = e.command == kFindRoleCase ? "Aa" : "ab";
        uint32_t colour = theme[on ? kAccentInk : kTextSecondary];
        float cx = (r.left + r.right) / 2, w = p.measureString(f, label).width;
        p.text(cx - w / 2, p.centredBaseline(f, r.top, r.bottom), f, 0, label, colour);
        if (e.command == kFindRoleWord) list->rect(r.left + 7, r.bottom - 9, r.right - 7, r.bottom - 8, 0, colour);
        if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 6);
        break;
      }
      case kFindRoleReplaceAll:
        s.disabled = (e.flags & kElementDisabled) != 0;
        p.button(r.left, r.top, r.right, r.bottom, 1, tr("Replace All"), 0, s, true);
        break;
      default:
        break;
    }
  }
  if (!session || options.query.empty()) return;
  FontSpec f = uiFont(5, touch);
  TextMetrics m = p.measureString(f, "Ag");
  // The width and the last argument must match the call in layout(), or the lines drawn would not
  // fit the height reserved for them.
  std::vector<std::string> lines = wrapAndFit(p, f, summary.c_str(), width - byTouch(touch, 16, 24), 4);
  // size() - 1 is unsigned and would wrap round for no lines, so that case is handled apart.
  float block = lines.size() * (m.ascent + m.descent) + (lines.empty() ? 0 : (lines.size() - 1) * 2);
  float y = (lowest + headerHeight - block) / 2;
  for (const std::string& line : lines) {
    p.text(byTouch(touch, 8, 12), y + m.ascent, f, 0, line.c_str(), theme[kTextSecondary]);
    y += m.ascent + m.descent + 2;
  }
}

// A message card replaces the rows when there is no project, no query or no match, tested in that
// order so that the most basic reason is the one shown.
void FindView::drawList(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const char* title = nullptr;
  const char* body = nullptr;
  if (!session) {
    title = tr("No Project");
    body = tr("Open a project to search it.");
  } else if (options.query.empty()) {
    title = tr("Find in Project");
    body = tr("Search every script, and the names of the project's files.");
  } else if (results.files.empty() && results.names.empty()) {
    title = tr("No Results");
    body = tr("Nothing in the scripts or the file names matches.");
  }
  if (title) {
    Rect none;
    p.messageCard(0, headerHeight, width, height, 16, title, body, nullptr, ElementState{}, &none, 0);
    return;
  }
  FontSpec pathFont = uiFont(4, touch), small = uiFont(5, touch);
  for (const Element& e : elements) {
    if (e.group != kListGroup) continue;
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    if (e.command == 9) {
      p.text(r.left + 6, p.centredBaseline(small, r.top, r.bottom), small, 0, elements.text(e.label),
             theme[kTextSecondary]);
    } else if (e.command == kFindRoleFile) {
      // The tag is used without a range check, so the elements must stem from a layout over these
      // same results.
      const FindFileResult& file = results.files[size_t(e.tag)];
      if (s.hovered || s.pressed) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.pressed ? kFillHover : kFill]);
      bool open = e.flags & 16;
      float chevron = byTouch(touch, 9, 11), cy = (r.top + r.bottom) / 2;
      drawIcon(list, open ? 31 : 32, r.left + 6 + chevron / 2, cy, chevron, theme[kTextSecondary]);
      float iconX = r.left + 6 + chevron + 6;
      drawIcon(list, 26, iconX + 7, cy, 13, theme[kTextSecondary]);
      std::string count = std::to_string(unsigned(file.matchCount));
      float cw = p.measureString(small, count.c_str()).width, badgeRight = r.right - 6, badgeLeft = badgeRight - cw - 12;
      list->rect(badgeLeft, cy - 9, badgeRight, cy + 9, 9, theme[kFill]);
      p.text(badgeLeft + 6, p.centredBaseline(small, cy - 9, cy + 9), small, 0, count.c_str(), theme[kTextSecondary]);
      p.stringFitted(iconX + 18, p.centredBaseline(pathFont, r.top, r.bottom), pathFont, file.path.c_str(),
                     badgeLeft - 6, theme[kText]);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    } else if (e.command == kFindRoleLine) {
      size_t fileIndex = size_t(e.tag) >> 20, lineIndex = size_t(e.tag) & ((1u << 20) - 1);
      if (s.hovered || s.pressed) list->rect(r.left, r.top, r.right, r.bottom, 6, theme[s.pressed ? kFillHover : kFill]);
      drawLine(list, e, results.files[fileIndex].lines[lineIndex]);
      if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 6);
    } else if (e.command == kFindRoleName) {
      p.iconRow(r.left, r.top, r.right, r.bottom, elements.text(e.label), 26, false, s);
    }
  }
}

// Draws the highlights before the text so that the text lies over them. Match columns count bytes
// in the whole line, while line.text lacks the first trimmed ones, so trimmed is subtracted:
// column 12 with 4 trimmed is byte 8 of the text.
void FindView::drawLine(CommandBuffer* list, const Element& e, const FindLineResult& line) {
  Painter p(list, theme, measure, touch);
  const Rect& r = e.rect;
  FontSpec code = makeFont(byTouch(touch, 12, 14), 10);
  float column = r.left + byTouch(touch, 40, 48), edge = r.right - 8;
  char number[16];
  std::snprintf(number, sizeof number, "%d", line.line + 1);
  float base = p.centredBaseline(code, r.top, r.bottom);
  p.text(column - 8, base, code, kDrawAlignRight, number, ensureContrast(theme[kTextTertiary], theme[kGround], 4.5f));
  // Show the first match even when it lies far to the right.
  std::string shown = line.text;
  int32_t start = 0;
  bool cutFront = false;
  if (!line.matches.empty()) {
    int32_t first = line.matches[0].start.column - line.trimmed, end = line.matches[0].end.column - line.trimmed;
    // If the first match would end past the edge less 8, the front is cut to begin six characters
    // before it. In plain ASCII, a match at byte 90 makes the text start at byte 84.
    if (column + p.measureText(code, shown.c_str(), uint32_t(std::max(0, end))).width > edge - 8) {
      int32_t back = first, chars = 0;
      while (back > 0 && chars < 6) {
        --back;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // does not fall inside a character.
        if ((uint8_t(shown[size_t(back)]) & 0xC0) != 0x80) ++chars;
      }
      start = back;
      cutFront = true;
    }
  }
  std::string prefix = cutFront ? "\xE2\x80\xA6" : "";
  std::string text = prefix + shown.substr(size_t(start));
  float prefixW = p.measureString(code, prefix.c_str()).width;
  TextMetrics m = p.measureString(code, "Ag");
  for (const code::TextRange& match : line.matches) {
    int32_t a = match.start.column - line.trimmed - start, b = match.end.column - line.trimmed - start;
    // A match that begins before the shown part gets no highlight. The break further down relies
    // on the matches running from left to right.
    if (a < 0) continue;
    float x0 = column + prefixW + p.measureText(code, shown.c_str() + start, uint32_t(a)).width;
    if (x0 >= edge) break;
    float x1 = column + prefixW + p.measureText(code, shown.c_str() + start, uint32_t(b)).width;
    list->rect(x0 - 1, base - m.ascent - 1, std::min(x1 + 1, edge), base + m.descent + 1, 3, theme[kAccentTint]);
  }
  p.stringFitted(column, base, code, text.c_str(), edge, theme[kText]);
}

bool FindView::onAction(const Element& e, int action) {
  switch (e.command) {
    case kFindRoleQuery:
    case kFindRoleReplacement: {
      bool isQuery = e.command == kFindRoleQuery;
      editing = isQuery ? 0 : 1;
      Rect r = elements.screenRect(e, scrollY);
      beginTextInput(&r, (isQuery ? options.query : replacement).c_str(),
                     isQuery ? tr("Find in Project") : tr("Replace With"), 0, false);
      relayout = redraw = 1;
      return true;
    }
    case kFindRoleCase:
      options.matchCase = !options.matchCase;
      relayout = redraw = 1;
      return true;
    case kFindRoleWord:
      options.wholeWords = !options.wholeWords;
      relayout = redraw = 1;
      return true;
    case kFindRoleReplaceAll:
      replaceAll();
      return true;
    case kFindRoleFile: {
      if (e.tag < 0 || size_t(e.tag) >= results.files.size()) return false;
      const std::string& path = results.files[size_t(e.tag)].path;
      auto it = std::find(collapsed.begin(), collapsed.end(), path);
      bool open = it == collapsed.end();
      // Action 8 opens a file and 16 closes it, so either does nothing when the file is already
      // that way. Other actions toggle.
      if ((action == 8 && open) || (action == 16 && !open)) return true;
      if (open) collapsed.push_back(path);
      else collapsed.erase(it);
      relayout = redraw = 1;
      return true;
    }
    case kFindRoleLine: {
      size_t fileIndex = size_t(e.tag) >> 20, lineIndex = size_t(e.tag) & ((1u << 20) - 1);
      if (fileIndex >= results.files.size() || lineIndex >= results.files[fileIndex].lines.size()) return false;
      const FindFileResult& file = results.files[fileIndex];
      const FindLineResult& line = file.lines[lineIndex];
      int32_t chars = 0;
      int32_t before = line.matches.empty() ? 0 : line.matches[0].start.column - line.trimmed;
      // The match column counts bytes but sourceColumn counts characters, so continuation bytes
      // are skipped: "é = " before the match is 5 bytes but 4 characters.
      for (int32_t i = 0; i < before && size_t(i) < line.text.size(); ++i)
        if ((uint8_t(line.text[size_t(i)]) & 0xC0) != 0x80) ++chars;
      sourceSerial += 1;
      sourceLine = line.line;
      sourceColumn = line.trimmed + chars;
      // "scripts/main.py" gives the module "scripts/main"; other paths, and a bare ".py", are kept
      // whole.
      sourceModule = file.path.size() > 3 && file.path.compare(file.path.size() - 3, 3, ".py") == 0
                         ? file.path.substr(0, file.path.size() - 3)
                         : file.path;
      if (focusContext) focusContext->setFile(file.path.c_str());
      postSourceRequest(sourceSerial, sourceModule, sourceLine, sourceColumn);
      return true;
    }
    case kFindRoleName: {
      if (e.tag < 0 || size_t(e.tag) >= results.names.size()) return false;
      const std::string& path = results.names[size_t(e.tag)];
      if (focusContext) focusContext->setFile(path.c_str());
      postRequest(4, path.c_str(), "");
      return true;
    }
    default:
      return false;
  }
}

// Replaces the whole value of the field under edit instead of inserting into it, and does nothing
// when no field is being edited. A null text empties the field.
void FindView::pasteText(const char* text, unsigned length) {
  if (editing != 0 && editing != 1) return;
  std::string value(text ? text : "", text ? length : 0);
  (editing == 0 ? options.query : replacement) = value;
  relayout = redraw = 1;
}

// The text is taken before editing is reset, because pasteText() looks at editing to find its
// field. With how equal to 2 or a null text the old value stays, but the edit still ends.
void FindView::onTextInput(const char* text, int how) {
  if (how != 2 && text) pasteText(text, unsigned(std::char_traits<char>::length(text)));
  editing = -1;
  relayout = redraw = 1;
}

// Brings the results up to date, then treats each file by whether a code editor has it open.
// Returns the open files stored plus what replaceInProject() returns, or 0 without a session or
// query.
int FindView::replaceAll() {
  if (!session || options.query.empty()) return 0;
  if (currentKey() != searchKey) runSearch();
  // A script open in a code pane takes the replacement as that pane's own
  // edit, one step its Undo takes back; the other files change through the
  // project's history as one step.
  int changed = 0;
  // Starts as a copy so that the other fields of the results carry over; the file list is then
  // refilled with only the files no code editor holds.
  FindResults closed = results;
  closed.files.clear();
  const int flags = (options.matchCase ? 1 : 0) | (options.wholeWords ? 0x100 : 0);
  for (const FindFileResult& file : results.files) {
    View* open = focusContext ? focusContext->codeViewFor(file.path) : nullptr;
    auto* code = open && open->kind == kViewCodeEditor ? static_cast<code::CodeView*>(open) : nullptr;
    if (!code) {
      closed.files.push_back(file);
      continue;
    }
    // An editor that replaced nothing is skipped. Otherwise its new text is also put into the
    // session, so the project receives what the pane now holds.
    if (code->replaceAllMatches(options.query, replacement, flags) <= 0) continue;
    const std::string text = code->text();
    if (session->putFile(file.path, std::vector<uint8_t>(text.begin(), text.end()))) ++changed;
  }
  changed += replaceInProject(session, options, closed, replacement);
  relayout = redraw = 1;
  return changed;
}

}  // namespace klu
