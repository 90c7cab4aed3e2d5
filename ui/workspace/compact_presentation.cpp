// The compact presentation of a narrow iPad or web window: one pane at a
// time chosen by a strip of tabs under the toolbar, the Preview kept above
// it during a run, and the tool tray at the bottom with its section tabs,
// opened, sized and closed by its handle, its tabs or a drag.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_paint.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

constexpr float kHandle = 50;

// State 0 leaves just the handle's height, 1 gives the middle height, and any other value the full
// one.
float trayHeightOf(int32_t state) { return state == 0 ? 50.0f : state == 1 ? 360.0f : 560.0f; }

}  // namespace

// Numbers the repeats of a kind by counting the earlier records that share it: two Code panes
// around a Preview give the plain Code title, the Preview title, then the Code title with 2. Panes
// past kLayoutMaxPanes get no label, which keeps the callers' arrays in bounds.
unsigned compactTabLabels(char labels[][80], const PaneRecord* records, unsigned count) {
  unsigned n = count < kLayoutMaxPanes ? count : kLayoutMaxPanes;
  for (unsigned i = 0; i < n; ++i) {
    unsigned same = 1;
    for (unsigned j = 0; j < i; ++j) same += records[j].kind == records[i].kind;
    if (same == 1)
      std::snprintf(labels[i], 80, "%s", paneTitle(records[i].kind));
    else
      std::snprintf(labels[i], 80, "%s %u", paneTitle(records[i].kind), same);
  }
  return n;
}

// The single test for whether the shown pane has a tray; layout, dragging and drawing all go
// through it. The Code pane loses its tray while the on-screen keyboard takes up room, and
// trayKinds holds one bit per pane kind, so kind 3 is tested against 8.
const PaneKindInfo* Chrome::trayKind() const {
  if (!compact) return nullptr;
  int i = paneIndex(compactPane);
  if (i < 0) return nullptr;
  const PaneRecord& r = panes[uint32_t(i)];
  if (r.kind == kPaneCode && keyboardInset > 0) return nullptr;
  const PaneKindInfo& info = paneKindInfo(r.kind);
  if (!r.view->usesToolTray(0) || info.sectionCount == 0 || !(trayKinds & (1u << r.kind))) return nullptr;
  return &info;
}

bool Chrome::trayPopoverOpen() const {
  if (!trayKind()) return false;
  return paneView(compactPane)->hasModalElement();
}

