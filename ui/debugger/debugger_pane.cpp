/*
 * Advances a pane's session, rebuilds its elements when a hashed key moves, and lays out and draws
 * the header that the debugger panes share. Control runs from wantsFrame to paneFrame, which
 * updates the session, compares keys and calls layoutNow; drawing then finds the header elements
 * again by their command instead of keeping pointers. Menu and go-to-line choices are not carried
 * out here but left in paneCommand and goToLine. The free functions at the top format numbers and
 * localised text.
 */
#include "ui/debugger/debugger_pane.h"

#include <cmath>
#include <cstdio>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/icons.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

std::string groupDigits(uint64_t n) {
  std::string digits = std::to_string(n), out;
  size_t lead = digits.size() % 3;
  for (size_t i = 0; i < digits.size(); ++i) {
    // With 1234567 the lead is 1, so separators go before indexes 1 and 4, giving 1, 234, 567.
    // With 123456 the lead is 0, and the test on i prevents a leading separator. The i >= lead
    // test keeps the unsigned subtraction from wrapping, which would split 12345 after its first
    // digit.
    if (i >= lead && i && (i - lead) % 3 == 0) out += "\xE2\x80\x89";
    out += digits[i];
  }
  return out;
}

const char* paneText(const char* english) { return l10n_lookup(fnv1a64(english), english); }

const char* paneTextPlural(const char* one, const char* other, uint64_t count) {
  return l10n_lookup_plural(fnv1a64(one), one, other, count);
}

// The argument only borrows the value's characters for the call, and the 512-byte buffer bounds
// the filled text, terminator included.
std::string fillText(const char* templateText, const char* name, const std::string& value) {
  L10nArg arg{name, false, value.c_str(), 0};
  char buffer[512];
  l10n_format(buffer, sizeof buffer, templateText, &arg, 1);
  return buffer;
}

std::string fillText(const char* templateText, const char* name1, const std::string& value1, const char* name2,
                     const std::string& value2) {
  L10nArg args[2] = {{name1, false, value1.c_str(), 0}, {name2, false, value2.c_str(), 0}};
  char buffer[512];
  l10n_format(buffer, sizeof buffer, templateText, args, 2);
  return buffer;
}

std::string asciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// A byte of the form 10xxxxxx continues a UTF-8 character, so the cut steps back past such bytes.
// For "aéb" and limit 2, byte 2 is the second half of é, so the cut moves to 1 and the result is
// "a…". The ellipsis adds three bytes beyond the limit.
std::string cutToBytes(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t cut = limit;
  while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "\xE2\x80\xA6";
}

uint32_t shownFrameOf(const game::Session& s) {
  return s.shownFrame() == game::kLiveFrame ? s.currentFrame() : s.shownFrame();
}

// Selecting the current frame by its number counts as present, just like the live setting.
bool pastFrameShown(const game::Session& s) {
  return s.shownFrame() != game::kLiveFrame && s.shownFrame() != s.currentFrame();
}

// Zeroing the counters and the key discards what was remembered of the previous session, and the
// flags ask for a fresh layout and drawing even if the new key happens to match.
void DebuggerPane::setProject(game::Session* session) {
  session_ = session;
  seenChanges_ = seenConsole_ = 0;
  laidKey_ = 0;
  relayout = redraw = 1;
}

// Frames are wanted continuously while the run state is 1; otherwise only until paneFrame has
// caught up with both counters.
bool DebuggerPane::wantsFrame() {
  if (!session_) return false;
  return session_->runState() == 1 || session_->changeCounter() != seenChanges_ ||
         session_->consoleCounter() != seenConsole_;
}

float DebuggerPane::measureHeaderHeight() const { return headerHidden ? 0 : uiMetrics(touch)[14]; }

void DebuggerPane::layoutNow() {
  elements.clear();
  contentHeight = 0;
  layout();
  relayout = 0;
  // This follows layout() because the content height may have changed under the old scroll
  // position.
  scrollTo(scrollY);
  followTextInputField();
}

void DebuggerPane::paneFrame(double time) {
  // The update comes before the key is computed, so the layout sees the session's new state. A
  // moved counter alone does not cause a layout: whatever a pane's layout reads must be reflected
  // in its layoutKey().
  if (session_) session_->update(time);
  uint64_t key = layoutKey();
  key = hashValue(key, width);
  key = hashValue(key, height);
  key = hashValue(key, touch);
  key = hashValue(key, headerHidden);
  if (key != laidKey_) {
    laidKey_ = key;
    layoutNow();
    redraw = 1;
  }
  if (session_) {
    seenChanges_ = session_->changeCounter();
    seenConsole_ = session_->consoleCounter();
  }
}

