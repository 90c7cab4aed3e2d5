// Moving a pane by dragging its header: the drop target under the pointer
// (a side of another pane, its middle to swap, or an edge of the whole
// panes area), the drop, and the dock guide drawn over the panes.
#include <cmath>
#include <cstdio>

#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_paint.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

}  // namespace

// Puts the drag back to rest, whether it was given up or ended in a drop. Index -1 is what the
// other methods read as no drag, so the drop has to copy the index and target before calling this.
void Chrome::cancelPaneDrag() {
  paneDrag.index = -1;
  paneDrag.dragging = 0;
  paneDrag.target = DropTarget{};
  overlay.redraw = 1;
  redraw = 1;
}

// Returns true when the drag used the event. An index of 0 or more with dragging still 0 is a
// press that has not moved far enough yet; once dragging is 1 the pane follows the pointer.
bool Chrome::paneDragInput(const KLUEvent* e) {
  bool many = layout.paneCount() >= 2;
  switch (e->type) {
    case kEventLongPress: {
      int i = paneAtPoint(e->x, e->y);
      if (i < 0 || !many) return false;
      const float* h = panes[uint32_t(i)].headerRect;
      if (!(e->x >= h[0] && e->x < h[2] && e->y >= h[1] && e->y < h[3])) return false;
      // A long press lifts the pane only from its kind chip, command 13, or from a spot where the
      // hit test finds no element. On a tab or another button it returns false.
      int hit = elements.hitTest(e->x, e->y, 0, pointerKind == kPointerTouch ? 6.0f : 0.0f);
      if (hit >= 0 && elements[uint32_t(hit)].command != 13) return false;
      paneDrag.index = i;
      paneDrag.dragging = 1;
      pressedId = 0;
      pressedInside = 0;
      paneDrag.start[0] = paneDrag.current[0] = e->x;
      paneDrag.start[1] = paneDrag.current[1] = e->y;
      updateDropTarget(e->x, e->y);
      overlay.redraw = redraw = 1;
      return true;
    }
    case kEventPointerDrag: {
      if (paneDrag.index < 0) return false;
      if (!paneDrag.dragging) {
        float dx = e->x - paneDrag.start[0], dy = e->y - paneDrag.start[1];
        // The distance is compared squared, so 16 means 4 units: a move of (3, 2) gives 13 and
        // stays a press, while (3, 3) gives 18 and starts the drag. Touch can't start one here and
        // needs the long press.
        if (dx * dx + dy * dy < 16 || !many || e->pointerKind == kPointerTouch) return false;
        paneDrag.dragging = 1;
        pressedId = 0;
        pressedInside = 0;
        tapPending = 0;
      }
      paneDrag.current[0] = e->x;
      paneDrag.current[1] = e->y;
      updateDropTarget(e->x, e->y);
      overlay.redraw = redraw = 1;
      return true;
    }
    case kEventPointerUp: {
      if (paneDrag.index < 0) return false;
      bool was = paneDrag.dragging;
      // The target and the pane's id are copied out before cancelPaneDrag resets them. An index
      // past the panes gives id 0, which stops the move below.
      DropTarget target = paneDrag.target;
      uint32_t moved = uint32_t(paneDrag.index) < panes.count ? panes[uint32_t(paneDrag.index)].paneId : 0;
      cancelPaneDrag();
      if (was && target.edge >= 0 && moved && layout.move(moved, target.targetPane, unsigned(target.edge)))
        layoutChanged(true);
      // A press that never became a drag returns false, though its state has been cleared by now.
      return was;
    }
    case kEventPointerCancel:
      if (paneDrag.index < 0) return false;
      cancelPaneDrag();
      return true;
    default:
      return false;
  }
}

