// While the on-screen keyboard folds the layout, a small live picture of the
// running game floats over a corner of the Code pane being typed in, so the
// person watches the game while editing; kept clear of the caret's line.
#include <cmath>

#include "project/session/session.h"
#include "ui/theme/theme_colours.h"
#include "ui/view/hash_bytes.h"
#include "ui/view/text_state.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/view_factory.h"

namespace klu {

// The peek may be laid out in any run state but 0, yet it counts as shown only in state 1.
bool Chrome::peekShown() const { return peekPane != 0 && session && session->runState() == 1; }

// Recomputes the peek from nothing on each call. The fields are zeroed first and every early
// return goes through finish, so a peek that no longer qualifies disappears without extra code.
void Chrome::layoutPeek(int parent) {
  float before[4] = {peekRect[0], peekRect[1], peekRect[2], peekRect[3]};
  uint32_t paneBefore = peekPane;
  peekRect[0] = peekRect[1] = peekRect[2] = peekRect[3] = 0;
  peekPane = 0;
  peekScale = 0;
  auto finish = [&] {
    bool moved = paneBefore != peekPane;
    for (int i = 0; i < 4; ++i) moved |= before[i] != peekRect[i];
    // A redraw is asked for only when the pane or the rectangle differs from before, which also
    // covers a peek that has just gone.
    if (moved) overlay.redraw = 1;
  };
  if (!(keyboardInset > 0 && keyboardShown && !compact && !layout.maximized && layout.root && layout.focused) ||
      keyboardLayoutChoice() != 2 || !session || session->runState() == 0 || !session->engine() ||
      session->lastError().set || session->sceneWidth() == 0 || session->sceneHeight() == 0)
    return finish();
  int codeIndex = paneIndex(layout.focused);
  if (codeIndex < 0) return finish();
  const PaneRecord& code = panes[uint32_t(codeIndex)];
  if (!code.laidOut || code.folded || code.kind != kPaneCode) return finish();
  int previewIndex = -1;
  for (uint32_t i = 0; i < panes.count && previewIndex < 0; ++i)
    if (panes[i].laidOut && panes[i].folded && panes[i].view && panes[i].viewKind == kViewPreview && panes[i].paneId)
      previewIndex = int(i);
  if (previewIndex < 0) return finish();

  const float* c = code.contentRect;
  const float gw = float(session->sceneWidth()), gh = float(session->sceneHeight());
  // The peek may take at most 36% of the Code pane's width and 45% of its height, at full or half
  // scale only. A 320 by 180 game in a 600 by 500 pane has 216 by 225 to use: too narrow for full
  // scale, so it is shown at 160 by 90.
  const float w = std::floor(0.36f * (c[2] - c[0])), h = std::floor(0.45f * (c[3] - c[1]));
  float s = 0;
  if (w >= gw && h >= gh)
    s = 1;
  else if (w >= 0.5f * gw && h >= 0.5f * gh)
    s = 0.5f;
  else
    return finish();
  const float right = c[2] - 12;
  float bottom = c[3] - 12, top = bottom - gh * s;
  if (const KLUTextState* t = code.view->textInputState(); t && t->focused && t->caretHeight > 0) {
    // caretY counts from the top of the content, so the band is moved into window coordinates and
    // widened by 4 on both sides.
    const float lineTop = c[1] + t->caretY - 4, lineBottom = c[1] + t->caretY + t->caretHeight + 4;
    auto underCaret = [&] { return lineTop < bottom && top < lineBottom; };
    if (underCaret()) {
      // The bottom right corner is tried first, then the top right. In a pane so low that both
      // touch the caret's band, there is no peek.
      top = c[1] + 12;
      bottom = top + gh * s;
      if (underCaret()) return finish();
    }
  }
  peekRect[0] = right - gw * s;
  peekRect[1] = top;
  peekRect[2] = right;
  peekRect[3] = bottom;
  peekScale = s;
  // Set only once the rectangle is final, because a nonzero peekPane is what marks the peek as
  // present.
  peekPane = panes[uint32_t(previewIndex)].paneId;
  if (parent >= 0)
    addElement(parent, kLayerPeek, kRoleButton, 36, previewIndex, "chrome.peek", chromeText("Show the Preview"), peekRect,
               0, 1);
  finish();
}

void Chrome::drawPeek(ChromeTop& top) {
  // Cleared before the test below, so that a hidden peek leaves no game area from an earlier call.
  top.gameArea = View::GameArea{};
  if (!peekPane || !session) return;
  // The key covers what the frame's look depends on: its place, the dark setting and the state of
  // its element.
  uint64_t key = hashValue(kFnv1aOffsetBasis, peekRect);
  key = hashValue(key, dark);
  key = hashValue(key, stateKey(kLayerPeek));
  bool changed = false;
  CommandBuffer* list = top.layer(kLayerPeek, key, 0, nullptr, &changed);
  if (changed) {
    // The larger rectangle lies under the inner one, leaving a border 2 wide.
    list->rect(peekRect[0] - 2, peekRect[1] - 2, peekRect[2] + 2, peekRect[3] + 2, 6, theme[kSeparator]);
    list->rect(peekRect[0], peekRect[1], peekRect[2], peekRect[3], 0, 255);
  }
  // The shell draws the game right after the peek's frame, which is the overlay's first layer after the tray.
  top.gameArea.mode = 2;
  // These are passed on at every call, even when the frame's own commands are unchanged.
  top.gameArea.session = session->sessionNumber();
  top.gameArea.changes = session->changeCounter();
  top.gameArea.rect[0] = peekRect[0];
  top.gameArea.rect[1] = peekRect[1];
  top.gameArea.rect[2] = peekRect[2] - peekRect[0];
  top.gameArea.rect[3] = peekRect[3] - peekRect[1];
  top.gameArea.layerIndex = trayKind() ? 2 : 1;
}

}  // namespace klu
