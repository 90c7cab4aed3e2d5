// Where everything of the code view sits: the text area and its gutter, the
// find bar's controls, the completion popup and its detail card, the message
// buttons, the signature card, the scroll limits, and the element list that
// the layout slot builds from them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {

namespace {

// Sizes that depend on touch or pointer use. A row is 8 taller than its controls in both sets,
// which leaves the 4 above and below that findBarRects places them with.
struct FindMetrics {
  float rowHeight, control, replaceWidth, replaceAllWidth;
};

FindMetrics findMetrics(bool touch) { return touch ? FindMetrics{52, 44, 96, 120} : FindMetrics{36, 28, 76, 96}; }

// layout() spells out the same 44 and 28 for its row elements, so the two must change together.
float completionRowHeight(bool touch) { return touch ? 44 : 28; }

Rect rectOf(float x, float y, float w, float h) { return Rect{x, y, x + w, y + h}; }

// A rect without width means "not shown" in this file and overlaps nothing. Rects that only share
// an edge don't overlap either.
bool overlaps(const Rect& a, const Rect& b) {
  return a.width() > 0 && b.width() > 0 && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The find bar's controls, in the order of FindControl.
enum FindControl { kQuery, kCase, kWord, kPrevious, kNext, kClose, kReplacement, kReplace, kReplaceAll, kFindControls };

// Places the controls in one row, or two when narrow, with replace adding one or two more. A
// control that isn't shown keeps an empty rect, which callers take as absent. Element layout and
// findFieldRect share these results.
void findBarRects(const CodeView& v, Rect out[kFindControls]) {
  const FindMetrics m = findMetrics(v.touch);
  const float b = m.control, R = m.rowHeight, W = v.width;
  for (int i = 0; i < kFindControls; ++i) out[i] = Rect{};
  if (!v.findBarIsNarrow()) {
    // 110 + 5b is the room for all that stands right of the field. With b = 28, a width of 800
    // gives 0.4 × 800 = 320; a width of 400 would want 160 but has only 400 - 8 - 250 = 142 left.
    // Below 96 left, findBarIsNarrow picks the other branch.
    const float q = std::max(96.0f, std::min(W - 8 - (110 + 5 * b), std::clamp(0.4f * W, 160.0f, 360.0f)));
    const float o = q + 16;
    out[kQuery] = rectOf(8, 4, q, b);
    out[kCase] = rectOf(o + 72, 4, b, b);
    out[kWord] = rectOf(o + 72 + 2 + b, 4, b, b);
    out[kPrevious] = rectOf(o + 72 + 2 + b + 10 + b, 4, b, b);
    out[kNext] = rectOf(out[kPrevious].left + 2 + b, 4, b, b);
    out[kClose] = rectOf(W - 8 - b, 4, b, b);
    if (v.find.replaceShown) {
      out[kReplacement] = rectOf(8, R + 4, q, b);
      out[kReplace] = rectOf(o, R + 4, m.replaceWidth, b);
      out[kReplaceAll] = rectOf(o + m.replaceWidth + 6, R + 4, m.replaceAllWidth, b);
    }
  } else {
    // Only Previous, Next and Close share this row with the field. At width 300 with b = 28 the
    // field is 152 wide, Next ends at 228 and Close starts at 264.
    const float q = std::max(48.0f, W - 36 - 4 * b);
    out[kQuery] = rectOf(8, 4, q, b);
    out[kPrevious] = rectOf(q + 18, 4, b, b);
    out[kNext] = rectOf(q + 18 + b + 2, 4, b, b);
    out[kClose] = rectOf(W - 8 - b, 4, b, b);
    // Whole Words is placed from the right edge first, because Match Case is then set to its left.
    out[kWord] = rectOf(W - 16 - 2 * b, R + 4, b, b);
    out[kCase] = rectOf(out[kWord].left - 2 - b, R + 4, b, b);
    // The narrow bar gives the replacement field a row of its own and puts the buttons below it,
    // four rows in all.
    if (v.find.replaceShown) {
      out[kReplacement] = rectOf(8, 2 * R + 4, W - 16, b);
      out[kReplace] = rectOf(8, 3 * R + 4, m.replaceWidth, b);
      out[kReplaceAll] = rectOf(8 + m.replaceWidth + 6, 3 * R + 4, m.replaceAllWidth, b);
    }
  }
  // Rows were placed from 0; this shifts the shown controls down to the tray when the bar is
  // docked there.
  const float dy = v.findBarDockedY();
  for (int i = 0; i < kFindControls; ++i)
    if (out[i].width() > 0) {
      out[i].top += dy;
      out[i].bottom += dy;
    }
}

}  // namespace

// Geometry.

bool CodeView::findBarIsNarrow() const { return width - 8 - (110 + 5 * findMetrics(touch).control) < 96; }

// Has to agree with the rows in findBarRects: one when wide, two when narrow, doubled again for
// replace. With 36-high rows that makes 36, 72 or 144.
float CodeView::findBarHeight() const {
  if (!find.barOpen) return 0;
  float h = findMetrics(touch).rowHeight;
  if (findBarIsNarrow()) h *= 2;
  if (find.replaceShown) h *= 2;
  return h;
}

// The bar moves into the tray only while section 1 is selected and some of the tray's content is
// inside the view.
bool CodeView::findBarDocked() const {
  return insets.hasTray && insets.selectedSection == 1 && trayContentTop() < height;
}

float CodeView::findBarDockedY() const { return findBarDocked() ? trayContentTop() + 6 : 0; }

// Only a bar at the top takes room from the text. A docked or closed one gives 0, and the text
// starts at the top of the view.
float CodeView::topBandHeight() const { return find.barOpen && !findBarDocked() ? findBarHeight() : 0; }

float CodeView::visibleHeight() const { return insets.hasTray ? insets.trayTop : height; }

// Turns a line's layout y into a view y. draw() offsets its chunks by the same sum, so a change
// here must be made there too, or bands and underlines drift off the text.
float CodeView::lineY(int line) const {
  return buffer.layout.lineTop(line) + topBandHeight() + kTopPadding - textScrollY;
}

float CodeView::columnX(TextPos pos) const { return buffer.layout.xForPosition(buffer.lines, pos) + kTextLeft - textScrollX; }

// Reverses lineY and columnX, adding the scroll back and taking the bands off, so a point in the
// view maps to the position drawn there.
TextPos CodeView::positionAt(float x, float y) const {
  const int line = buffer.layout.lineAtY(y - topBandHeight() - kTopPadding + textScrollY, buffer.lines.lineCount());
  return {line, buffer.layout.columnAtX(buffer.lines, line, x - kTextLeft + textScrollX)};
}

// Two wide and centred on the column's edge. It has the full line height; drawCaret shortens it
// for display.
Rect CodeView::caretRect() const {
  const float x = columnX(buffer.caret) - 1, y = lineY(buffer.caret.line);
  return Rect{x, y, x + 2, y + lineHeight()};
}

// Sideways, four character widths stay free after the longest line. Downwards, the end of the text
// can rise to the middle of the area: content of 1000 in an area of 400 scrolls to 800 +
// kTopPadding. The cast is there because maxWidth can't be called on a const layout.
void CodeView::scrollLimits(float* maxX, float* maxY) const {
  *maxX = std::max(0.0f, const_cast<LineLayout&>(buffer.layout).maxWidth() + 4 * buffer.layout.advance -
                             (width - kTextLeft));
  *maxY = std::max(0.0f, buffer.layout.contentHeight(buffer.lines.lineCount()) + kTopPadding - 0.5f * textAreaHeight());
}

void CodeView::clampScroll() {
  // While the scroller is running and the offsets are still the ones it wrote, they are left to
  // it. If other code has changed them, the movement is stopped and the new offsets are clamped.
  if (textScroll.busy() && textScroll.writtenX == textScrollX && textScroll.writtenY == textScrollY) return;
  textScroll.stop();
  float maxX, maxY;
  scrollLimits(&maxX, &maxY);
  const float x = std::clamp(textScrollX, 0.0f, maxX), y = std::clamp(textScrollY, 0.0f, maxY);
  if (x != textScrollX || y != textScrollY) relayout = 1;
  textScrollX = x;
  textScrollY = y;
}

// Keeps one spare line above and below the caret and four character widths at its sides, moving no
// further than needed. With the caret line at 500, line height 20, area 300 and scroll 0, 540 must
// fit, so the scroll becomes 240.
void CodeView::scrollCaretIntoView() {
  const float beforeX = textScrollX, beforeY = textScrollY;
  const float T = buffer.layout.lineTop(buffer.caret.line), l = lineHeight(), H = textAreaHeight();
  if (textScrollY > T + kTopPadding - l) textScrollY = std::max(0.0f, T + kTopPadding - l);
  else if (T + kTopPadding + 2 * l > textScrollY + H) textScrollY = std::max(0.0f, T + kTopPadding + 2 * l - H);
  const float X = buffer.layout.xForPosition(buffer.lines, buffer.caret), m = 4 * buffer.layout.advance;
  if (textScrollX > X - m) textScrollX = std::max(0.0f, X - m);
  else if (X + m > textScrollX + (width - kTextLeft)) textScrollX = std::max(0.0f, X + m - (width - kTextLeft));
  // Brings the result within the limits, and stops a running scroll if the offsets were changed
  // above.
  clampScroll();
  if (beforeX != textScrollX || beforeY != textScrollY) redraw = 1;
}

bool CodeView::scrollBy(const KLUEvent& e) {
  refreshMetrics();
  float maxX, maxY;
  scrollLimits(&maxX, &maxY);
  const float beforeX = textScrollX, beforeY = textScrollY;
  // The scroller writes the offsets through the pointers and remembers what it wrote, which
  // clampScroll compares with. The return value tells whether it used the event.
  const bool used = textScroll.handleEvent(e, &textScrollX, &textScrollY, ScrollBounds{0, maxX, width, 0, 1},
                                           ScrollBounds{0, maxY, textAreaHeight(), 1, 1});
  if (beforeX != textScrollX || beforeY != textScrollY) {
    // Element rects are stored with the scroll already taken off, so any movement makes them out
    // of date.
    relayout = 1;
    if (!completions.empty() || !problems.empty()) redraw = 1;
  }
  return used;
}

// There are two scrollers: textScroll for the code and scroll for the rest of the view. Either one
// counts, and stopScrolling stops both.
bool CodeView::isScrolling() { return textScroll.busy() || scroll.busy(); }

void CodeView::stopScrolling() {
  textScroll.stop();
  scroll.stop();
}

bool CodeView::stepScroll(double time) {
  // The base class steps first, whether or not the text is moving.
  View::stepScroll(time);
  if (!textScroll.busy()) return false;
  float maxX, maxY;
  // Limits are worked out on each step, since the text or the view size can change while the
  // scroll runs.
  scrollLimits(&maxX, &maxY);
  const float beforeX = textScrollX, beforeY = textScrollY;
  const bool moving = textScroll.step(time, &textScrollX, &textScrollY, ScrollBounds{0, maxX, width, 0, 1},
                                      ScrollBounds{0, maxY, textAreaHeight(), 1, 1});
  if (beforeX != textScrollX || beforeY != textScrollY) {
    relayout = 1;
    if (!completions.empty() || !problems.empty()) redraw = 1;
  }
  return moving;
}

void CodeView::onResize(float, float oldHeight) {
  // Only a loss of height can push the caret out at the bottom, so growing leaves the scroll
  // alone. The metrics are marked stale first, because the scroll below needs the new text height.
  if (focused && height < oldHeight) {
    metricsValid = false;
    refreshMetrics();
    scrollCaretIntoView();
  }
}

// Places the list of at most 8 rows by the word being completed: below its line if all rows fit,
// otherwise on the side with more room. An empty rect means no list.
Rect CodeView::completionRect() const {
  if (completions.empty()) return Rect{};
  const float h = completionRowHeight(touch);
  size_t n = std::min<size_t>(completions.size(), 8);
  float W = touch ? 300.0f : 240.0f;
  if (hasAssetItems()) W = std::min(std::max(width - 8, touch ? 360.0f : 280.0f), assetListWidth());
  const float w = std::min(std::max(80.0f, width - 8), W);
  const float a = columnX({completionContext.line, completionContext.startColumn}) - 26;
  // Moves the list left when it would pass the right edge, but keeps it at least 4 from the left.
  const float x = std::max(4.0f, width - w - 4) < a ? std::max(4.0f, width - w - 4) : std::max(4.0f, a);
  const float L = lineY(completionContext.line);
  const Rect S = parameterCardShown();
  float belowStart, aboveEnd;
  // The signature card shares this space. If it is absent or above the line, the list may start
  // right under the line and must end above the card; if it is below the line, the list starts
  // under the card instead.
  if (S.width() <= 0 || S.top < L) {
    belowStart = L + lineHeight() + 2;
    aboveEnd = S.width() <= 0 ? L - 2 : S.top - 4;
  } else {
    belowStart = S.bottom + 4;
    aboveEnd = L - 2;
  }
  // Counts whole rows after a margin of 4 and the list's own padding of 8. With the visible height
  // at 400, a start at 300 and 28-high rows, 88 / 28 gives 3.
  const int below = std::max(0, int(std::floor((visibleHeight() - 4 - belowStart - 8) / h)));
  const int above = std::max(0, int(std::floor((aboveEnd - topBandHeight() - 4 - 8) / h)));
  float y = belowStart;
  // If 8 rows are wanted, 3 fit below and 6 above, the list takes 6 and ends at aboveEnd, 6 × 28 +
  // 8 = 176 high. When below is no worse it stays there with at least one row, even if that row
  // doesn't quite fit.
  if (int(n) > below) {
    if (above > below) {
      n = std::min<size_t>(n, size_t(above));
      y = aboveEnd - (float(n) * h + 8);
    } else {
      n = std::min<size_t>(n, size_t(std::max(below, 1)));
    }
  }
  return rectOf(x, y, w, float(n) * h + 8);
}

// Reads the row count back from the popup's height, so it follows the trimming there: (176 - 8) /
// 28 = 6. Rounding absorbs float error.
int CodeView::completionVisibleRows() const {
  const Rect r = completionRect();
  return r.width() > 0 ? int(std::lround((r.height() - 8) / completionRowHeight(touch))) : 0;
}

// The list scrolls just enough to keep the selected item as its last row. With 6 rows, item 9
// gives first row 4, showing items 4 to 9.
size_t CodeView::completionFirstRow() const {
  const size_t n = size_t(std::max(1, completionVisibleRows()));
  return selectedCompletion < n ? 0 : selectedCompletion - n + 1;
}


// The card for the selected item. Its size comes from the asset panel if there is one, otherwise
// from the texts; then it is tried right of the list, left of it, and finally above or below. An
// empty rect means no card.
Rect CodeView::completionDetailRect() const {
  if (completions.empty() || selectedCompletion >= completions.size()) return Rect{};
  const CompletionItem& item = completions[selectedCompletion];
  float cw = 0, ch = 0;
  const Rect asset = detailPanelSize();
  if (asset.width() > 0) {
    cw = asset.width();
    ch = asset.height();
  } else {
    const bool page = !completionReference().empty();
    if (item.assetKind != 0 || (item.detail.empty() && item.doc.empty() && !page)) return Rect{};
    cw = std::clamp(std::max(measureSpan(makeFont(buffer.layout.fontSize, LineLayout::kCodeStyle), item.detail),
                             measureSpan(uiFont(5, touch), item.doc)) + 24,
                    220.0f, 440.0f);
    // 62 for both texts, 40 for one and 8 for none, plus a row for the reference button. Both
    // texts and the button make 86 with a pointer and 102 with touch.
    ch = !item.detail.empty() && !item.doc.empty() ? 62 : (!item.detail.empty() || !item.doc.empty()) ? 40 : 8;
    if (page) ch += touch ? 40 : 24;
  }
  const Rect P = completionRect();
  float x = P.right + 4;
  if (x + cw > width) x = P.left - cw - 4;
  if (x >= 0) {
    float y = P.top;
    // A card that would run off the bottom and is taller than the list is raised until their
    // bottoms meet, though not into the top band.
    if (y + ch > visibleHeight() - 4) y = std::max(std::min(P.bottom - ch, P.top), topBandHeight() + 4);
    return rectOf(x, y, cw, ch);
  }
  const float w = std::min(width - 8, cw);
  if (w < 160) return Rect{};
  // Goes on the side of the list that faces away from the code line, so the line stays readable.
  // If it doesn't fit there, no card is shown.
  const float y = P.top < lineY(completionContext.line) ? P.top - 4 - ch : P.bottom + 4;
  if (y < topBandHeight() + 4 || y + ch > visibleHeight() - 4) return Rect{};
  return rectOf(std::min(width - w - 4, std::max(4.0f, P.left)), y, w, ch);
}

Rect CodeView::completionReferenceRect() const {
  const Rect C = completionDetailRect();
  if (C.width() <= 0 || completionReference().empty()) return Rect{};
  // Must equal the height that completionDetailRect adds for the reference, since the button fills
  // that extra row at the card's bottom.
  const float h = touch ? 40 : 24;
  return rectOf(C.left + 6, C.bottom - h - 2, std::min(touch ? 140.0f : 110.0f, C.width() - 12), h);
}

// Centred in the gap below the line, and may stick out of it: a 24-high button in a gap of 20
// starts 2 above it. Without a gap the rect is empty.
Rect CodeView::messageCloseRect(int line) const {
  const float g = buffer.layout.blockHeight(line);
  if (g <= 0) return Rect{};
  const float c = touch ? 44 : 24;
  return rectOf(width - 8 - c, lineY(line) + lineHeight() + (g - c) / 2, c, c);
}

// Layout.

void CodeView::layout() {
  // The order matters: metrics and chips decide line heights and widths, clampScroll needs those
  // for its limits, and the rects below use the clamped offsets.
  refreshMetrics();
  refreshInlineChips();
  clampScroll();
  elements.minTarget = touch ? 44 : 24;
  const uint64_t lineCount = uint64_t(buffer.lines.lineCount()), problemCount = problems.size();
  char summary[256];
  const L10nArg fileArg{"file", false, moduleName.c_str(), 0};
  const L10nArg linesArg{"count", true, "", int64_t(lineCount)}, problemsArg{"count", true, "", int64_t(problemCount)};
  char linesText[64], problemsText[64];
  // Each count is put into its own plural form first, and the finished pieces then go into the
  // summary pattern, giving for example "12 lines" and "1 problem" after the file name.
  l10n_format(linesText, sizeof linesText,
              l10n_lookup_plural(fnv1a64("{count} line"), "{count} line", "{count} lines", lineCount), &linesArg, 1);
  l10n_format(problemsText, sizeof problemsText,
              l10n_lookup_plural(fnv1a64("{count} problem"), "{count} problem", "{count} problems", problemCount),
              &problemsArg, 1);
  const L10nArg summaryArgs[] = {fileArg, {"lines", false, linesText, 0}, {"problems", false, problemsText, 0}};
  l10n_format(summary, sizeof summary, codeText("{file}, {lines}, {problems}"), summaryArgs, 3);

  // Adds an element with its command, tag and group. Rects are given in view coordinates with the
  // text scroll already applied, so scrolls is 0.
  auto add = [&](int parent, int kind, const char* id, const char* label, Rect r, int command, int tag, int group,
                 int actions) {
    int e = elements.add(parent, kind, id, label, r.left, r.top, r.right, r.bottom, actions);
    elements[e].command = command;
    elements[e].tag = tag;
    elements[e].group = group;
    elements[e].scrolls = 0;
    return e;
  };

  int text = add(-1, kRoleDocument, "code.text", codeText("Code"), Rect{0, topBandHeight(), width, visibleHeight()}, 0,
                 0, kGroupText, 0);
  elements.setText(text, summary);

  if (readOnly) {
    const float top = topBandHeight() + 8;
    int e = add(-1, kRoleGroup, "code.readonly", codeText("This file is too large to edit here, so it is shown read-only."),
                Rect{8, top, width - 8, top + 32}, 14, 0, kGroupPopups, 0);
    elements[e].flags |= kElementDisabled;
  }
  if (find.barOpen) layoutFindBar();
  layoutTileElements();
  layoutColourElements();

  // Worked out before the message buttons, which are tested against all three.
  const Rect popup = completionRect(), detail = completionDetailRect(), card = parameterCardShown();
  int lastLine = -1;
  for (const Problem& p : problems) {
    // One button for a run of errors on the same line, just as drawOverlays draws one message for
    // them.
    if (!p.isError || p.start.line == lastLine) continue;
    const Rect r = messageCloseRect(p.start.line);
    if (r.width() <= 0) continue;
    lastLine = p.start.line;
    // A button that is partly outside the text area or under a popup is left out, so a press on
    // the popup can't land on it.
    if (r.top < topBandHeight() || r.bottom > visibleHeight() || overlaps(r, popup) || overlaps(r, detail) ||
        overlaps(r, card))
      continue;
    char id[48];
    std::snprintf(id, sizeof id, "code.error.%d.close", p.start.line);
    add(-1, kRoleButton, id, codeText("Hide Message"), r, 11, p.start.line, kGroupMessages, kActionPress);
  }

  if (card.width() > 0) {
    int g = add(-1, kRoleGroup, "code.signature", codeText("Parameters"), card, touch ? 16 : 14, 0, kGroupPopups,
                touch ? kActionPress : 0);
    // Without an active parameter the whole signature is the text. Otherwise the index is shown
    // from 1, so activeParameter 1 of three reads "Parameter 2 of 3" and its name.
    if (activeParameter < 0) {
      elements.setText(g, signatureText(parameterSignature, ~0u).c_str());
    } else {
      const L10nArg args[] = {{"index", true, "", activeParameter + 1},
                              {"count", true, "", int64_t(parameterSignature.params.size())},
                              {"name", false, parameterSignature.params[size_t(activeParameter)].name.c_str(), 0}};
      char value[256];
      l10n_format(value, sizeof value, codeText("Parameter {index} of {count}: {name}"), args, 3);
      elements.setText(g, value);
    }
    const Rect link = parameterLinkRect();
    if (link.width() > 0)
      add(g, 18, "code.signature.reference", buildParameterCard().link.c_str(), link, 17, 0, kGroupPopups, kActionPress);
  }

  if (popup.width() > 0) {
    int list = add(-1, 12, "code.completion", codeText("Completions"), popup, 14, 0, kGroupPopups, 0);
    const float h = touch ? 44 : 28;
    const size_t first = completionFirstRow();
    const int rows = completionVisibleRows();
    // Ids count rows on screen while the tag holds the index in completions. When the first row
    // shown is 4, the top row is "code.completion.0" with tag 4.
    for (int i = 0; i < rows && first + size_t(i) < completions.size(); ++i) {
      char id[48];
      std::snprintf(id, sizeof id, "code.completion.%zu", size_t(i));
      const size_t item = first + size_t(i);
      // The inset of 4 at the top is half of the 8 that completionRect adds to the rows.
      Rect r{popup.left + 4, popup.top + 4 + float(i) * h, popup.right - 4, popup.top + 4 + float(i + 1) * h};
      int e = add(list, 13, id, completions[item].label.c_str(), r, 10, int(item), kGroupPopups, kActionPress);
      if (item == selectedCompletion) elements[e].flags |= kElementSelected;
      const Rect play = playButtonRect(item);
      if (play.width() > 0) {
        const L10nArg arg{"sound", false, completions[item].assetName.c_str(), 0};
        char label[256];
        l10n_format(label, sizeof label, codeText(isItemPlaying(item) ? "Stop {sound}" : "Play {sound}"), &arg, 1);
        std::snprintf(id, sizeof id, "code.completion.%zu.play", size_t(i));
        add(list, kRoleButton, id, label, play, 22, int(item), kGroupPopups, kActionPress);
      }
    }
    // These two are added at the top level instead of under the list, because they are not rows of
    // it.
    const Rect ref = completionReferenceRect();
    if (ref.width() > 0) add(-1, 18, "code.completion.reference", codeText("Reference"), ref, 12, 0, kGroupPopups, kActionPress);
    const Rect open = openInEditorRect();
    if (open.width() > 0)
      add(-1, 18, "code.completion.open", openInEditorLabel().c_str(), open, 23, 0, kGroupPopups, kActionPress);
  }

  const Rect warning = problemCardRect();
  if (warning.width() > 0) {
    int w = add(-1, kRoleGroup, "code.warning", codeText("Warning"), warning, 14, 0, kGroupPopups, 0);
    // Relies on problemCardRect being empty whenever assetProblemAtCaret() gives a negative index.
    elements.setText(w, problems[size_t(assetProblemAtCaret())].message.c_str());
    const Rect use = useButtonRect(), make = newButtonRect();
    if (use.width() > 0) add(w, kRoleButton, "code.warning.use", useSuggestionLabel().c_str(), use, 29, 0, kGroupPopups, kActionPress);
    if (make.width() > 0) add(w, kRoleButton, "code.warning.new", newAssetLabel().c_str(), make, 30, 0, kGroupPopups, kActionPress);
  }

  if (trayShown()) layoutTray();
  if (symbolsPanel.open) layoutSymbolsPanel();
}

// Builds the bar's group and its controls from the rects of findBarRects. The table sets the order
// of the elements, and its index field picks the rect, so rows can be moved without touching the
// geometry.
void CodeView::layoutFindBar() {
  const Rect bar{0, findBarDockedY(), width, findBarDockedY() + findBarHeight()};
  int group = elements.add(-1, kRoleGroup, "code.find", codeText("Find"), bar.left, bar.top, bar.right, bar.bottom, 0);
  elements[group].group = kGroupFind;
  elements[group].scrolls = 0;
  Rect r[kFindControls];
  findBarRects(*this, r);
  // Without matches there is nothing to step to or replace, so those four buttons are disabled.
  const bool none = find.matches.empty();
  struct Control {
    int index;
    const char* id;
    const char* label;
    int kind, command;
    bool toggle, on, disabled;
  };
  const Control controls[] = {
      {kQuery, "code.find.query", "Find", kRoleTextField, 1, false, false, false},
      {kCase, "code.find.case", "Match Case", kRoleButton, 3, true, find.matchCase, false},
      {kWord, "code.find.word", "Whole Words", kRoleButton, 4, true, find.wholeWords, false},
      {kPrevious, "code.find.previous", "Previous", kRoleButton, 5, false, false, none},
      {kNext, "code.find.next", "Next", kRoleButton, 6, false, false, none},
      {kClose, "code.find.close", "Close Find", kRoleButton, 7, false, false, false},
      {kReplacement, "code.find.replacement", "Replace", kRoleTextField, 2, false, false, false},
      {kReplace, "code.find.replace", "Replace", kRoleButton, 8, false, false, none},
      {kReplaceAll, "code.find.replace_all", "Replace All", kRoleButton, 9, false, false, none},
  };
  for (const Control& c : controls) {
    const Rect& cr = r[c.index];
    // Skips controls that the current form of the bar doesn't show, and the close button while the
    // bar is docked in the tray.
    if (cr.width() <= 0 || (c.index == kClose && findBarDocked())) continue;
    int e = elements.add(group, c.kind, c.id, codeText(c.label), cr.left, cr.top, cr.right, cr.bottom,
                         c.kind == kRoleTextField ? kActionPress | kActionFocus : kActionPress);
    elements[e].command = c.command;
    elements[e].group = kGroupFind;
    elements[e].scrolls = 0;
    // A toggle carries its kind and its state separately, so one that is off still counts as a
    // toggle.
    if (c.toggle) elements[e].flags |= kElementToggle | (c.on ? uint32_t(kElementChecked) : 0u);
    if (c.disabled) elements[e].flags |= kElementDisabled;
    if (c.index == kQuery) elements.setText(e, find.query.c_str());
    if (c.index == kReplacement) elements.setText(e, find.replacement.c_str());
  }
}

// Hands out the rect of a text field to code that can't see FindControl. The replacement field's
// rect is empty while replace is hidden.
Rect findFieldRect(const CodeView& v, bool replacement) {
  Rect r[kFindControls];
  findBarRects(v, r);
  return r[replacement ? kReplacement : kQuery];
}

}  // namespace klu::code
