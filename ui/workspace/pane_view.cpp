#include "ui/workspace/pane_view.h"

#include <cmath>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "ui/commands/command_table.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome_text.h"

namespace klu {

float PaneView::measureHeaderHeight() { return pane ? 0.0f : uiMetrics(touch)[14]; }

uint64_t PaneView::currentLayoutHash() {
  uint64_t h = hashValue(kFnv1aOffsetBasis, width);
  h = hashValue(h, height);
  h = hashValue(h, touch);
  return hashValue(h, layoutKey());
}

void PaneView::frame(double time) {
  if (session) session->update(time);
  headerHeight = measureHeaderHeight();
  if (currentLayoutHash() != layoutHash) relayoutPane();
  if (session) {
    seenChangeCounter = session->changeCounter();
    seenConsoleCounter = session->consoleCounter();
  }
}

void PaneView::relayoutPane() {
  elements.clear();
  contentHeight = 0;
  layout();
  bool scrolling = scrollsBody();
  for (uint32_t i = 0; i < elements.count(); ++i)
    if (!(scrolling && elements[i].group == kPaneAreaBody)) elements[i].scrolls = 0;
  if (scrolling) elements.scrollTop = bodyTop();
  layoutHash = currentLayoutHash();
  if (hoverId && elements.indexOf(hoverId) < 0) hoverId = 0;
  if (pressedId && elements.indexOf(pressedId) < 0) pressedId = 0;
  if (focusId && elements.indexOf(focusId) < 0) focusId = 0;
  refreshHover();
  followTextInputField();
  redraw = 1;
}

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
  layoutHash = 0;
  relayout = redraw = 1;
}

void PaneView::layoutHeader(float* right) {
  const float* m = uiMetrics(touch);
  float row = m[0], icon = m[2], H = headerHeight;
  if (right) *right = width - 4 - row - 4;
  if (pane) return;
  float labelWidth = std::ceil(measureString(measure, uiStrongFont(touch), chipLabel()).width);
  float top = (H - row) / 2;
  int chip = elements.add(-1, kRoleButton, "pane.kind", chipLabel(), 6, top, icon + labelWidth + 41, top + row, kActionPress);
  elements[uint32_t(chip)].group = kPaneAreaHeader;
  elements[uint32_t(chip)].command = 1;
  elements[uint32_t(chip)].flags |= 8;
  int more = elements.add(-1, kRoleButton, "pane.more", chromeText("More"), width - 4 - row, top, width - 4, top + row,
                          kActionPress);
  elements[uint32_t(more)].group = kPaneAreaHeader;
  elements[uint32_t(more)].command = 2;
  elements[uint32_t(more)].flags |= 8;
}

int PaneView::addHeaderButton(int actionKind, const char* id, const char* label, float x0, float x1, int stateFlags,
                              int flags) {
  if (pane) return -1;
  float row = uiMetrics(touch)[0], top = (headerHeight - row) / 2;
  int e = elements.add(-1, kRoleButton, id, label, x0, top, x1, top + row, flags ? flags : kActionPress);
  elements[uint32_t(e)].group = kPaneAreaHeader;
  elements[uint32_t(e)].command = actionKind;
  elements[uint32_t(e)].flags |= uint32_t(stateFlags);
  return e;
}

void PaneView::drawHeader(CommandBuffer* list) {
  if (pane) return;
  Painter p(list, theme, measure, touch);
  float H = headerHeight, icon = uiMetrics(touch)[2];
  list->rect(0, 0, width, H, 0, theme[kSurface]);
  list->rect(0, H - 1, width, H, 0, theme[kSeparator]);
  const Element* chip = findElement(1, 0);
  if (chip) {
    ElementState s = elementState(*chip);
    const Rect& r = chip->rect;
    if (s.pressed)
      list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFillPressed]);
    else if (s.hovered)
      list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFill]);
    if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    float cy = (r.top + r.bottom) / 2;
    drawSymbol(list, iconKind(), r.left + 8 + icon / 2, cy, icon, theme[kText]);
    FontSpec f = uiStrongFont(touch);
    p.text(r.left + 8 + icon + 6, p.centredBaseline(f, r.top, r.bottom), f, 0, chipLabel(), theme[kText]);
    drawSymbol(list, 31, r.right - 10.5f, cy, 9, theme[kTextSecondary]);
  }
  if (const Element* more = findElement(2, 0))
    p.button(more->rect.left, more->rect.top, more->rect.right, more->rect.bottom, 4, "", 17, elementState(*more), false);
}

void PaneView::drawHeaderButton(Painter& p, const Element* e, int style, const char* label, int icon) {
  if (!e) return;
  p.button(e->rect.left, e->rect.top, e->rect.right, e->rect.bottom, style, label, uint8_t(icon), elementState(*e), false);
}

void PaneView::openHeaderMenu(const Element* e) {
  if (!e) return;
  auto label = [](const char* id) { return commandLabel(unsigned(commandIndex(id))); };
  MenuRow rows[5] = {{100, 0, 0, label("pane.split-right")},
                     {101, 0, 0, label("pane.split-below")},
                     {102, 0, 0, chromeText("Change View")},
                     {0, 0, kMenuRowSeparator, ""},
                     {103, 0, 0, label("pane.close")}};
  openMenu(rows, 5, e->rect.left, e->rect.bottom);
}

bool PaneView::onAction(const Element& e, int) {
  if (e.command != 1 && e.command != 2) return false;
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
