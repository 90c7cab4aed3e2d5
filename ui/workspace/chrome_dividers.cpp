// The dividers between panes: one slider element each, drawn as a 1-point
// line with a grip in touch mode, dragged with snaps to the middle and to
// the workspace's own layout, and moved by the keyboard in 2 % steps.
#include <cmath>
#include <cstdio>

#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/layout.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

// Follows one side of the tree down, b at each split when second is true and a otherwise, until it
// reaches a pane. A null node or child comes back as null, so callers have to test the result.
const LayoutNode* edgeLeaf(const LayoutNode* n, bool second) {
  while (n && !n->isPane()) n = second ? n->b : n->a;
  return n;
}

// Rects are left, top, right, bottom. The right and bottom edges are outside, so a point on the
// border of two touching rects belongs to one of them only.
bool inside(const float* r, float x, float y) { return x >= r[0] && x < r[2] && y >= r[1] && y < r[3]; }

}  // namespace

void Chrome::addDividerElements(int parent) {
  char id[40], label[128], value[16];
  for (uint32_t i = 0; i < dividers.count; ++i) {
    const Divider& d = dividers[i];
    if (d.folded) continue;
    // The two panes the line touches.
    const LayoutNode* first = edgeLeaf(d.node->a, true);
    // The last leaf of a and the first leaf of b lie at the line. With a split into panes 1 and 2,
    // and b being pane 3, the label names 2 and 3.
    const LayoutNode* second = edgeLeaf(d.node->b, false);
    if (!first || !second) continue;
    // A pane is the last leaf of a for at most one split, so its id names the divider uniquely.
    // The index is left out because it shifts when other dividers come or go.
    std::snprintf(id, sizeof id, "divider.%u.%u", first->pane.id, unsigned(d.node->direction));
    L10nArg args[2] = {{"first", false, paneTitle(first->pane.kind), 0}, {"second", false, paneTitle(second->pane.kind), 0}};
    l10n_format(label, sizeof label, chromeText("Divider Between {first} and {second}"), args, 2);
    // 25 together with the index is the pair drawDividers passes to findElement, so both places
    // must change together.
    int e = addElement(parent, kLayerDividers, kRoleSlider, 25, int(i), id, label, d.hit, 0, 0x60);
    int percent = int(std::lround(d.node->ratio * 100));
    std::snprintf(value, sizeof value, "%d %%", percent);
    elements.setText(e, value);
    elements.setExtent(e, 0, 100, float(percent), 1);
  }
}

void Chrome::drawDividers(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  for (uint32_t i = 0; i < dividers.count; ++i) {
    const Divider& d = dividers[i];
    bool dragged = int32_t(i) == dragDivider, hoveredNow = int32_t(i) == hoverDivider;
    // Dragging wins over hovering, as both can be true for the same divider.
    uint32_t colour = theme[dragged ? kAccent : hoveredNow ? kAccentOutline : kSeparator];
    // Direction 0 puts a and b side by side, so the line is upright and moves along x; otherwise
    // it lies flat and moves along y.
    bool across = d.node->direction == 0;
    float x0 = d.line[0], y0 = d.line[1], x1 = d.line[2], y1 = d.line[3];
    // The dragged line grows by a point on both sides: one from x 200 to 201 is drawn from 199 to
    // 202. Only the local copies change, so layout and hit area stay put.
    if (dragged) {
      if (across) {
        x0 -= 1;
        x1 += 1;
      } else {
        y0 -= 1;
        y1 += 1;
      }
    }
    list->rect(x0, y0, x1, y1, 0, colour);
    float cx = (d.line[0] + d.line[2]) / 2, cy = (d.line[1] + d.line[3]) / 2;
    if (touch && !d.folded) {
      uint32_t grip = theme[dragged ? kAccent : kFillPressed];
      if (across)
        list->rect(cx - 3.5f, cy - 20, cx + 3.5f, cy + 20, 3.5f, grip);
      else
        list->rect(cx - 20, cy - 3.5f, cx + 20, cy + 3.5f, 3.5f, grip);
    }
    // Null for a folded divider, which gets no slider element, so the pointer is tested before its
    // id.
    const Element* slider = findElement(25, int(i));
    if (slider && slider->id == focusId) {
      if (across)
        p.focusRing(d.line[0] - 2, d.line[1], d.line[2] + 2, d.line[3], 2);
      else
        p.focusRing(d.line[0], d.line[1] - 2, d.line[2], d.line[3] + 2, 2);
    }
  }
}