void DebuggerPane::layoutHeader(float* rightLimit) {
  *rightLimit = width;
  if (headerHidden) return;
  float h = headerHeight(), r = uiMetrics(touch)[0], icon = uiMetrics(touch)[2];
  float top = std::floor((h - r) / 2);
  Painter p = painter(nullptr);
  // This is the chip's right edge, not its width: the left edge at 6, padding 8, icon, gap 6,
  // label, gap 6, arrow 9, padding 6. With a 16-wide icon and a 50-wide label it is 107.
  // drawHeader repeats these offsets, so change both together.
  float chip = 6 + 8 + icon + 6 + p.measureString(uiStrongFont(touch), chipLabel()).width + 6 + 9 + 6;
  int e = elements.add(-1, kRoleButton, "pane.kind", chipLabel(), 6, top, std::ceil(chip), top + r, kActionPress);
  elements[e].group = 1;
  elements[e].command = kActionKindChip;
  elements[e].scrolls = 0;
  e = elements.add(-1, kRoleButton, "pane.more", paneText("More"), width - 4 - r, top, width - 4, top + r,
                   kActionPress);
  elements[e].group = 1;
  elements[e].command = kActionMore;
  elements[e].scrolls = 0;
  *rightLimit = width - 4 - r - 4;
}

float DebuggerPane::chipRight() const {
  const Element* chip = findElement(kActionKindChip, 0);
  return chip ? chip->rect.right : 0;
}

int DebuggerPane::addHeaderButton(int action, const char* id, const char* label, float x0, float x1, uint32_t flags,
                                  int actions) {
  // The test is on the height, not headerHidden, so a pane that keeps a bar while hidden still
  // gets its buttons. Callers must check for -1 before using the index.
  if (headerHeight() <= 0) return -1;
  float h = headerHeight(), r = uiMetrics(touch)[0];
  float top = std::floor((h - r) / 2);
  int e = elements.add(-1, kRoleButton, id, label, x0, top, x1, top + r, actions);
  elements[e].group = 1;
  elements[e].command = action;
  elements[e].flags = flags;
  elements[e].scrolls = 0;
  return e;
}

void DebuggerPane::drawHeader(CommandBuffer* list) {
  float h = headerHeight(), icon = uiMetrics(touch)[2];
  if (h <= 0) return;
  // A hidden header leaves only the bar of the pane's own controls.
  list->rect(0, 0, width, h, 0, theme[kSurface]);
  list->rect(0, h - 1, width, h, 0, theme[kSeparator]);
  if (headerHidden) return;
  Painter p = painter(list);
  if (const Element* chip = findElement(kActionKindChip, 0)) {
    ElementState s = elementState(*chip);
    const Rect& r = chip->rect;
    if (s.pressed || s.hovered) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.pressed ? kFillPressed : kFill]);
    if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    float cy = (r.top + r.bottom) / 2;
    drawIcon(list, iconKind(), r.left + 8 + icon / 2, cy, icon, theme[kTextSecondary]);
    FontSpec strong = uiStrongFont(touch);
    p.text(r.left + 8 + icon + 6, p.centredBaseline(strong, r.top, r.bottom), strong, 0, chipLabel(),
           theme[kTextSecondary]);
    // The arrow is placed by its centre: half of its 9 units in from the padding of 6.
    drawIcon(list, 31, r.right - 6 - 4.5f, cy, 9, theme[kTextSecondary]);
  }
  if (const Element* more = findElement(kActionMore, 0)) {
    const Rect& r = more->rect;
    p.button(r.left, r.top, r.right, r.bottom, 4, "", 17, elementState(*more), false);
  }
}

// A pane whose header shows more than the element states must mix that into the key it passes.
CommandBuffer* DebuggerPane::headerLayer(uint64_t key, bool* changed) {
  key = hashValue(key, stateKey(1));
  key = hashValue(key, width);
  Rect header{0, 0, width, headerHeight()};
  return layer(1, key, 0, &header, changed);
}

void DebuggerPane::drawHeaderButton(Painter& p, const Element& e, int style, uint8_t icon) {
  const Rect& r = e.rect;
  p.button(r.left, r.top, r.right, r.bottom, style, style == 4 ? "" : elements.text(e.label), icon, elementState(e),
           true);
}

void DebuggerPane::openPaneMenu(const Element& e) {
  MenuRow rows[] = {{kMenuSplitRight, 0, kMenuRowEnabled, paneText("Split Right")},
                    {kMenuSplitBelow, 0, kMenuRowEnabled, paneText("Split Below")},
                    {kMenuChangeView, 0, kMenuRowEnabled, paneText("Change View")},
                    {0, 0, kMenuRowSeparator, ""},
                    {kMenuClosePane, 0, kMenuRowEnabled, paneText("Close Pane")}};
  openMenu(rows, 5, e.rect.left, e.rect.bottom);
}

void DebuggerPane::requestGoToLine(const std::string& module, int line, int column) {
  goToLine.module = module.empty() ? "main" : module;
  goToLine.line = line;
  goToLine.column = column;
  // The serial lets a repeated request for the same line be told from the old one.
  ++goToLine.serial;
}

bool DebuggerPane::onAction(const Element& e, int) {
  if (e.command == kActionMore) {
    openPaneMenu(e);
    return true;
  }
  // The chip's press is reported as handled without further work; other actions return false, so
  // an overriding pane can tell them apart.
  return e.command == kActionKindChip;
}

void DebuggerPane::onMenuCommand(int row) {
  // The range test relies on the four row numbers being consecutive, and leaves a pane's own rows
  // untouched.
  if (row >= kMenuSplitRight && row <= kMenuClosePane) paneCommand = row;
}

}  // namespace klu