// Works downwards from the strip, then upwards from the tray, and places the panes last, because
// their space is what those two leave over.
void Chrome::layoutCompact(Painter& p, int parent) {
  bool t = touch != 0;
  // The shown pane may have been closed since the last layout; the focused one then takes its
  // place, and with neither present nothing is laid out.
  if (paneIndex(compactPane) < 0) compactPane = layout.focused;
  int shownIndex = paneIndex(compactPane);
  if (shownIndex < 0) return;
  const float* C = panesArea;
  setRect(compactStrip, C[0], C[1], C[2], C[1] + (t ? 52.0f : 40.0f));
  int strip = addElement(parent, kLayerCompactTabs, kRoleGroup, 0, 0, "compact.tabs", chromeText("Panes"), compactStrip, 0, 0);
  char labels[kLayoutMaxPanes][80];
  unsigned n = compactTabLabels(labels, panes.data, panes.count);
  const char* raw[kLayoutMaxPanes];
  const char* fitted[kLayoutMaxPanes];
  char buffer[kLayoutMaxPanes * 80];
  for (unsigned i = 0; i < n; ++i) raw[i] = labels[i];
  p.fitSegmentLabels(raw, n, compactStrip[2] - compactStrip[0] - 16, fitted, buffer, 80);
  float segY = std::round(compactStrip[1] + (compactStrip[3] - compactStrip[1] - uiMetrics(t)[4]) / 2);
  Rect boxes[kLayoutMaxPanes];
  p.segmentsWidth(compactStrip[0] + 8, segY, fitted, n, boxes, compactStrip[2] - compactStrip[0] - 16);
  char id[48];
  for (unsigned i = 0; i < n; ++i) {
    std::snprintf(id, sizeof id, "compact.tab.%u", panes[i].paneId);
    float r[4] = {boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom};
    addElement(strip, kLayerCompactTabs, 11, 27, int(i), id, fitted[i], r, panes[i].paneId == compactPane ? 6 : 2, 1);
  }
  // The tray.
  const PaneKindInfo* tray = trayKind();
  // An empty rectangle means no tray to the code below, so last layout's must be cleared first.
  setRect(trayRect, 0, 0, 0, 0);
  trayPopover = 0;
  if (tray) {
    // A height set by a running drag wins over the one of the tray's state.
    float wanted = trayWantedHeight > 0 ? trayWantedHeight : trayHeightOf(trayState);
    // Keeps 160 free under the strip. With a panes area from 0 to 600 and a 52 high strip the room
    // is 388, so the full 560 is cut to 388 while 360 fits. In a very low window the handle's
    // height still remains.
    float room = C[3] - compactStrip[3] - 160;
    float h = wanted <= room ? wanted : std::max(room, kHandle);
    setRect(trayRect, C[0], C[3] - h, C[2], C[3]);
    // The section may have been chosen in a pane of another kind that has more of them.
    if (traySection >= tray->sectionCount) traySection = 0;
    trayPopover = trayPopoverOpen();
  }
  // While a popover is open the tray gets no elements, but its rectangle stays and still counts
  // for the panes and insets below.
  if (tray && !trayPopover) {
    int group = addElement(parent, kLayerCompactTabs, kRoleGroup, 0, 0, "tray", chromeText("Tools"), trayRect, 0, 0);
    float handle[4] = {trayRect[0], trayRect[1], trayRect[2], trayRect[1] + kHandle};
    addElement(group, kLayerCompactTabs, kRoleButton, 28, 0, "tray.handle",
               chromeText(trayState == 1 ? "Full Tray" : "Compact Tray"), handle, 0, 1);
    float S = t ? 44.0f : 28.0f;
    unsigned sections = tray->sectionCount < 8 ? tray->sectionCount : 8;
    const char* names[8];
    const char* fittedNames[8];
    char nameBuffer[8 * 80];
    for (unsigned s = 0; s < sections; ++s) names[s] = chromeText(tray->sections[s]);
    // What the tabs may take once 12 on the left, the menu button and 8 on either side of it are
    // gone: a 400 wide tray with touch leaves 328. drawTray repeats this sum for its control, so
    // the two must change together.
    float W = (trayRect[2] - 8 - S - 8) - (trayRect[0] + 12);
    p.fitSegmentLabels(names, sections, W, fittedNames, nameBuffer, 80);
    float rowY = std::round(trayRect[1] + 10 + (40 - uiMetrics(t)[4]) / 2);
    Rect tabs[8];
    p.segmentsWidth(trayRect[0] + 12, rowY, fittedNames, sections, tabs, W);
    for (unsigned s = 0; s < sections; ++s) {
      std::snprintf(id, sizeof id, "tray.tool.%u", s);
      float r[4] = {tabs[s].left, tabs[s].top, tabs[s].right, tabs[s].bottom};
      addElement(group, kLayerCompactTabs, 11, 29, int(s), id, fittedNames[s], r,
                 s == traySection && trayState != 0 ? 6 : 2, 1);
    }
    float cy = rowY + uiMetrics(t)[4] / 2;
    // Centred on the tabs, but never reaching below the handle's lower edge.
    float top = std::min(std::round(cy - S / 2), trayRect[1] + kHandle - S);
    float more[4] = {trayRect[2] - 8 - S, top, trayRect[2] - 8, top + S};
    addElement(group, kLayerCompactTabs, kRoleButton, 30, 0, "tray.more", chromeText("Tray Menu"), more, 0, 1);
  }
  // The panes: the Preview above the shown pane while the game runs.
  float H = headerHeight();
  float top = compactStrip[3];
  float bottom = trayRect[3] > trayRect[1] ? trayRect[1] : C[3];
  PaneRecord& shown = panes[uint32_t(shownIndex)];
  int preview = -1;
  for (uint32_t i = 0; i < panes.count; ++i)
    if (panes[i].kind == kPanePreview) preview = int(i);
  // During a run the Preview takes the upper 40 percent: between 92 and 592 it ends at 292 and the
  // shown pane starts at 293. Its content's bottom is held at or below the header, so a low window
  // cannot give it a negative height.
  if (focus.runState != 0 && shown.kind != kPanePreview && preview >= 0) {
    PaneRecord& pr = panes[uint32_t(preview)];
    pr.laidOut = 1;
    float end = top + std::round((bottom - top) * 0.4f);
    setRect(pr.headerRect, C[0], top, C[2], top + H);
    setRect(pr.contentRect, C[0], top + H, C[2], std::max(end, top + H));
    top = end + 1;
  } else if (layout.focused != compactPane && shown.kind != kPanePreview) {
    // The Preview is not laid out in this case, so focus left on it would sit on a pane nobody
    // sees; it moves to the shown one.
    const LayoutPane* f = layout.findPane(layout.focused);
    if (f && f->kind == kPanePreview) layout.focus(compactPane);
  }
  shown.laidOut = 1;
  setRect(shown.headerRect, C[0], top, C[2], top + H);
  // The content runs on behind the tray to the bottom of the area; the insets tell the view, in
  // its own coordinates, where the tray begins.
  setRect(shown.contentRect, C[0], top + H, C[2], C[3]);
  if (trayRect[3] > trayRect[1]) {
    Insets in;
    in.hasTray = 1;
    in.trayTop = trayRect[1] - shown.contentRect[1];
    in.handleBottom = std::min(in.trayTop + kHandle, shown.contentRect[3] - shown.contentRect[1]);
    in.selectedSection = int32_t(traySection);
    in.trayState = trayState;
    shown.view->setInsets(&in);
  }
}

