// The tool tips of the toolbar's icon buttons (Project Settings, Share and
// More) and of the pane headers' own icon buttons: the button's name under
// it once the pointer has rested on it a moment, as a person hovering an
// unlabelled icon expects.
#include "ui/paint/painter.h"
#include "ui/workspace/chrome.h"

namespace klu {
namespace {

constexpr double kToolTipDelay = 0.6;

// The toolbar's buttons that show an icon alone, and a pane header's own
// icon buttons (Restart, Pause, Back to Live ...).
bool showsIconAlone(const Element& e) {
  const bool header = e.group >= kLayerPaneHeader && e.group < kLayerTray;
  return (e.group == kLayerToolbar && e.command >= 5 && e.command <= 7) || (header && e.command == 17);
}

}  // namespace

void Chrome::followToolTip(double time) {
  uint32_t resting = 0;
  if (!pressedId && !touchNow() && hoverId && !menu.open) {
    const int i = elements.indexOf(hoverId);
    if (i >= 0 && showsIconAlone(elements[uint32_t(i)])) resting = hoverId;
  }
  if (resting != toolTipId) {
    toolTipId = resting;
    toolTipSince = time;
  }
  toolTipShown = toolTipId != 0 && time - toolTipSince >= kToolTipDelay;
}

void Chrome::drawToolTip(ChromeTop& top) {
  toolTipDrawn = 0;
  if (!toolTipShown) return;
  const int i = elements.indexOf(toolTipId);
  if (i < 0) return;
  toolTipDrawn = toolTipId;
  const Element& e = elements[uint32_t(i)];
  Painter p(top.frameLayer(kLayerToolTip, 0, nullptr), theme, measure, touch);
  Rect box;
  p.tooltip((e.rect.left + e.rect.right) / 2, e.rect.bottom + 2, elements.text(e.label), 4, width - 4, &box);
}

}  // namespace klu