// Works out the target afresh from the pointer on each call. Edges are 0 left, 1 right, 2 top, 3
// bottom and 4 for a swap; the drop, the guide's squares and the label forms all depend on this
// numbering.
void Chrome::updateDropTarget(float x, float y) {
  DropTarget& t = paneDrag.target;
  t = DropTarget{};
  if (paneDrag.index < 0) return;
  const float* P = panesArea;
  float c = touch ? 44.0f : 24.0f;
  float w = P[2] - P[0], h = P[3] - P[1];
  if (x >= P[0] && x < P[2] && y >= P[1] && y < P[3] && layout.paneCount() >= 2) {
    // The strip along the panes area is tried before the pane under it, so it wins there, and in a
    // corner left or right beats top or bottom. With an area 1000 wide from 0 and a strip of 24, x
    // = 10 gives edge 0 and a preview from 0 to 300.
    if (x < P[0] + c) {
      t.edge = 0;
      setRect(t.preview, P[0], P[1], P[0] + std::round(0.3f * w), P[3]);
      return;
    }
    if (x >= P[2] - c) {
      t.edge = 1;
      setRect(t.preview, P[2] - std::round(0.3f * w), P[1], P[2], P[3]);
      return;
    }
    if (y < P[1] + c) {
      t.edge = 2;
      setRect(t.preview, P[0], P[1], P[2], P[1] + std::round(0.3f * h));
      return;
    }
    if (y >= P[3] - c) {
      t.edge = 3;
      setRect(t.preview, P[0], P[3] - std::round(0.3f * h), P[2], P[3]);
      return;
    }
  }
  int i = paneAtPoint(x, y);
  // Over the dragged pane itself the target stays reset, so letting go there moves nothing.
  if (i < 0 || i == paneDrag.index) return;
  const PaneRecord& r = panes[uint32_t(i)];
  float R[4] = {r.headerRect[0], r.headerRect[1], r.contentRect[2], r.contentRect[3]};
  float rw = R[2] - R[0], rh = R[3] - R[1];
  if (rw <= 0 || rh <= 0) return;
  float ux = (x - R[0]) / rw, uy = (y - R[1]) / rh;
  t.targetPane = r.paneId;
  // The middle 40% both ways means a swap. At 0.5 across and 0.2 down the test fails and the
  // nearest side is chosen instead.
  if (ux > 0.3f && ux < 0.7f && uy > 0.3f && uy < 0.7f) {
    t.edge = 4;
    setRect(t.preview, R[0], R[1], R[2], R[3]);
    return;
  }
  // Picks the side nearest in fractions of the pane, not in units. At (0.1, 0.95) the distance to
  // the bottom is 0.05, the least, so the edge is 3. The strict comparisons send ties to left or
  // right: (0.2, 0.2) gives edge 0.
  if (1 - uy < uy && 1 - uy < ux && 1 - uy < 1 - ux) {
    t.edge = 3;
    setRect(t.preview, R[0], R[3] - std::round(rh / 2), R[2], R[3]);
  } else if (uy < ux && uy < 1 - ux) {
    t.edge = 2;
    setRect(t.preview, R[0], R[1], R[2], R[1] + std::round(rh / 2));
  } else if (ux <= 0.5f) {
    t.edge = 0;
    setRect(t.preview, R[0], R[1], R[0] + std::round(rw / 2), R[3]);
  } else {
    t.edge = 1;
    setRect(t.preview, R[2] - std::round(rw / 2), R[1], R[2], R[3]);
  }
}

