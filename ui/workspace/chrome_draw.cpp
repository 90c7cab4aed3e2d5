// The chrome's draw operation: panes redrawn when what they follow moved,
// and the toolbar, pane headers and dividers each on a retained layer drawn
// again only when its key changes; and the overlay's layers over the panes.
#include <cstring>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

// Looks first for changes that need a new layout or a pane redraw, then brings the retained layers
// up to date. Whatever a layer draws has to be part of its key, or the old picture stays.
void Chrome::draw(double time) {
  for (PaneRecord& r : panes) {
    int32_t key = focus.changeKey(paneKindInfo(r.kind).follows);
    // The key last seen is kept per pane, so one change asks for one redraw and not for one on
    // each frame.
    if (key != r.seenChangeKey) {
      r.seenChangeKey = key;
      r.view->redraw = 1;
    }
  }
  // The card was placed around the panes' elements, so it is laid out again when the hash
  // layoutHint stored no longer matches.
  if (hintStage && paneContentHash() != hintPaneHash) relayout = 1;
  // A changed project may change what the headers' Used in Code buttons count.
  if (session && session->revision() != usageRevision) relayout = 1;
  // True when the tray should show but its rect has no height, or the other way round, and
  // likewise for its popover.
  if (compact && (bool(trayKind()) != (trayRect[3] > trayRect[1]) || trayPopoverOpen() != bool(trayPopover)))
    relayout = redraw = 1;
  // The game runs on in the peek while its pane is folded away.
  if (peekPane && session) session->update(time);
  if (foldsForKeyboard() && keyboardLayoutChoice() == 2) {
    // layoutPeek changes peekRect and peekPane in place, so both are copied first to see whether
    // the peek moved or changed pane.
    float before[4] = {peekRect[0], peekRect[1], peekRect[2], peekRect[3]};
    uint32_t paneBefore = peekPane;
    layoutPeek(-1);
    if (paneBefore != peekPane || std::memcmp(before, peekRect, sizeof before) != 0) relayout = 1;
  }
  followToolTip(time);
  bool changed = false;
  Rect bar{0, 0, width, topBarHeight};
  CommandBuffer* list = layer(kLayerToolbar, toolbarKey(), 0, &bar, &changed);
  if (changed) drawToolbar(list);
  for (uint32_t i = 0; i < panes.count; ++i) {
    const PaneRecord& r = panes[i];
    if (!r.laidOut) continue;
    Rect whole{r.headerRect[0], r.headerRect[1], r.contentRect[2], r.contentRect[3]};
    list = layer(kLayerPaneHeader + int(i), paneHeaderKey(i), 0, &whole, &changed);
    if (changed) drawPaneHeader(list, i);
  }
  if (!compact) {
    // Covers what drawDividers reads: the lines, the hovered and dragged index, touch for the
    // grips, and the element state for the focus ring.
    uint64_t h = kFnv1aOffsetBasis;
    for (const Divider& d : dividers) h = hashValue(h, d.line);
    h = hashValue(h, hoverDivider);
    h = hashValue(h, dragDivider);
    h = hashValue(h, touch);
    h = hashValue(h, stateKey(kLayerDividers));
    list = layer(kLayerDividers, h, 0, nullptr, &changed);
    if (changed) drawDividers(list);
  } else {
    list = layer(kLayerCompactTabs, compactTabsKey(), 0, nullptr, &changed);
    if (changed) drawCompactTabs(list);
  }
}

void ChromeTop::draw(double) {
  if (chrome) chrome->drawOverlay(*this);
}

// Draws into the layers of top, not the chrome's own. The pane drag uses a frameLayer without a
// key, so it is drawn on each call while dragging; the keyed layers here are skipped when nothing
// changed.
void Chrome::drawOverlay(ChromeTop& top) {
  bool changed = false;
  if (trayKind()) {
    CommandBuffer* list = top.layer(kLayerTray, trayKey(), 0, nullptr, &changed);
    if (changed) drawTray(list);
  }
  drawPeek(top);
  if (paneDrag.dragging) drawPaneDrag(top.frameLayer(kLayerPaneDrag, 0, nullptr));
  if (menu.open && !menuNative) {
    // The rows are hashed along with the rects and highlights, so a changed row redraws a menu
    // that stays open.
    uint64_t h = hashValue(kFnv1aOffsetBasis, menu.main);
    h = hashValue(h, menu.sub);
    h = hashValue(h, menu.keyboardRow);
    h = hashValue(h, menu.openSubmenu);
    h = hashValue(h, menu.subKeyboardRow);
    h = hashValue(h, menu.rows.count);
    for (const PopupRow& r : menu.rows) h = hashValue(h, r);
    h = hashValue(h, stateKey(kLayerMenu));
    CommandBuffer* list = top.layer(kLayerMenu, h, 0, nullptr, &changed);
    if (changed) drawMenus(*this, menu, list);
  }
  if (hintStage) {
    CommandBuffer* list = top.layer(kLayerHint, hintKey(), 0, nullptr, &changed);
    if (changed) drawHint(list);
  }
  drawNews(top);
  if (picker.open) {
    uint64_t h = hashValue(kFnv1aOffsetBasis, picker.cardRect);
    h = hashValue(h, picker.highlighted);
    // The terminating zero is hashed too, which marks where the search text ends and the next
    // field begins.
    h = fnv1a64(std::string_view(picker.search, std::strlen(picker.search) + 1), h);
    h = hashValue(h, picker.pane);
    h = hashValue(h, layout.paneCount());
    h = hashValue(h, stateKey(kLayerPicker));
    h = hashValue(h, dark);
    CommandBuffer* list = top.layer(kLayerPicker, h, 0, nullptr, &changed);
    if (changed) drawPicker(list);
  }
  drawToolTip(top);
}

}  // namespace klu
