// The Guide pane's layout: the header, the title, the step rows with the
// current step's card, its buttons and the end card, and the hint.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "ui/help/guide_view.h"
#include "ui/paint/painter.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

using help::helpText;

// A button element of the Guide's step card.
int addButton(GuideView& view, const char* id, const char* label, float x0, float y0, float x1, float y1,
              int action) {
  int e = view.elements.add(-1, kRoleButton, id, label, x0, y0, x1, y1, kActionPress | kActionFocus);
  Element& el = view.elements[uint32_t(e)];
  el.group = 2;
  el.scrolls = 1;
  el.command = action;
  return e;
}

}  // namespace

// Lays the whole pane out from top to bottom, with y as the running edge. Everything gathered by
// the previous layout is dropped first, because link tags are indexes into linkTargets and must
// match the new items.
void GuideView::layout() {
  // Must come first: it can replace the steps and set current back to 0.
  reloadFromProject();
  seenGeneration = help::DocStore::shared().generation();
  ++layoutCount;
  items.clear();
  textPool.clear();
  linkTargets.clear();
  anchors.clear();
  measureCache.clear();
  toolbarHeight = 0;
  doneIconRadius = 0;
  const bool t = touch != 0;
  const float m = t ? 20 : 16, r = width - m, c = t ? 22 : 18, tx = m + c + 10;
  float y = t ? 16 : 14;

  char header[128];
  const L10nArg args[] = {{"step", true, "", int64_t(current) + 1}, {"count", true, "", int64_t(steps.size())}};
  l10n_format(header, sizeof header, helpText("GUIDE \xC2\xB7 STEP {step} OF {count}"), args, 2);
  help::addTextElement(*this, 16, "guide.where", header, m, y, r, y + 16);
  help::layoutPlainText(*this, header, 1, t ? 12 : 10, help::InkTertiary, m, r, &y);

  const float titleTop = y;
  help::layoutPlainText(*this, title_, 4, t ? 20 : 17, help::InkBody, m, r, &y);
  help::addTextElement(*this, 17, "guide.title", title_, m, titleTop, r, y);
  y += t ? 12 : 10;

  // The list starts with no height; its bottom edge is filled in after the last row.
  const int list = help::addTextElement(*this, 12, "guide.steps", helpText("Steps"), m, y, r, y);
  const FontSpec stepFont = uiFont(3, t);
  const float stepSize = fontSize(stepFont);
  const uint32_t stepStyle = fontStyle(stepFont);
  const float oneLine = t ? uiMetrics(t)[10] : uiMetrics(t)[10] + 4;
  const float pad = t ? 8 : 6;
  for (unsigned i = 0; i < steps.size(); ++i) {
    const float top = y;
    // An index is kept instead of a pointer, since later additions can move the items. The card's
    // bottom edge is unknown until the buttons are placed.
    size_t box = items.size();
    if (i == current) {
      help::LaidItem card;
      card.kind = help::ItemBox;
      card.ink = help::InkHover;
      card.size = 12;
      card.x0 = m - 6;
      card.y0 = top;
      card.x1 = r + 6;
      items.push_back(card);
    }
    const uint8_t ink = i == current || done[i] ? help::InkBody : help::InkSecondary;
    const std::string& name = steps[i].title;
    float h = oneLine;
    // A title that fits on one line is centred in the row here; a longer one is wrapped and makes
    // the row taller.
    if (help::textWidth(*this, stepStyle, stepSize, name.data(), name.size()) <= r - tx) {
      float ascent = 8, descent = 2;
      help::agMetrics(*this, stepStyle, stepSize, &ascent, &descent);
      help::LaidItem text;
      text.ink = ink;
      text.fontStyle = stepStyle;
      text.size = stepSize;
      text.x0 = tx;
      text.x1 = r;
      // Leaves equal room above the ascent and below the descent. With h 30, ascent 12 and descent
      // 4 the baseline is at 19, with 7 free on both sides.
      text.y0 = std::round(top + (ascent + h - descent) / 2);
      text.textOffset = addText(name);
      text.textLength = uint32_t(name.size());
      items.push_back(text);
    } else {
      float below = top + pad;
      help::layoutPlainText(*this, name, stepStyle, stepSize, ink, tx, r, &below);
      // The distance from top already holds the upper padding, so one more pad is the lower one.
      // The row never gets lower than a one-line row.
      h = std::max(below - top + pad, oneLine);
    }
    char id[32];
    std::snprintf(id, sizeof id, "guide.step.%u", i);
    const int row = elements.add(list, 13, id, name.c_str(), m - 6, top, r + 6, top + h, kActionPress | kActionFocus);
    Element& el = elements[uint32_t(row)];
    el.group = 2;
    el.scrolls = 1;
    el.command = kGuideStepRow;
    // drawRows and onAction read the step's index back from the tag.
    el.tag = int32_t(i);
    el.flags = kElementToggle | (done[i] ? kElementChecked : 0u) | (i == current ? kElementSelected : 0u);
    y = top + h;
    if (i != current) continue;

    y += 2;
    // A step is laid out as a page of its own, whose slug gives links such as "#step-2" something
    // to be resolved against.
    help::HelpPage page;
    page.slug = "guide";
    page.blocks = steps[i].blocks;
    page.links = steps[i].links;
    help::layoutBlocks(*this, page, tx, r, &y);
    // The end card appears only inside the last step, and only once that step is done.
    if (i + 1 == steps.size() && done[i]) y = layoutEndCard(tx, r, y);
    // The result comes back in cardBottom; y itself is not moved by the call.
    layoutButtons(tx, r, y);
    items[box].y1 = cardBottom;
    cardTop = top;
    y = cardBottom + 6;
  }
  elements[uint32_t(list)].rect.bottom = y;
  y += t ? 8 : 6;
  help::layoutPlainText(*this, helpText("A step is done when you do it."), 3, fontSize(uiFont(5, t)),
                        help::InkTertiary, m, r, &y);
  contentHeight = y + m;
  // Comes last because it needs the card and button edges found above.
  keepCurrentVisible();
}

