// The warning card under a string that names a missing asset: the problem's
// message, a button that writes the closest existing name into the string,
// and one that asks the workspace to make the missing asset.
#include <algorithm>
#include <cmath>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/code/code_view.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {

namespace {

// The height is that of a card with the message alone. problemCardRect adds the button strip to it
// when there is a label to show.
struct ProblemCardSizes {
  float padding, icon, row, height;
};

ProblemCardSizes problemCardSizes(bool touch) {
  return touch ? ProblemCardSizes{14, 16, 26, 40} : ProblemCardSizes{12, 14, 22, 34};
}

bool isAssetCode(int code) { return code == -511 || code == -510 || code == -509; }

// The English text is hashed to make the lookup key, so changing its wording changes the key too.
const char* cached(L10nCachedText& cache, const char* english) {
  return l10n_cached_lookup(cache, fnv1a64(english), english);
}

}  // namespace

// Gives the index in problems of the first asset warning that touches the caret, or -1. The
// labels, the actions and the card's rectangle all start here and search again on each call, so
// the index holds only until the caret or the problems change. A selection, an open completion
// list, the asset card or the symbols panel keeps the card away.
int CodeView::assetProblemAtCaret() const {
  if (!completions.empty() || assetCard.shown || symbolsPanel.open || buffer.hasSelection()) return -1;
  const TextPos c = buffer.caret;
  for (size_t i = 0; i < problems.size(); ++i) {
    const Problem& p = problems[i];
    if (p.isError || !isAssetCode(p.code) || p.start.line != c.line || p.end.line != c.line) continue;
    // Both ends count: a string spanning columns 4 to 9 matches carets at 4 through 9, so the card
    // stays while the caret is just past the closing quote.
    if (p.start.column <= c.column && c.column <= p.end.column) return int(i);
  }
  return -1;
}

// An empty label means there is no such button: problemCardRect then reserves no room for it and
// useButtonRect gives an empty rectangle.
std::string CodeView::useSuggestionLabel() const {
  const int at = assetProblemAtCaret();
  if (at < 0 || problems[size_t(at)].suggestion.empty()) return {};
  static L10nCachedText label;
  const L10nArg arg{"name", false, problems[size_t(at)].suggestion.c_str(), 0};
  char out[256];
  l10n_format(out, sizeof out, cached(label, "Use \xE2\x80\x9C{name}\xE2\x80\x9D"), &arg, 1);
  return out;
}

// A kind without a text here gives an empty label, and so no button on the card.
std::string CodeView::newAssetLabel() const {
  const int at = assetProblemAtCaret();
  if (at < 0) return {};
  const std::string& kind = problems[size_t(at)].assetKind;
  static L10nCachedText font, image, tilemap, bank;
  if (kind == "font") return cached(font, "New Font\xE2\x80\xA6");
  if (kind == "image") return cached(image, "New Image\xE2\x80\xA6");
  if (kind == "tilemap") return cached(tilemap, "New Tilemap\xE2\x80\xA6");
  if (kind == "sound-bank") return cached(bank, "New Sound Bank\xE2\x80\xA6");
  return {};
}

bool CodeView::useSuggestion() {
  const int at = assetProblemAtCaret();
  if (at < 0 || readOnly) return false;
  // A copy, so that the range and the new name stay valid whatever the edit and the new check do
  // to problems.
  const Problem p = problems[size_t(at)];
  // The span includes both quotes, so it needs at least two columns. At exactly two the string is
  // empty and the suggestion is inserted between the quotes.
  if (p.suggestion.empty() || p.code == -509 || p.end.column - p.start.column <= 1) return false;
  buffer.beginGroup(EditKind::Command, false);
  // Leaves the quotes in place: for "jmp" at columns 4 to 9, columns 5 to 8 are replaced.
  TextRange name{{p.start.line, p.start.column + 1}, {p.end.line, p.end.column - 1}};
  buffer.replaceRange(name, p.suggestion);
  buffer.endGroup();
  afterEdit(false);
  // The problems found so far describe the text before the replacement, so the script is checked
  // again.
  checkScript();
  return true;
}

bool CodeView::requestNewAsset() {
  const int at = assetProblemAtCaret();
  if (at < 0 || problems[size_t(at)].assetKind.empty()) return false;
  const Problem& p = problems[size_t(at)];
  // The request reads "image:hero" when the name is known and plain "image" when it is not.
  const std::string text = p.assetName.empty() ? p.assetKind : p.assetKind + ":" + p.assetName;
  postRequest(kRequestNewAsset, text.c_str(), "");
  return true;
}

