// The chrome's layout pass: the toolbar, the panes cut along the layout tree
// with the minimum sizes winning over the ratios, the divider records, and
// the elements of every pane with its header and content.
#include <cmath>
#include <cstdio>

#include "project/session/session.h"
#include "ui/paint/painter.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/chrome_paint.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

// Follows the a side down to a pane, which is the left or top one of the subtree; a null node
// gives null.
const LayoutNode* firstLeaf(const LayoutNode* n) {
  while (n && !n->isPane()) n = n->a;
  return n;
}

}  // namespace

// Takes the rectangle as left, top, right, bottom and returns the new element's index, which
// callers use as parent for nested elements. The layer is kept as the group that cycleFocus
// searches by, and command and tag are what onAction reads later. Flags are added to those
// elements.add has set.
int Chrome::addElement(int parent, int layer, int kind, int action, int index, const char* id, const char* label,
                       const float rect[4], int flags, int activation) {
  int i = elements.add(parent, kind, id, label, rect[0], rect[1], rect[2], rect[3], activation);
  Element& e = elements[uint32_t(i)];
  e.group = layer;
  e.command = action;
  e.tag = index;
  e.flags |= uint32_t(flags);
  e.scrolls = 0;
  return i;
}

// Along the split's own axis the two sides add up with 1 for the divider; across it the larger one
// counts. Without touch, two panes side by side need 200 + 200 + 1 = 401 in width but only 120 in
// height.
float Chrome::minExtent(const LayoutNode* node, int axis) const {
  if (!node) return 0;
  if (node->isPane()) return axis == 0 ? (touch ? 240.0f : 200.0f) : (touch ? 150.0f : 120.0f);
  float a = minExtent(node->a, axis), b = minExtent(node->b, axis);
  if (node->direction == axis) return a + b + 1;
  return a > b ? a : b;
}

// Returns the size of side a, with 1 unit kept back for the divider. For an extent of 1001, a
// ratio of 0.9 asks for 900, but a minimum of 200 on side b cuts it to 800.
float Chrome::splitPosition(const LayoutNode* split, float extent) const {
  float e = extent - 1;
  float a = minExtent(split->a, split->direction), b = minExtent(split->b, split->direction);
  // When both minimums do not fit, they shrink in proportion: two of 200 in 300 units become 150
  // each. Rounding down keeps their sum within the space, so the two limits below cannot
  // contradict each other.
  if (a + b > e && a + b > 0) {
    float sum = a + b;
    a = std::floor(a * e / sum);
    b = std::floor(b * e / sum);
  }
  float p = std::round(float(split->ratio) * e);
  p = std::max(p, a);
  p = std::min(p, e - b);
  p = std::max(p, 0.0f);
  return std::min(p, e);
}

// Records the 1-unit line, a wider strip for the pointer (9 units, or 21 with touch) and the area
// of the whole split. A folded divider keeps its empty hit rectangle, so it is drawn without being
// draggable.
void Chrome::addDivider(LayoutNode* split, float s, float x0, float y0, float x1, float y1, bool folded) {
  Divider d{};
  d.node = split;
  const LayoutNode* leaf = firstLeaf(split->a);
  d.firstPane = leaf ? leaf->pane.id : 0;
  d.folded = folded;
  float pad = touch ? 10.0f : 4.0f;
  if (split->direction == 0) {
    setRect(d.line, s, y0, s + 1, y1);
    if (!folded) setRect(d.hit, s - pad, y0, s + 1 + pad, y1);
  } else {
    setRect(d.line, x0, s, x1, s + 1);
    if (!folded) setRect(d.hit, x0, s - pad, x1, s + 1 + pad);
  }
  setRect(d.bounds, x0, y0, x1, y1);
  if (dividers.count == dividers.capacity) dividers.reserve(dividers.capacity ? dividers.capacity * 2 : 8);
  dividers.push(d);
}

// Recurses into side a and loops on side b, moving the near edge past the divider each time. A
// width of 1001 split at 0.5 gives a from 0 to 500, the line from 500 to 501 and b from 501 to
// 1001.
void Chrome::layoutTree(LayoutNode* node, float x0, float y0, float x1, float y1) {
  while (node && !node->isPane()) {
    bool down = node->direction == 1;
    float s = (down ? y0 : x0) + splitPosition(node, down ? y1 - y0 : x1 - x0);
    addDivider(node, s, x0, y0, x1, y1, false);
    if (down) {
      layoutTree(node->a, x0, y0, x1, s);
      y0 = s + 1;
    } else {
      layoutTree(node->a, x0, y0, s, y1);
      x0 = s + 1;
    }
    node = node->b;
  }
  if (!node) return;
  int i = paneIndex(node->pane.id);
  if (i < 0) return;
  PaneRecord& r = panes[uint32_t(i)];
  r.laidOut = 1;
  // In a pane lower than a header, the header takes all the height and the content is left with
  // none, never a negative height.
  float header = std::min(headerHeight(), y1 - y0);
  setRect(r.headerRect, x0, y0, x1, y0 + header);
  setRect(r.contentRect, x0, y0 + header, x1, y1);
}