// Paints back to front: the veil on the dragged pane, the guide squares, the bands round the area,
// the preview with its label, then the chip at the pointer. With no drag the index -1 turns into a
// huge unsigned number and fails the range test too.
void Chrome::drawPaneDrag(CommandBuffer* list) {
  if (!paneDrag.dragging || uint32_t(paneDrag.index) >= panes.count) return;
  Painter p(list, theme, measure, touch);
  bool t = touch != 0;
  float g = t ? 44.0f : 28.0f, chipH = t ? 44.0f : 32.0f;
  const PaneRecord& dragged = panes[uint32_t(paneDrag.index)];
  list->rect(dragged.headerRect[0], dragged.headerRect[1], dragged.contentRect[2], dragged.contentRect[3], 0,
             withAlpha(theme[kGround], 200));
  float x = paneDrag.current[0], y = paneDrag.current[1];
  const DropTarget& target = paneDrag.target;
  int over = paneAtPoint(x, y);
  if (over >= 0 && over != paneDrag.index) {
    const PaneRecord& r = panes[uint32_t(over)];
    float R[4] = {r.headerRect[0], r.headerRect[1], r.contentRect[2], r.contentRect[3]};
    float rw = R[2] - R[0], rh = R[3] - R[1], cx = (R[0] + R[2]) / 2, cy = (R[1] + R[3]) / 2;
    // Listed in edge order so that k can be compared with target.edge. The squares only show the
    // choice; updateDropTarget goes by fractions of the pane, so the pointer need not be on one.
    float squares[5][2] = {{std::round(R[0] + 0.15f * rw - g / 2), std::round(cy - g / 2)},
                           {std::round(R[2] - 0.15f * rw - g / 2), std::round(cy - g / 2)},
                           {std::round(cx - g / 2), std::round(R[1] + 0.15f * rh - g / 2)},
                           {std::round(cx - g / 2), std::round(R[3] - 0.15f * rh - g / 2)},
                           {std::round(cx - g / 2), std::round(cy - g / 2)}};
    for (int k = 0; k < 5; ++k) {
      float sx = squares[k][0], sy = squares[k][1];
      bool current = target.targetPane == r.paneId && target.edge == k;
      outlinedRect(list, sx, sy, sx + g, sy + g, 6, current ? theme[kAccent] : withAlpha(theme[kOverlay], 230),
                   theme[kAccentOutline]);
    }
  }
  const float* P = panesArea;
  uint32_t band = withAlpha(theme[kAccent], 90);
  list->rect(P[0], P[1], P[0] + 3, P[3], 0, band);
  list->rect(P[2] - 3, P[1], P[2], P[3], 0, band);
  list->rect(P[0], P[1], P[2], P[1] + 3, 0, band);
  list->rect(P[0], P[3] - 3, P[2], P[3], 0, band);
  bool hasTarget = target.edge >= 0;
  if (hasTarget) {
    const float* v = target.preview;
    outlinedRect(list, v[0], v[1], v[2], v[3], 6, theme[kAccentTint], theme[kAccent]);
    char label[160];
    if (target.targetPane) {
      const char* forms[5] = {"Dock Left of {pane}", "Dock Right of {pane}", "Dock Above {pane}", "Dock Below {pane}",
                              "Swap with {pane}"};
      const LayoutPane* tp = layout.findPane(target.targetPane);
      chromeFormat(label, sizeof label, forms[target.edge], "pane", tp ? paneTitle(tp->kind) : "");
    } else {
      const char* forms[4] = {"Dock Along the Left", "Dock Along the Right", "Dock Along the Top", "Dock Along the Bottom"};
      // An edge of the whole area has no target pane and can't be a swap, so four forms are enough
      // and the mask keeps the index within them.
      std::snprintf(label, sizeof label, "%s", chromeText(forms[target.edge & 3]));
    }
    FontSpec f = uiStrongFont(t);
    float tw = std::ceil(p.measureString(f, label).width);
    float bw = tw + 24, bh = t ? 36.0f : 28.0f;
    float bx = std::round((v[0] + v[2] - bw) / 2), by = std::round((v[1] + v[3] - bh) / 2);
    list->rect(bx, by, bx + bw, by + bh, 8, theme[kAccent]);
    p.text(bx + 12, p.centredBaseline(f, by, by + bh), f, 0, label, theme[kOnAccent]);
  }
  float left = std::round(x - 24), top = std::round(y - chipH / 2), cw = hasTarget ? 150.0f : 220.0f;
  p.shadow(left, top, left + cw, top + chipH, 8);
  outlinedRect(list, left, top, left + cw, top + chipH, 8, theme[kOverlay], theme[kHairline]);
  float icon = uiMetrics(t)[2];
  drawSymbol(list, paneKindInfo(dragged.kind).icon, left + 10 + icon / 2, top + chipH / 2, icon, theme[kAccentInk]);
  FontSpec f = uiStrongFont(t);
  p.stringFitted(left + 10 + icon + 6, p.centredBaseline(f, top, top + chipH), f, paneTitle(dragged.kind),
                 left + cw - 8, theme[kText]);
}

}  // namespace klu