// Returns true when the event is used up. Pressing only notes the start and returns false, so the
// handle still gets its press as a button; the drag takes over once the pointer has moved 6 up or
// down.
bool Chrome::trayDrag(const KLUEvent* e) {
  if (!trayKind()) return false;
  if (trayPopoverOpen() && !trayDragging) return false;
  switch (e->type) {
    case kEventPointerDown: {
      if (!(e->x >= trayRect[0] && e->x < trayRect[2] && e->y >= trayRect[1] && e->y < trayRect[1] + kHandle)) return false;
      // A press on a section tab or the menu button belongs to that element; only the handle
      // itself or bare space starts a drag.
      int hit = elements.hitTest(e->x, e->y, 0, e->pointerKind == kPointerTouch ? 6.0f : 0.0f);
      if (hit >= 0 && elements[uint32_t(hit)].command != 28) return false;
      trayDragStartY = e->y;
      trayDragStartHeight = trayRect[3] - trayRect[1];
      trayDragging = 0;
      return false;
    }
    case kEventPointerDrag: {
      if (trayDragStartY < 0) return false;
      float dy = trayDragStartY - e->y;
      if (!trayDragging && std::fabs(dy) < 6) return true;
      trayDragging = 1;
      // Drops the press begun on the handle, so that letting go after a drag does not also count
      // as a click.
      pressedId = 0;
      pressedInside = 0;
      tapPending = 0;
      // Moving up makes the tray taller: from 360 high, a drag from y 500 to 420 asks for 440. The
      // upper limit is applied in layoutCompact.
      trayWantedHeight = std::max(kHandle, trayDragStartHeight + dy);
      relayout = redraw = 1;
      return true;
    }
    case kEventPointerUp:
    case kEventPointerCancel: {
      if (trayDragStartY < 0) return false;
      bool moved = trayDragging;
      trayDragStartY = -1;
      trayDragging = 0;
      // A press that never became a drag is left to the handle's own button.
      if (!moved) return false;
      float h = trayWantedHeight;
      trayWantedHeight = 0;
      // Snaps to a state, so the 440 above settles at 360 high. The wanted height was cleared
      // first, or layoutCompact would go on using it instead.
      trayState = h < 312 ? 0 : h < 460 ? 1 : 2;
      relayout = redraw = 1;
      return true;
    }
    default:
      return false;
  }
}