void Chrome::layoutPass() {
  float W = width, H = height;
  // Compact presentation exists only on the iPad and the web.
  bool compactPlatform = platform == 2 || platform == 3;
  if (compact && (!compactPlatform || W >= 924)) compact = 0;
  // The limits differ on purpose of stability: compact starts below 900 and ends at 924, so at 910
  // the window keeps the presentation it has and does not flicker while being resized.
  if (!compact && compactPlatform && W > 0 && W < 900) compact = 1;
  topBarHeight = touch ? 52.0f : 44.0f;

  CommandBuffer scratch;
  scratch.init(allocator);
  Painter painter(&scratch, theme, measure, touch);
  layoutToolbar(painter);

  setRect(panesArea, 0, topBarHeight, W, H);
  usageRevision = session ? session->revision() : 0;
  dividers.allocator = allocator;
  dividers.clear();
  for (PaneRecord& r : panes) {
    // Each record starts out empty. A pane the chosen branch does not reach, say beside a
    // maximized one, stays that way, matches no point and gets no elements below.
    r.laidOut = r.folded = 0;
    setRect(r.headerRect, 0, 0, 0, 0);
    setRect(r.contentRect, 0, 0, 0, 0);
  }
  int group = addElement(-1, kLayerPanes, kRoleGroup, 0, 0, "chrome.panes", chromeText("Panes"), panesArea, 0, 0);

  LayoutNode* maximizedNode = layout.maximized ? layout.findNode(layout.maximized) : nullptr;
  // A maximized node without a pane record is ignored, so the full layout appears and not an empty
  // area.
  if (maximizedNode && paneIndex(layout.maximized) < 0) maximizedNode = nullptr;
  for (PaneRecord& r : panes) r.view->setInsets(nullptr);
  hintInPane = 0;
  if (compact) {
    layoutCompact(painter, group);
    placeHintInPane(painter);
  } else if (maximizedNode) {
    layoutTree(maximizedNode, panesArea[0], panesArea[1], panesArea[2], panesArea[3]);
  } else if (foldsForKeyboard()) {
    if (keyboardLayoutChoice() == 1)
      layoutTree(layout.findNode(layout.focused), panesArea[0], panesArea[1], panesArea[2], panesArea[3]);
    else
      layoutFocusPath(layout.root, panesArea[0], panesArea[1], panesArea[2], panesArea[3]);
  } else if (layout.root) {
    layoutTree(layout.root, panesArea[0], panesArea[1], panesArea[2], panesArea[3]);
  }

  char id[40];
  for (uint32_t i = 0; i < panes.count; ++i) {
    PaneRecord& r = panes[i];
    r.view->setFocused(r.paneId == layout.focused && !popupActive);
    if (!r.laidOut) continue;
    // A folded pane shows only its header, and its view keeps the size it had.
    if (!r.folded) r.view->setSize(r.contentRect[2] - r.contentRect[0], r.contentRect[3] - r.contentRect[1]);
    const char* title = paneTitle(r.kind);
    float whole[4] = {r.headerRect[0], r.headerRect[1], r.contentRect[2], r.contentRect[3]};
    std::snprintf(id, sizeof id, "pane.%u", r.paneId);
    // The pane's place in the list is added to the layer, so each header is a focus region of its
    // own: record 0 is region 1 in cycleFocus.
    int paneElement = addElement(group, kLayerPaneHeader + int(i), kRoleGroup, 0, int(i), id, title, whole, 0, 0);
    layoutPaneHeader(i, paneElement);
    if (r.folded) continue;
    std::snprintf(id, sizeof id, "pane.%u.content", r.paneId);
    // Command 26 marks the content. onInput ignores such a hit, and cycleFocus skips the element,
    // because the pane handles its own input.
    int content = addElement(paneElement, kLayerPaneHeader + int(i), kRoleDocument, 26, int(i), id, title,
                             r.contentRect, r.paneId == layout.focused ? int(kElementSelected) : 0, 0);
    elements.setText(content, r.status);
  }
  if (!compact && !maximizedNode) addDividerElements(group);
  layoutPeek(group);
  if (hintStage) layoutHint(painter);
  layoutNews(painter);
  if (menu.open && !menuNative) layoutMenus(*this, menu);
  if (picker.open) layoutPicker(painter);
  scratch.release();
  overlay.redraw = 1;
}

}  // namespace klu
