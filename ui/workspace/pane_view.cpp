/*
 * Runs the frame cycle shared by the panes that follow the game, and builds, draws and answers
 * their header. paneFrame steps the session, lays out again when a hash of the layout inputs has
 * moved, then notes the session's counters; wantsFrame later compares those to tell whether
 * another frame is due. layoutHeader and addHeaderButton make the header's elements and drawHeader
 * finds them again by command, so a layout has to run before the header can be drawn. The pane
 * flag, set while hosted, takes away the chip, More and, by default, the header's whole height.
 */
#include "ui/workspace/pane_view.h"

#include <cmath>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "ui/commands/command_table.h"
#include "ui/icons/icons.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome_text.h"

namespace klu {

float PaneView::measureHeaderHeight() const { return pane ? 0.0f : uiMetrics(touch)[14]; }

// The header height is not hashed itself: in the base it follows from touch and pane, which are. A
// derived pane whose layout depends on anything more has to fold it into layoutKey, or a change of
// it won't cause a relayout here.
uint64_t PaneView::currentLayoutHash() {
  uint64_t h = hashValue(kFnv1aOffsetBasis, width);
  h = hashValue(h, height);
  h = hashValue(h, touch);
  h = hashValue(h, pane);
  return hashValue(h, layoutKey());
}

void PaneView::paneFrame(double time) {
  // The session steps before the hash is taken, so what this step changed can already show in
  // layoutKey. The counters are read last, so wantsFrame measures from the state this frame has
  // seen.
  if (session) session->update(time);
  headerHeight = measureHeaderHeight();
  if (currentLayoutHash() != layoutHash) relayoutPane();
  if (session) {
    seenChangeCounter = session->changeCounter();
    seenConsoleCounter = session->consoleCounter();
  }
}

void PaneView::relayoutPane() {
  // The inputs this layout is made from; a layout the view base ran leaves the hash as it was.
  const uint64_t hash = currentLayoutHash();
  elements.clear();
  contentHeight = 0;
  headerHeight = measureHeaderHeight();
  layout();
  relayout = 0;
  laidOut();
  layoutHash = hash;
  scrollTo(scrollY);
  forgetGoneElements();
  refreshHover();
  followTextInputField();
  redraw = 1;
}

void PaneView::laidOut() {
  const bool scrolling = scrollsBody();
  // Elements outside the body are pinned whatever layout() set, and so are the body's own when the
  // pane does not scroll.
  for (uint32_t i = 0; i < elements.count(); ++i)
    if (!(scrolling && elements[i].group == kPaneAreaBody)) elements[i].scrolls = 0;
  if (scrolling) elements.scrollTop = bodyTop();
}

// Run state 1 asks for a frame each time; in other states it takes a moved change or console
// counter.
bool PaneView::wantsFrame() {
  if (!session) return false;
  if (session->runState() == 1) return true;
  if (session->changeCounter() != seenChangeCounter) return true;
  return session->consoleCounter() != seenConsoleCounter;
}

void PaneView::setProject(game::Session* s) {
  if (s == session) return;
  session = s;
  seenChangeCounter = seenConsoleCounter = 0;
  // Zero stands for no layout made yet, so the next paneFrame finds a differing hash and lays out
  // for the new session even at the same size.
  layoutHash = 0;
  relayout = redraw = 1;
}

void PaneView::layoutHeader(float* right) {
  headerHeight = measureHeaderHeight();
  const float* m = uiMetrics(touch);
  const float row = m[0], icon = m[2], H = headerHeight;
  // More is one row wide with 4 on both sides: at width 300 and row 24 the pane's own buttons must
  // end at 268, left of More at 272.
  if (right) *right = pane ? width : width - 4 - row - 4;
  if (pane) return;
  const float labelWidth = painter(nullptr).measureString(uiStrongFont(touch), chipLabel()).width;
  const float top = std::floor((H - row) / 2);
  // The 41 is the chip's left edge at 6 plus the spacing drawHeader uses: 8 before the icon, 6
  // before the label, 6, the arrow's 9 and 6 at the end. Change the two together.
  int chip = elements.add(-1, kRoleButton, "pane.kind", chipLabel(), 6, top, std::ceil(icon + labelWidth + 41),
                          top + row, kActionPress);
  elements[uint32_t(chip)].group = kPaneAreaHeader;
  elements[uint32_t(chip)].command = kActionKindChip;
  elements[uint32_t(chip)].flags |= 8;
  elements[uint32_t(chip)].scrolls = 0;
  int more = elements.add(-1, kRoleButton, "pane.more", chromeText("More"), width - 4 - row, top, width - 4, top + row,
                          kActionPress);
  elements[uint32_t(more)].group = kPaneAreaHeader;
  elements[uint32_t(more)].command = kActionMore;
  elements[uint32_t(more)].flags |= 8;
  elements[uint32_t(more)].scrolls = 0;
}

float PaneView::chipRight() const {
  const Element* chip = findElement(kActionKindChip, 0);
  return chip ? chip->rect.right : 0;
}

// Gives -1 when there is no header, so test the result before using it as an index. Passing 0 as
// flags means a plain press button.
int PaneView::addHeaderButton(int actionKind, const char* id, const char* label, float x0, float x1, int stateFlags,
                              int flags) {
  if (measureHeaderHeight() <= 0) return -1;
  const float row = uiMetrics(touch)[0], top = std::floor((measureHeaderHeight() - row) / 2);
  int e = elements.add(-1, kRoleButton, id, label, x0, top, x1, top + row, flags ? flags : kActionPress);
  elements[uint32_t(e)].group = kPaneAreaHeader;
  elements[uint32_t(e)].command = actionKind;
  elements[uint32_t(e)].flags |= uint32_t(stateFlags);
  elements[uint32_t(e)].scrolls = 0;
  return e;
}

void PaneView::drawHeader(CommandBuffer* list) {
  const float H = measureHeaderHeight(), icon = uiMetrics(touch)[2];
  if (H <= 0) return;
  // A hosted pane's header is the chrome's: only the bar of the pane's own controls is left.
  list->rect(0, 0, width, H, 0, theme[kSurface]);
  list->rect(0, H - 1, width, H, 0, theme[kSeparator]);
  if (pane) return;
  Painter p = painter(list);
  if (const Element* chip = findElement(kActionKindChip, 0)) {
    const ElementState s = elementState(*chip);
    const Rect& r = chip->rect;
    if (s.pressed || s.hovered) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.pressed ? kFillPressed : kFill]);
    if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    const float cy = (r.top + r.bottom) / 2;
    drawIcon(list, iconKind(), r.left + 8 + icon / 2, cy, icon, theme[kTextSecondary]);
    const FontSpec strong = uiStrongFont(touch);
    p.text(r.left + 8 + icon + 6, p.centredBaseline(strong, r.top, r.bottom), strong, 0, chipLabel(),
           theme[kTextSecondary]);
    drawIcon(list, 31, r.right - 6 - 4.5f, cy, 9, theme[kTextSecondary]);
  }
  if (const Element* more = findElement(kActionMore, 0))
    p.button(more->rect.left, more->rect.top, more->rect.right, more->rect.bottom, 4, "", 17, elementState(*more), false);
}