// Returns true when the event belongs to a divider. A drag lives in dragDivider and grabOffset
// between events: pointer down sets them, drag reads them, and up or cancel puts dragDivider back
// to -1.
bool Chrome::dividerInput(const KLUEvent* e) {
  switch (e->type) {
    case kEventPointerDown:
      for (uint32_t i = 0; i < dividers.count; ++i) {
        Divider& d = dividers[i];
        if (!inside(d.hit, e->x, e->y)) continue;
        // A double click goes to the middle and returns before dragDivider is set, so no drag
        // starts from it.
        if (e->clickCount == 2) {
          d.node->ratio = 0.5;
          layoutChanged(true);
          return true;
        }
        dragDivider = int32_t(i);
        // Keeps the distance between pointer and line so the line doesn't jump when grabbed off
        // centre. Grabbing at 204 a line that starts at 201 stores 3, and a drag to 254 then asks
        // for 251.
        grabOffset = d.node->direction == 0 ? e->x - d.line[0] : e->y - d.line[1];
        redraw = 1;
        return true;
      }
      return false;
    case kEventPointerDrag:
      if (dragDivider < 0) return false;
      dragDividerTo(unsigned(dragDivider),
                    dividers[uint32_t(dragDivider)].node->direction == 0 ? e->x - grabOffset : e->y - grabOffset);
      return true;
    case kEventPointerUp:
    case kEventPointerCancel:
      if (dragDivider < 0) return false;
      dragDivider = -1;
      // While dragging, dragDividerTo only asks for relayout and redraw; layoutChanged comes once,
      // at the end. A cancel also keeps the ratio the drag had reached.
      layoutChanged(true);
      return true;
    case kEventHover: {
      int32_t found = -1;
      for (uint32_t i = 0; i < dividers.count; ++i)
        if (inside(dividers[i].hit, e->x, e->y)) found = int32_t(i);
      if (found != hoverDivider) {
        hoverDivider = found;
        redraw = 1;
      }
      if (found < 0) return false;
      pointerShape = dividers[uint32_t(found)].node->direction == 0 ? 3 : 4;
      // The divider takes the hover, so an element that was lit before must lose its highlight.
      if (hoverId) {
        hoverId = 0;
        redraw = 1;
      }
      return true;
    }
    default:
      return false;
  }
}

void Chrome::dragDividerTo(unsigned index, float position) {
  if (index >= dividers.count) return;
  const Divider& d = dividers[index];
  LayoutNode* split = d.node;
  int axis = split->direction;
  // The length the two children share, without the 1 point of the line itself: bounds from 0 to
  // 801 leave 800.
  float E = (axis == 0 ? d.bounds[2] - d.bounds[0] : d.bounds[3] - d.bounds[1]) - 1;
  if (E <= 0) return;
  float p = position - (axis == 0 ? d.bounds[0] : d.bounds[1]);
  // Holds the first child between its own minimum and what b's minimum leaves. With E 800 and both
  // minimums 200, p 100 becomes 200, a ratio of 0.25. If both don't fit, b's minimum wins, because
  // min is applied last.
  float s = std::min(E - minExtent(split->b, axis), std::max(p, minExtent(split->a, axis)));
  double r = double(s) / E;
  // The snap distance is 6 points whatever the size of the split: with E 800, a ratio of 0.4935 is
  // 5.2 points off and becomes 0.5.
  if (std::fabs(0.5 - r) * E < 6) r = 0.5;
  // Snap to where the workspace's own layout has this split.
  uint8_t path[32];
  unsigned length = 0;
  if (layout.root && layout.root->pathTo(split, path, &length)) {
    const Layout& own = workspaceLayouts.own[workspaceLayouts.slot()];
    const LayoutNode* n = own.root;
    // Takes the same turns in the workspace's own layout as lead to this split in the current one.
    // The two trees may differ, so the walk stops early at a pane, and the direction is compared
    // before the ratio is used.
    for (unsigned k = 0; k < length && n && !n->isPane(); ++k) n = path[k] ? n->b : n->a;
    if (n && !n->isPane() && n->direction == split->direction && n->ratio > 0 && std::fabs(n->ratio - r) * E < 6)
      r = n->ratio;
  }
  r = clampRatio(r);
  // A pointer move that ends at the same ratio, as within a snap, costs no new layout.
  if (r != split->ratio) {
    split->ratio = r;
    relayout = redraw = 1;
  }
}

// Adds the step without the drag's snaps or pane minimums; clampRatio alone sets the limits.
// Rounding to nine decimals stops floating-point error from building up over many steps:
// 0.30000000000000004 goes back to 0.3.
bool Chrome::moveDivider(unsigned index, double step) {
  if (index >= dividers.count) return false;
  LayoutNode* split = dividers[index].node;
  split->ratio = clampRatio(std::round((split->ratio + step) * 1e9) / 1e9);
  layoutChanged(true);
  return true;
}

}  // namespace klu
