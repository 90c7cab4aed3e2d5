// While an on-screen keyboard covers the bottom of the window the panes off
// the focused pane's path fold to their headers, or only the focused pane
// is shown, as the touch keyboard layout setting chooses.
#include <algorithm>

#include "project/app_settings/app_settings.h"
#include "ui/workspace/chrome.h"

namespace klu {

// The focused id must also name a pane in the tree, since layoutFocusPath follows the path down to
// it.
bool Chrome::foldsForKeyboard() const {
  return keyboardInset > 0 && keyboardShown && !compact && !layout.maximized && layout.root &&
         layout.findPane(layout.focused);
}

int Chrome::keyboardLayoutChoice() const {
  // A stored value outside 0 to 2 falls back to 0.
  int v = settings::value(settings::kTouchKeyboardLayout);
  return v >= 0 && v < 3 ? v : 0;
}

bool Chrome::subtreeHasPane(const LayoutNode* node, uint32_t id) const {
  if (!node) return false;
  if (node->isPane()) return node->pane.id == id;
  return subtreeHasPane(node->a, id) || subtreeHasPane(node->b, id);
}

float Chrome::foldedHeight(const LayoutNode* node) const {
  if (!node) return 0;
  if (node->isPane()) return headerHeight();
  float a = foldedHeight(node->a), b = foldedHeight(node->b);
  // Stacked children add up, with 1 for the divider, while children side by side need only the
  // taller. With headers of 30, a stack of two beside a single pane gives max(61, 30) = 61.
  return node->direction == 1 ? a + 1 + b : std::max(a, b);
}

// Lays a subtree out as headers only. The heights it uses must agree with foldedHeight, from which
// the callers reserve the space.
void Chrome::layoutFolded(LayoutNode* node, float x0, float y0, float x1, float y1) {
  if (!node) return;
  if (node->isPane()) {
    int i = paneIndex(node->pane.id);
    if (i < 0) return;
    PaneRecord& r = panes[uint32_t(i)];
    r.laidOut = r.folded = 1;
    float h = headerHeight();
    r.headerRect[0] = x0;
    r.headerRect[1] = y0;
    r.headerRect[2] = x1;
    r.headerRect[3] = y0 + h;
    r.contentRect[0] = x0;
    // Top and bottom are equal, so a folded pane has a content area of no height just under its
    // header.
    r.contentRect[1] = r.contentRect[3] = y0 + h;
    r.contentRect[2] = x1;
    return;
  }
  if (node->direction == 0) {
    float p = x0 + splitPosition(node, x1 - x0);
    addDivider(node, p, x0, y0, x1, y1, true);
    // Both sides get their own folded height, so a lone header is not stretched to match a taller
    // stack beside it.
    layoutFolded(node->a, x0, y0, p, y0 + foldedHeight(node->a));
    layoutFolded(node->b, p + 1, y0, x1, y0 + foldedHeight(node->b));
  } else {
    float e = y0 + foldedHeight(node->a);
    addDivider(node, e, x0, y0, x1, y1, true);
    layoutFolded(node->a, x0, y0, x1, e);
    layoutFolded(node->b, x0, e + 1, x1, y1);
  }
}

// Walks down to the focused pane. Siblings above or below the path fold, while siblings beside it
// keep their full height through layoutTree, as folding them would give the focused pane no more
// height.
void Chrome::layoutFocusPath(LayoutNode* node, float x0, float y0, float x1, float y1) {
  if (!node) return;
  if (node->isPane() || !subtreeHasPane(node, layout.focused)) {
    layoutTree(node, x0, y0, x1, y1);
    return;
  }
  bool focusFirst = subtreeHasPane(node->a, layout.focused);
  LayoutNode* F = focusFirst ? node->a : node->b;
  LayoutNode* O = focusFirst ? node->b : node->a;
  if (node->direction == 1) {
    // The folded side may take all but the divider's 1. With 100 to share and 150 wanted it gets
    // 99, and the outer max keeps the height from going negative when less than 1 is left.
    float h = std::max(0.0f, std::min(foldedHeight(O), y1 - y0 - 1));
    if (focusFirst) {
      addDivider(node, y1 - h - 1, x0, y0, x1, y1, true);
      layoutFocusPath(F, x0, y0, x1, y1 - h - 1);
      layoutFolded(O, x0, y1 - h, x1, y1);
    } else {
      addDivider(node, y0 + h, x0, y0, x1, y1, true);
      layoutFolded(O, x0, y0, x1, y0 + h);
      layoutFocusPath(F, x0, y0 + h + 1, x1, y1);
    }
    return;
  }
  float p = x0 + splitPosition(node, x1 - x0);
  addDivider(node, p, x0, y0, x1, y1, false);
  if (focusFirst) {
    layoutFocusPath(F, x0, y0, p, y1);
    layoutTree(O, p + 1, y0, x1, y1);
  } else {
    layoutTree(O, x0, y0, p, y1);
    layoutFocusPath(F, p + 1, y0, x1, y1);
  }
}

}  // namespace klu