CommandBuffer* PaneView::headerLayer(uint64_t key, bool* changed) {
  key = hashValue(key, stateKey(kPaneAreaHeader));
  key = hashValue(key, width);
  Rect header{0, 0, width, measureHeaderHeight()};
  return layer(1, key, 0, &header, changed);
}

// A null element draws nothing, so a findElement result can be passed straight in even when the
// button was not laid out.
void PaneView::drawHeaderButton(Painter& p, const Element* e, int style, const char* label, int icon) {
  if (!e) return;
  p.button(e->rect.left, e->rect.top, e->rect.right, e->rect.bottom, style, label, uint8_t(icon), elementState(*e), true);
}

void PaneView::openHeaderMenu(const Element* e) {
  if (!e) return;
  auto label = [](const char* id) { return commandLabel(unsigned(commandIndex(id))); };
  MenuRow rows[5] = {{kMenuSplitRight, 0, 0, label("pane.split-right")},
                     {kMenuSplitBelow, 0, 0, label("pane.split-below")},
                     {kMenuChangeView, 0, 0, chromeText("Change View")},
                     {0, 0, kMenuRowSeparator, ""},
                     {kMenuClosePane, 0, 0, label("pane.close")}};
  openMenu(rows, 5, e->rect.left, e->rect.bottom);
}

// Chip and More open the same menu. False tells a derived pane that the action is not the header's
// and is left for it to handle.
bool PaneView::onAction(const Element& e, int) {
  if (e.command != kActionKindChip && e.command != kActionMore) return false;
  openHeaderMenu(&e);
  return true;
}

uint32_t PaneView::revealSource(const std::string& module, int line, int column) {
  sourceModule = module.empty() ? "main" : module;
  sourceLine = line > 0 ? line - 1 : 0;
  sourceColumn = column > 0 ? column - 1 : 0;
  sourceRequestId = ++sourceSerial;
  postSourceRequest(sourceRequestId, sourceModule, sourceLine, sourceColumn);
  return sourceRequestId;
}

}  // namespace klu