// Takes labels and places from the elements layoutCompact made, so what is drawn agrees with what
// can be hit.
void Chrome::drawCompactTabs(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const float* s = compactStrip;
  list->rect(s[0], s[1], s[2], s[3], 0, theme[kSurface]);
  list->rect(s[0], s[3] - 1, s[2], s[3], 0, theme[kSeparator]);
  const char* labels[kLayoutMaxPanes];
  int selected = -1, hovered = -1, pressed = -1, focusedTab = -1;
  unsigned n = 0;
  float x = 0, y = 0;
  for (const Element& e : elements) {
    if (e.group != kLayerCompactTabs || e.command != 27 || n >= kLayoutMaxPanes) continue;
    if (n == 0) {
      // Steps back from the first tab's box to the corner of the whole control, which is where the
      // painter starts.
      x = e.rect.left - 2;
      y = e.rect.top - (uiMetrics(touch)[4] - uiMetrics(touch)[5]) / 2;
    }
    ElementState st = elementState(e);
    if (e.flags & kElementChecked) selected = int(n);
    if (st.hovered) hovered = int(n);
    if (st.pressed) pressed = int(n);
    if (st.focused) focusedTab = int(n);
    labels[n++] = elements.text(e.label);
  }
  if (n) p.segmented(x, y, labels, n, selected, hovered, pressed, false, focusedTab, s[2] - s[0] - 16);
}

// Checks the popover both as of the last layout and as of now, since one may have opened or closed
// in between.
void Chrome::drawTray(CommandBuffer* list) {
  if (!trayKind() || trayPopover || trayPopoverOpen()) return;
  Painter p(list, theme, measure, touch);
  const float* r = trayRect;
  list->rect(r[0], r[1], r[2], r[1] + kHandle, 0, theme[kRaised]);
  list->rect(r[0], r[1], r[2], r[1] + 1, 0, theme[kSeparator]);
  list->rect(r[0], r[1] + 49, r[2], r[1] + 50, 0, theme[kSeparator]);
  float cx = (r[0] + r[2]) / 2;
  list->rect(cx - 18, r[1] + 5, cx + 18, r[1] + 10, 2.5f, theme[kFillPressed]);
  const char* labels[8];
  int hovered = -1, pressed = -1, focusedTab = -1;
  unsigned n = 0;
  float x = 0, y = 0;
  for (const Element& e : elements) {
    if (e.group != kLayerCompactTabs) continue;
    ElementState st = elementState(e);
    if (e.command == 29 && n < 8) {
      if (n == 0) {
        x = e.rect.left - 2;
        y = e.rect.top - (uiMetrics(touch)[4] - uiMetrics(touch)[5]) / 2;
      }
      if (st.hovered) hovered = int(n);
      if (st.pressed) pressed = int(n);
      if (st.focused) focusedTab = int(n);
      labels[n++] = elements.text(e.label);
    } else if (e.command == 30) {
      symbolButton(p, e.rect, 25, theme[kTextSecondary], uiMetrics(touch)[2], 6, st);
    }
  }
  // With the tray in state 0 no section is marked, matching the flags given in layoutCompact.
  if (n)
    p.segmented(x, y, labels, n, trayState != 0 ? int(traySection) : -1, hovered, pressed, false, focusedTab,
                (r[2] - 8 - (touch ? 44.0f : 28.0f) - 8) - (r[0] + 12));
}

// Hashes what the strip is drawn from. The kinds go in pane by pane, in order, because the labels
// and their numbers follow from them.
uint64_t Chrome::compactTabsKey() const {
  uint64_t h = hashValue(kFnv1aOffsetBasis, compactStrip);
  h = hashValue(h, compactPane);
  h = hashValue(h, panes.count);
  h = hashValue(h, stateKey(kLayerCompactTabs));
  for (const PaneRecord& r : panes) h = hashValue(h, r.kind);
  return h;
}

uint64_t Chrome::trayKey() const {
  uint64_t h = hashValue(kFnv1aOffsetBasis, trayRect);
  h = hashValue(h, trayState);
  h = hashValue(h, traySection);
  int i = paneIndex(compactPane);
  // 255 stands for having no shown pane.
  h = hashValue(h, i >= 0 ? panes[uint32_t(i)].kind : 255);
  h = hashValue(h, stateKey(kLayerCompactTabs));
  h = hashValue(h, uint8_t(trayPopoverOpen()));
  return h;
}

}  // namespace klu
