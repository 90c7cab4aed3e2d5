// Drawing the Guide pane and answering its buttons, rows and links.
#include <cstdio>
#include <cstdlib>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "ui/help/guide_view.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

enum : int { kLayerPage = 2, kLayerIndicator = 3 };

// summaryText writes "#step-3" on a page with the slug "guide"; a link target of this form selects
// a step inside the pane.
constexpr char kStepLink[] = "guide#step-";

}  // namespace

// The built-in guide is loaded at once, so there are steps to show before a project is set.
GuideView::GuideView() { loadBuiltIn(); }

const char* GuideView::title() { return help::helpText("Guide"); }

// Paints from back to front: row fills, then the laid out text and boxes, then the badges, focus
// rings and buttons. Element rectangles are in content coordinates, so each use adds dy to bring
// in the scroll position.
void GuideView::drawRows(CommandBuffer* list) {
  Painter p(list, theme, measure, touch != 0);
  const float dy = -scrollY, c = touch ? 22 : 18;
  for (const Element& e : elements) {
    if (e.command != kGuideStepRow) continue;
    const ElementState s = elementState(e);
    const Rect r = e.rect;
    const unsigned i = unsigned(e.tag);
    // The current step is left out because layout already put a card behind it.
    if (i != current && (s.hovered || s.pressed))
      list->rect(r.left, r.top + dy, r.right, r.bottom + dy, 8, theme[s.pressed ? kFillHover : kFill]);
  }
  bool block = false;
  const int hovered = hoveredLink(&block);
  drawItems(list, hovered, block);
  // The radius stays 0 unless layoutEndCard found every step done and placed the icon.
  if (doneIconRadius > 0) {
    const float d = doneIconRadius;
    list->rect(doneIconX - d, doneIconY - d + dy, doneIconX + d, doneIconY + d + dy, d, theme[kAccent]);
    drawSymbol(list, 35, doneIconX, doneIconY + dy, 1.2f * d, theme[kOnAccent]);
  }
  const FontSpec number = makeFont(touch ? 12 : 10, 3);
  for (const Element& e : elements) {
    if (e.command != kGuideStepRow) continue;
    const unsigned i = unsigned(e.tag);
    const Rect r = e.rect;
    // Centres the badge in the column that layout keeps free left of the titles. Without touch the
    // row starts at 10, so the centre is 10 + 6 + 9 = 25 and the title begins at 44.
    const float cx = r.left + 6 + c / 2, cy = (r.top + r.bottom) / 2 + dy, h = c / 2;
    if (i < done.size() && done[i]) {
      list->rect(cx - h, cy - h, cx + h, cy + h, h, theme[kAccent]);
      drawSymbol(list, 35, cx, cy, 0.6f * c, theme[kOnAccent]);
    } else {
      list->rectMarked(cx - h, cy - h, cx + h, cy + h, h, theme[i == current ? kAccent : kTextTertiary]);
      char label[16];
      std::snprintf(label, sizeof label, "%u", i + 1);
      const float w = p.measureString(number, label).width;
      list->text(cx - w / 2, p.centredBaseline(number, cy - h, cy + h), number, 0, label, theme[kTextSecondary]);
    }
    if (elementState(e).focused) p.focusRing(r.left, r.top + dy, r.right, r.bottom + dy, 8);
  }
  const bool stepDoneNow = current < done.size() && done[current];
  // A step without a condition is completed by pressing Next, so that button gets style 0 before
  // the step is done.
  const bool open = current < steps.size() && steps[current].done.empty();
  for (const Element& e : elements) {
    // The range test relies on kGuideNext lying between the other two commands.
    if (e.command < kGuidePrevious || e.command > kGuideClose) continue;
    int style = 1;
    if (e.command == kGuideNext && (stepDoneNow || open)) style = 0;
    if (e.command == kGuideClose && stepDoneNow) style = 0;
    p.button(e.rect.left, e.rect.top + dy, e.rect.right, e.rect.bottom + dy, style, elements.text(e.label), 0,
             elementState(e), false);
  }
}

void GuideView::draw(double) {
  // Conditions are tested before the key below is built, so a step that has just been done gets
  // its badge in this same frame.
  checkSteps();
  if (help::DocStore::shared().generation() != seenGeneration ||
      (session != nullptr && session->revision() != loadedRevision))
    relayout = 1;
  if (relayout) relayoutNow();
  background = theme[kSurface];
  bool block = false;
  const int hovered = hoveredLink(&block);

  // drawRows runs only when layer reports a change. A value newly read there must also go into
  // this key, or the pane could keep showing the old drawing.
  uint64_t key = hashValue(kFnv1aOffsetBasis, items.size());
  key = hashValue(key, width);
  key = hashValue(key, height);
  key = hashValue(key, dark);
  key = hashValue(key, touch);
  key = hashValue(key, hovered);
  key = hashValue(key, block);
  key = hashValue(key, current);
  for (bool d : done) key = hashValue(key, uint8_t(d));
  key = hashValue(key, stateKey(2));
  key = hashValue(key, scrollY);
  bool changed = false;
  Rect page{0, 0, width, height};
  CommandBuffer* list = layer(kLayerPage, key, 0, &page, &changed);
  if (changed) drawRows(list);

  list = frameLayer(kLayerIndicator, 0, nullptr);
  const float H = height, C = contentHeight;
  // H < C also keeps the division by C - H from hitting zero. With H 400 and C 1000 the thumb is
  // 160 long; at scrollY 300 of 600 its top is 240 * 300 / 600 = 120.
  if (H > 0 && H < C) {
    const float thumb = H * H / C;
    const float top = (H - thumb) * scrollY / (C - H);
    list->rect(width - 6, top + 2, width - 2, top + thumb - 2, 2, theme[kTextTertiary]);
  }
}

// Handles the Guide's own commands and passes the rest to HelpView. The answer is true in every
// case, whatever HelpView returns.
bool GuideView::onAction(const Element& element, int how) {
  switch (element.command) {
    case help::kActionOpenLink: {
      if (element.tag < 0 || size_t(element.tag) >= linkTargets.size()) return true;
      const std::string target = linkTargets[size_t(element.tag)];
      if (target.rfind(kStepLink, 0) == 0) {
        // The size includes the closing zero byte, so one less lands on the digits: "guide#step-3"
        // reads 3 and selects index 2. Text without a number reads as 0 and changes nothing.
        const long n = std::strtol(target.c_str() + sizeof kStepLink - 1, nullptr, 10);
        if (n >= 1 && size_t(n) <= steps.size()) {
          current = unsigned(n - 1);
          markChanged();
        }
        return true;
      }
      postRequest(target.rfind("http", 0) == 0 ? 5 : 3, target.c_str(), "");
      return true;
    }
    case kGuideStepRow:
      if (element.tag >= 0 && unsigned(element.tag) < steps.size() && unsigned(element.tag) != current) {
        current = unsigned(element.tag);
        markChanged();
      }
      return true;
    case kGuidePrevious:
      if (current > 0) {
        --current;
        markChanged();
      }
      return true;
    case kGuideNext:
      // Only a step without a condition is completed here; the others wait for checkSteps, and
      // Next merely moves past them.
      if (current < steps.size() && steps[current].done.empty() && !done[current]) {
        done[current] = true;
        markChanged();
      }
      if (current + 1 < steps.size()) {
        ++current;
        markChanged();
      }
      return true;
    case kGuideClose:
      postRequest(14, "guide.close", "");
      return true;
    default:
      help::HelpView::onAction(element, how);
      return true;
  }
}

}  // namespace klu