// Puts both buttons on one line when they fit, otherwise the second one above Previous. It leaves
// the edges that keepCurrentVisible and the card need in buttonsTop, buttonsBottom and cardBottom.
void GuideView::layoutButtons(float tx, float r, float& y) {
  const bool t = touch != 0;
  const float m = t ? 20 : 16, b = uiMetrics(t)[0];
  Painter p(nullptr, theme, measure, t);
  const bool last = current + 1 == steps.size();
  const char* previous = helpText("Previous");
  const char* second = last ? helpText("Close") : helpText("Next");
  // The second button is measured in style 0 even while drawRows shows it in style 1, so its box
  // stays put when the style changes.
  const float pw = p.buttonWidth(1, previous, false, false), sw = p.buttonWidth(0, second, false, false);
  auto placed = [&](float width, float* x0, float* x1) {
    *x0 = tx;
    // A button too wide for the text column moves left, but not past the margin. With tx 44, r 200
    // and width 170 it starts at 30.
    if (tx + width > r) *x0 = std::max(r - width, m);
    *x1 = std::min(*x0 + width, r);
  };
  float px0, px1, sx0, sx1, py = y, sy = y;
  if (tx + pw + 8 + sw <= r) {
    placed(pw, &px0, &px1);
    sx0 = px1 + 8;
    sx1 = sx0 + sw;
  } else {
    placed(sw, &sx0, &sx1);
    placed(pw, &px0, &px1);
    py = y + b + 8;
  }
  const int e = addButton(*this, "guide.previous", previous, px0, py, px1, py + b, kGuidePrevious);
  // Previous keeps its place on the first step, so the second button does not shift between steps.
  if (current == 0) elements[uint32_t(e)].flags |= kElementDisabled;
  addButton(*this, last ? "guide.close" : "guide.next", second, sx0, sy, sx1, sy + b, last ? kGuideClose : kGuideNext);
  buttonsTop = sy;
  buttonsBottom = sy + b;
  // Previous is never above the second button, so its lower edge ends the card in both
  // arrangements.
  cardBottom = py + b + (t ? 14 : 12);
}

// Draws the closing card and returns the y below it, where the buttons go. Fill and outline are
// added first and get their bottom edge at the end, when the height of the summary is known.
float GuideView::layoutEndCard(float x, float right, float y) {
  const bool t = touch != 0;
  const float p = t ? 12 : 10, radius = t ? 8 : 7;
  const size_t box = items.size();
  help::LaidItem fill;
  fill.kind = help::ItemBox;
  fill.ink = help::InkAccentTint;
  fill.size = 8;
  fill.x0 = x;
  fill.y0 = y + 2;
  fill.x1 = right;
  items.push_back(fill);
  help::LaidItem outline = fill;
  outline.kind = help::ItemOutline;
  outline.ink = help::InkRule;
  items.push_back(outline);

  // The last step can be done while earlier ones are open, so reaching this card does not mean the
  // guide is finished.
  const bool all = std::all_of(done.begin(), done.end(), [](bool d) { return d; });
  const float headingTop = y + 2 + (t ? 10 : 8);
  const char* heading = all ? helpText("Guide done") : helpText("You reached the end.");
  float bottom = headingTop;
  // With the icon, the heading starts after its full width and a gap: without touch that is x + 10
  // + 14 + 6 = x + 30.
  help::layoutPlainText(*this, heading, 1, fontSize(uiFont(3, t)), help::InkBody, all ? x + p + 2 * radius + 6 : x + p,
                        right - p, &bottom);
  help::addTextElement(*this, 17, "guide.done", heading, x, headingTop, right, bottom);
  if (all) {
    doneIconX = x + p + radius;
    doneIconY = (headingTop + bottom) / 2;
    doneIconRadius = radius;
  }
  y = bottom + (t ? 4 : 3);
  help::HelpPage page;
  page.slug = "guide";
  MarkdownDocument summary = parseMarkdown(summaryText());
  page.blocks = std::move(summary.blocks);
  page.links = std::move(summary.links);
  help::layoutBlocks(*this, page, x + p, right - p, &y);
  const float cardEnd = y - p + (t ? 10 : 8);
  items[box].y1 = cardEnd;
  items[box + 1].y1 = cardEnd;
  return cardEnd + p;
}

// Scrolls only when another step became current or the current one has just been done, so other
// layouts leave the reader's position alone. A negative lastShownStep means nothing was shown yet,
// and the first layout does not scroll.
void GuideView::keepCurrentVisible() {
  const float H = height, S = scrollY;
  if (H <= 0 || current >= steps.size()) return;
  const bool D = done[current];
  if (int(current) != lastShownStep && lastShownStep >= 0) {
    const float bottom = cardBottom + 8, top = cardTop - 8;
    // The smaller value lets the top win for a card taller than the pane. With H 400 and a card
    // from 300 to 900, min(508, 292) scrolls to 292; a card ending at 500 gives min(108, 292) =
    // 108.
    if (bottom > S + H) scrollTo(std::min(bottom - H, top));
    else if (S > top) scrollTo(top);
  } else if (D && lastShownStep >= 0 && !lastShownDone) {
    // A step done in place only has to bring its buttons into view, not the whole card.
    if (S + H < buttonsBottom + 8) scrollTo(buttonsBottom + 8 - H);
    else if (S > buttonsTop - 8) scrollTo(buttonsTop - 8);
  }
  lastShownStep = int(current);
  lastShownDone = D;
}

}  // namespace klu