// The card's place and size, from which the drawing and both button rectangles are derived. An
// empty rectangle means no card. The card is as wide as its message or its buttons need, within
// the view, and prefers to sit below the line.
Rect CodeView::problemCardRect() const {
  const int at = assetProblemAtCaret();
  if (at < 0) return Rect{};
  const Problem& p = problems[size_t(at)];
  const ProblemCardSizes s = problemCardSizes(touch);
  const FontSpec strong = uiStrongFont(touch);
  // 22 and 20 are the icon's size plus the gap of 6 that drawProblemCard leaves before the
  // message: 16 + 6 and 14 + 6.
  float inner = std::ceil((touch ? 22 : 20) + measureSpan(strong, p.message)) + 4;
  float h = s.height;
  const std::string use = useSuggestionLabel(), make = newAssetLabel();
  float buttons = 0;
  if (!use.empty()) buttons += std::ceil(2 * buttonPadding(0, touch, false) + measureSpan(strong, use));
  // These widths use the same sums as useButtonRect and newButtonRect, and the gap of 8 counts
  // only when both buttons show. Change them together, or the buttons will not fit the card.
  if (!make.empty()) buttons += (use.empty() ? 0 : 8) + std::ceil(2 * buttonPadding(1, touch, false) + measureSpan(strong, make));
  if (!use.empty() || !make.empty()) {
    inner = std::max(inner, buttons);
    h += uiMetrics(touch)[0] + 6;
  }
  // 28 and 24 are the padding on both sides. In a view 400 wide a card that wants 524 gets 384,
  // which leaves 8 at each edge; the cap itself never falls below 160.
  const float w = std::min(std::max(width - 16, 160.0f), inner + (touch ? 28 : 24));
  const float anchor = columnX(p.start) - 10;
  const float limit = std::max(8.0f, width - w - 8);
  // Keeps the card inside the right margin first, then the left. With a view of 400 and a card of
  // 200 the limit is 192, so an anchor of 300 becomes 192 and one of -5 becomes 8.
  const float x = anchor > limit ? limit : std::max(8.0f, anchor);
  const float lineTop = lineY(p.start.line);
  float y = lineTop + lineHeight() + 6;
  if (y + h > visibleHeight() - 4) {
    const Rect card = parameterCardShown();
    // A parameter card already above the line is cleared as well, by going above its top edge. If
    // that would reach into the top band, the card stays below the line even though it runs past
    // the visible height.
    const float above = card.width() > 0 && card.bottom <= lineTop ? card.top - 4 - h : lineTop - 6 - h;
    if (above >= topBandHeight()) y = above;
  }
  return Rect{x, y, x + w, y + h};
}

Rect CodeView::useButtonRect() const {
  const Rect card = problemCardRect();
  const std::string label = useSuggestionLabel();
  if (card.width() <= 0 || label.empty()) return Rect{};
  const ProblemCardSizes s = problemCardSizes(touch);
  const float w = std::min(std::ceil(2 * buttonPadding(0, touch, false) + measureSpan(uiStrongFont(touch), label)),
                           card.width() - 2 * s.padding);
  // Two units under the message row, whose top is half the padding below the card's edge, as in
  // drawProblemCard.
  const float y = card.top + s.padding / 2 + s.row + 2;
  return Rect{card.left + s.padding, y, card.left + s.padding + w, y + uiMetrics(touch)[0]};
}

Rect CodeView::newButtonRect() const {
  const Rect card = problemCardRect();
  const std::string label = newAssetLabel();
  if (card.width() <= 0 || label.empty()) return Rect{};
  const ProblemCardSizes s = problemCardSizes(touch);
  const Rect use = useButtonRect();
  const float x = use.width() > 0 ? use.right + 8 : card.left + s.padding;
  // The button gets only what the first one leaves of the row. When nothing is left the width is 0
  // and drawButton skips it.
  const float w = std::max(0.0f, std::min(std::ceil(2 * buttonPadding(1, touch, false) +
                                                    measureSpan(uiStrongFont(touch), label)),
                                          card.right - s.padding - x));
  const float y = card.top + s.padding / 2 + s.row + 2;
  return Rect{x, y, x + w, y + uiMetrics(touch)[0]};
}

void CodeView::drawProblemCard(CommandBuffer& list) {
  const Rect r = problemCardRect();
  if (r.width() <= 0) return;
  // The index cannot be -1 here, because problemCardRect gives an empty rectangle in that case and
  // the function has returned.
  const Problem& p = problems[size_t(assetProblemAtCaret())];
  const ProblemCardSizes s = problemCardSizes(touch);
  Painter paint(&list, this->theme, measure, touch);
  paint.shadow(r.left, r.top, r.right, r.bottom, 12);
  list.rect(r.left, r.top, r.right, r.bottom, 12, this->theme[kRaised]);
  list.rectMarked(r.left, r.top, r.right, r.bottom, 12, this->theme[kWarning]);
  const float rowTop = r.top + s.padding / 2, rowBottom = rowTop + s.row;
  drawIcon(&list, 19, r.left + s.padding + s.icon / 2, (rowTop + rowBottom) / 2, s.icon, this->theme[kWarning]);
  const FontSpec strong = uiStrongFont(touch);
  paint.textFitted(r.left + s.padding + s.icon + 6, paint.centredBaseline(strong, rowTop, rowBottom), strong,
                   p.message.c_str(), uint32_t(p.message.size()), r.right - s.padding, this->theme[kText]);
  auto drawButton = [&](const Rect& b, int style, const std::string& label, int action) {
    if (b.width() <= 0) return;
    ElementState state{};
    // The state comes from the element registered for this action. Without one the button is drawn
    // in its default state.
    if (const Element* e = findElement(action, 0)) state = elementState(*e);
    paint.button(b.left, b.top, b.right, b.bottom, style, label.c_str(), 0, state, false);
  };
  drawButton(useButtonRect(), 0, useSuggestionLabel(), 29);
  drawButton(newButtonRect(), 1, newAssetLabel(), 30);
}

}  // namespace klu::code
