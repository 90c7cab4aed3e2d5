// The code tray on touch: page 0 the caret trackpad and the touch keys, page
// 1 the docked find bar, page 2 the "In This File" outline; its elements,
// drawing, pointer handling and the trackpad's caret moves.
#include <algorithm>
#include <cstdio>

#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {

namespace {

// Row height shared by layoutTray, drawTray and the scroll limit in trayInput. All three must use
// the same value, or rows would be drawn away from the elements that answer for them.
constexpr float kOutlineRow = 44;
constexpr float kKeySize = 44;
constexpr float kKeyPitch = 48;

// A 60-high strip across the tray. Layout, drawing and the press test in trayInput all take it
// from here, and keyRects starts its first row 8 below its bottom edge.
Rect trackpadRect(const CodeView& v) { return Rect{12, v.trayContentTop() + 10, v.width - 12, v.trayContentTop() + 70}; }

Rect jumpButtonRect(const CodeView& v) {
  const float w = v.measureSpan(uiFont(4, v.touch), codeText("Jump to Symbol\xE2\x80\xA6")) + 28;
  return Rect{v.width - 12 - w, v.trayContentTop() + 10, v.width - 12, v.trayContentTop() + 54};
}

// True for the keys that flow into the wrapping grid, which are those left over once the keys with
// a fixed place are ruled out. The two range tests depend on the order of the key kinds, so a kind
// inserted inside either range drops out of the grid.
bool gridKey(int32_t kind) { return kind != kKeyTrackpad && kind != kKeyCut && kind != kKeyCopy && kind != kKeyPaste &&
                                    !(kind >= kKeyUndo && kind <= kKeyRedo) && !(kind >= kKeyWordBack && kind <= kKeySelect); }

float wideKeyWidth(const CodeView& v, const TouchKey& k) {
  return std::max(72.0f, v.measureSpan(uiFont(4, v.touch), k.label) + 28);
}

// Each key's rectangle on page 0, empty for keys without an element.
std::vector<Rect> keyRects(const CodeView& v) {
  // The result has one entry per touch key, in touchKeys order, so layoutTray and drawTray can use
  // the same index for key and rectangle. The rows are placed in turn: caret keys, undo and redo,
  // the grid, then cut, copy and paste.
  uint32_t count = 0;
  const TouchKey* keys = touchKeys(&count);
  std::vector<Rect> rects(count);
  const float y0 = v.trayContentTop() + 78;
  float x = 12, navRight = 12;
  for (uint32_t i = 0; i < count; ++i) {
    if (keys[i].kind < kKeyWordBack || keys[i].kind > kKeySelect) continue;
    const float w = keys[i].kind == kKeySelect ? wideKeyWidth(v, keys[i]) : kKeySize;
    rects[i] = Rect{x, y0, x + w, y0 + kKeySize};
    navRight = x + w;
    // Keys sit 4 apart. The line-end key is followed by 12 instead, which sets off what comes
    // after it.
    x += w + 4 + (keys[i].kind == kKeyLineEnd ? 8 : 0);
  }
  float right = v.width - 12;
  // Walks the table backwards because the keys are packed from the right edge, so the later of
  // undo and redo ends up rightmost. At width 400 the first takes 344 to 388 and the next 296 to
  // 340.
  for (uint32_t i = count; i-- > 0;) {
    if (keys[i].kind != kKeyUndo && keys[i].kind != kKeyRedo) continue;
    // Stops before a key would come within 12 of the caret keys. The keys not reached keep an
    // empty rectangle, and so get neither an element nor a drawing.
    if (right - kKeySize < navRight + 12) break;
    rects[i] = Rect{right - kKeySize, y0, right, y0 + kKeySize};
    right -= 48;
  }
  // The 20 is the two margins of 12 less the gap of 4 that the last column doesn't need. At width
  // 390 this gives 370 / 48, so 7 columns, the last ending at 344. The minimum of 1 keeps the
  // division and remainder below from dividing by zero.
  const int columns = std::max(1, int((v.width - 20) / kKeyPitch));
  int placed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!gridKey(keys[i].kind)) continue;
    const float kx = 12 + kKeyPitch * float(placed % columns), ky = y0 + 52 + kKeyPitch * float(placed / columns);
    ++placed;
    // A key that would pass the bottom keeps an empty rectangle but has already been counted in
    // placed, so the row count below is that of the full grid.
    if (ky + kKeySize <= v.height - 4) rects[i] = Rect{kx, ky, kx + kKeySize, ky + kKeySize};
  }
  // Rounds up: 9 keys in 7 columns make 2 rows. As the edit row lies below the full grid, it is
  // left out too whenever a grid row doesn't fit.
  const int rows = (placed + columns - 1) / columns;
  const float editY = y0 + 52 + float(rows) * kKeyPitch + 4;
  if (editY + kKeySize <= v.height - 4) {
    float ex = 12;
    for (uint32_t i = 0; i < count; ++i) {
      if (keys[i].kind != kKeyCut && keys[i].kind != kKeyCopy && keys[i].kind != kKeyPaste) continue;
      const float w = wideKeyWidth(v, keys[i]);
      rects[i] = Rect{ex, editY, ex + w, editY + kKeySize};
      ex += w + 4;
    }
  }
  return rects;
}

}  // namespace

bool CodeView::trayShown() const { return insets.hasTray && trayContentTop() < height; }

void CodeView::layoutTray() {
  // Adds one tray element. Command and tag together identify it: drawTray looks up its state by
  // them, and the long press in trayInput reads the key index back from the tag.
  auto add = [&](int kind, const char* id, const char* label, Rect r, int command, int tag, int actions) {
    int e = elements.add(-1, kind, id, label, r.left, r.top, r.right, r.bottom, actions);
    elements[e].command = command;
    elements[e].tag = tag;
    elements[e].group = kGroupTray;
    elements[e].scrolls = 0;
    return e;
  };
  const int page = insets.selectedSection;
  if (page == 2) {
    add(kRoleButton, "code.tray.jump", codeText("Jump to Symbol\xE2\x80\xA6"), jumpButtonRect(*this), 21, 0, kActionPress);
    // Kept as members because drawTray places the rows by outlineTop and trayInput limits
    // scrolling by outlineHeight. Both therefore work with the values of the last layout.
    outlineTop = trayContentTop() + 60;
    outlineHeight = std::max(0.0f, height - outlineTop);
    const auto& entries = definitionTable.definitions();
    // Clamped again on each layout, since an edit can remove definitions or the tray can change
    // height while the scroll stays put. Ten rows are 440 high, so with 300 visible the scroll
    // ends at 140.
    outlineScroll = std::clamp(outlineScroll, 0.0f, std::max(0.0f, float(entries.size()) * kOutlineRow - outlineHeight));
    for (size_t i = 0; i < entries.size(); ++i) {
      const float y = outlineTop + kOutlineRow * float(i) - outlineScroll;
      // Rows that stick out by more than 1 at either end get no element. drawTray makes the same
      // test, so a row is drawn exactly when it can be pressed.
      if (y < outlineTop - 1 || y + kOutlineRow > height + 1) continue;
      char id[48], value[48];
      std::snprintf(id, sizeof id, "code.tray.symbol.%zu", i);
      // Definition lines count from zero and are shown from one.
      const L10nArg arg{"line", true, "", entries[i].line + 1};
      l10n_format(value, sizeof value, codeText("line {line}"), &arg, 1);
      int e = add(13, id, entries[i].name.c_str(), Rect{8, y, width - 8, y + kOutlineRow}, 20, int(i), kActionPress);
      elements.setText(e, value);
    }
    return;
  }
  // Page 1 gets no elements from this method.
  if (page != 0) return;
  int pad = add(kRoleSlider, "code.tray.caret", codeText("Caret"), trackpadRect(*this), 19, 0, 96);
  elements.setText(pad, caretStatusText(true).c_str());
  uint32_t count = 0;
  const TouchKey* keys = touchKeys(&count);
  const std::vector<Rect> rects = keyRects(*this);
  for (uint32_t i = 0; i < count; ++i) {
    if (rects[i].width() <= 0) continue;
    char id[24];
    std::snprintf(id, sizeof id, "code.key.%u", i);
    const bool select = keys[i].kind == kKeySelect;
    int e = add(select ? 8 : kRoleButton, id, keys[i].name, rects[i], 18, int(i),
                select ? kActionPress | kActionToggle : kActionPress);
    // The checked flag is taken at layout time, so a change of select mode needs a relayout to
    // reach the element; pressTouchKey asks for one.
    if (select) elements[e].flags |= kElementToggle | (selectModeOn() ? uint32_t(kElementChecked) : 0u);
    // Undo and redo are off while their stack is empty, cut and copy while nothing is selected.
    // The remaining keys are never disabled here.
    const bool off = (keys[i].kind == kKeyUndo && buffer.history.undoStack.empty()) ||
                     (keys[i].kind == kKeyRedo && buffer.history.redoStack.empty()) ||
                     ((keys[i].kind == kKeyCut || keys[i].kind == kKeyCopy) && !buffer.hasSelection());
    if (off) elements[e].flags |= kElementDisabled;
  }
}

void CodeView::drawTray(CommandBuffer* list) {
  Painter paint(list, this->theme, measure, touch);
  list->rect(0, trayContentTop(), width, height, 0, this->theme[kGround]);
  const int page = insets.selectedSection;
  // Finds the state of an element made by layoutTray. The group is compared as well, so an element
  // elsewhere in the view with the same command and tag can't match. With no match the default
  // state is used.
  auto stateOf = [&](int command, int tag) {
    for (const Element& e : elements)
      if (e.group == kGroupTray && e.command == command && e.tag == tag) return elementState(e);
    return ElementState{};
  };
  if (page == 0) {
    const Rect r = trackpadRect(*this);
    const ElementState s = stateOf(19, 0);
    list->rect(r.left, r.top, r.right, r.bottom, 12,
               this->theme[trackpadDragging ? kFillPressed : s.hovered ? kFillHover : kFill]);
    list->rectMarked(r.left, r.top, r.right, r.bottom, 12, this->theme[trackpadDragging ? kAccentOutline : kHairline]);
    const float mid = (r.top + r.bottom) / 2;
    paint.text(r.left + 14, paint.centredBaseline(uiStrongFont(touch), r.top, mid), uiStrongFont(touch), 0,
               codeText("Caret"), this->theme[kText]);
    paint.text(r.left + 14, paint.centredBaseline(uiFont(5, touch), mid, r.bottom), uiFont(5, touch), 0,
               codeText("Drag here to move it, like a trackpad"), this->theme[kTextSecondary]);
    paint.text(r.right - 14, paint.centredBaseline(uiFont(7, touch), r.top, r.bottom), uiFont(7, touch), kDrawAlignRight,
               caretStatusText(false).c_str(), this->theme[kTextSecondary]);
    if (s.focused) paint.focusRing(r.left, r.top, r.right, r.bottom, 12);
    uint32_t count = 0;
    const TouchKey* keys = touchKeys(&count);
    const std::vector<Rect> rects = keyRects(*this);
    for (uint32_t i = 0; i < count; ++i) {
      const Rect& k = rects[i];
      if (k.width() <= 0) continue;
      ElementState st = stateOf(18, int(i));
      // Select mode is read directly here, so the key looks selected even if the element's flag is
      // from an earlier layout.
      if (keys[i].kind == kKeySelect && selectModeOn()) st.selected = 1;
      paint.button(k.left, k.top, k.right, k.bottom, 1, keys[i].label, 0, st, false);
      // A 4 by 4 mark in the top right corner tells that a long press offers alternates. The
      // condition matches the one in trayInput, where a single alternate opens no menu.
      if (keys[i].alternateCount >= 2) list->rect(k.right - 9, k.top + 5, k.right - 5, k.top + 9, 2, this->theme[kTextTertiary]);
    }
    return;
  }
  if (page != 2) return;
  const float bandTop = trayContentTop() + 10;
  paint.text(12, paint.centredBaseline(uiStrongFont(touch), bandTop, bandTop + 44), uiStrongFont(touch), 0,
             codeText("In This File"), this->theme[kTextSecondary]);
  const Rect jump = jumpButtonRect(*this);
  paint.button(jump.left, jump.top, jump.right, jump.bottom, 1, codeText("Jump to Symbol\xE2\x80\xA6"), 0, stateOf(21, 0),
               false);
  const auto& entries = definitionTable.definitions();
  if (entries.empty()) {
    paint.text(12, paint.centredBaseline(uiFont(4, touch), outlineTop, outlineTop + 44), uiFont(4, touch), 0,
               codeText("No functions or names in this file yet."), this->theme[kTextTertiary]);
    return;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const float y = outlineTop + kOutlineRow * float(i) - outlineScroll;
    if (y < outlineTop - 1 || y + kOutlineRow > height + 1) continue;
    const ElementState s = stateOf(20, int(i));
    if (s.pressed || s.hovered) list->rect(8, y, width - 8, y + kOutlineRow, 8, this->theme[s.pressed ? kFillPressed : kFillHover]);
    const float base = paint.centredBaseline(uiFont(7, touch), y, y + kOutlineRow);
    paint.text(16, base, uiFont(7, touch), 0, entries[i].name.c_str(), this->theme[kText]);
    char value[48];
    const L10nArg arg{"line", true, "", entries[i].line + 1};
    l10n_format(value, sizeof value, codeText("line {line}"), &arg, 1);
    paint.text(width - 16, base, uiFont(5, touch), kDrawAlignRight, value, this->theme[kTextSecondary]);
    list->rect(8, y + kOutlineRow - 1, width - 8, y + kOutlineRow, 0, this->theme[kSeparator]);
    if (s.focused) paint.focusRing(8, y, width - 8, y + kOutlineRow, 8);
  }
}

// Returns whether the tray used the event. Presses, scrolls and long presses must fall inside it,
// while drags and releases count only if they belong to a trackpad drag, wherever the pointer has
// gone since.
bool CodeView::trayInput(const KLUEvent& e) {
  if (!trayShown()) return false;
  const bool inside = e.y >= trayContentTop();
  switch (e.type) {
    case kEventPointerDown: {
      if (!inside) return false;
      const Rect pad = trackpadRect(*this);
      // The trackpad is tested before the elements, so a press on it starts a drag and is not
      // passed on to the view's general input.
      if (insets.selectedSection == 0 && e.x >= pad.left && e.x <= pad.right && e.y >= pad.top && e.y <= pad.bottom) {
        trackpadDragging = true;
        trackpadLastX = e.x;
        trackpadLastY = e.y;
        trackpad(0, 0, 0, e.time);
        return true;
      }
      // A press between the keys is reported as used although it does nothing, so it isn't offered
      // on as a press on something else.
      if (elements.hitTest(e.x, e.y, 0, e.pointerKind == kPointerTouch ? 6 : 0) < 0) return true;
      return View::onInput(&e);
    }
    case kEventPointerDrag:
      if (!trackpadDragging) return false;
      // The trackpad takes movement since the previous event, not since the press. Going from x
      // 100 to 108 passes 8, and the last position must then be moved on or the same distance
      // would count twice.
      trackpad(1, e.x - trackpadLastX, e.y - trackpadLastY, e.time);
      trackpadLastX = e.x;
      trackpadLastY = e.y;
      // The slider's status text and the keys' disabled flags are set in layoutTray, so they
      // follow the caret only through a new layout.
      relayout = 1;
      return true;
    case kEventPointerUp:
    case kEventPointerCancel:
      if (!trackpadDragging) return false;
      trackpadDragging = false;
      trackpad(2, 0, 0, e.time);
      redraw = 1;
      return true;
    case kEventScroll: {
      if (!inside) return false;
      if (insets.selectedSection == 2) {
        // The same limit as in layoutTray. Nothing is laid out or redrawn when the list is already
        // at its end, but the scroll still counts as used, as it does on the other pages.
        const float limit = std::max(0.0f, float(definitionTable.definitions().size()) * kOutlineRow - outlineHeight);
        const float next = std::clamp(outlineScroll - e.dy, 0.0f, limit);
        if (next != outlineScroll) {
          outlineScroll = next;
          relayout = redraw = 1;
        }
      }
      return true;
    }
    case kEventLongPress: {
      if (!inside) return false;
      const int hit = elements.hitTest(e.x, e.y, 0, 6);
      uint32_t count = 0;
      const TouchKey* keys = touchKeys(&count);
      if (hit >= 0 && elements[uint32_t(hit)].command == 18) {
        const uint32_t index = uint32_t(elements[uint32_t(hit)].tag);
        if (index < count && keys[index].alternateCount > 1) {
          MenuRow rows[16];
          // The menu's array holds 16 rows, so further alternates are not offered. Rows are
          // numbered from 1, in the order of the alternates.
          const uint32_t n = std::min<uint32_t>(keys[index].alternateCount, 16);
          for (uint32_t i = 0; i < n; ++i) rows[i] = MenuRow{int32_t(i + 1), 0, kMenuRowEnabled, keys[index].alternates[i].label};
          const Rect r = elements[uint32_t(hit)].rect;
          openMenu(rows, n, r.left, r.bottom);
          // Stored as the index plus one, so the first key gives 1 and can't be mistaken for zero.
          pendingKeyMenu = index + 1;
          hoverId = pressedId = 0;
        }
      }
      return true;
    }
    default:
      return false;
  }
}

// Phase 0 begins a gesture, 1 moves it and any other value ends it. Returns true only when a
// movement came to at least one caret step.
bool CodeView::trackpad(int phase, float dx, float dy, double time) {
  if (phase == 0) {
    trackpadGesture = TrackpadGesture{};
    trackpadGesture.active = 1;
    trackpadGesture.lastTime = time;
    return false;
  }
  if (phase != 1) {
    trackpadGesture = TrackpadGesture{};
    return false;
  }
  const TrackpadSteps s = trackpadGesture.step(dx, dy, time);
  // Without a whole step nothing is touched, so a slight movement leaves marked text and the
  // completion list as they are.
  if (!s.characters && !s.words && !s.lines) return false;
  refreshMetrics();
  // Marked text is settled before the caret leaves it.
  if (buffer.composing) buffer.unmarkText();
  const bool extend = selectModeOn();
  // The sign picks the direction and the size the number of moves: -3 calls the backward method
  // three times. At most 400 are made, which bounds the work one event can cause.
  auto repeat = [&](int32_t n, void (TextBuffer::*back)(bool), void (TextBuffer::*forward)(bool)) {
    const int32_t times = std::min(std::abs(n), 400);
    for (int32_t i = 0; i < times; ++i) (buffer.*(n < 0 ? back : forward))(extend);
  };
  repeat(s.characters, &TextBuffer::moveLeft, &TextBuffer::moveRight);
  repeat(s.words, &TextBuffer::moveWordLeft, &TextBuffer::moveWordRight);
  if (s.lines < 0) buffer.moveUp(extend, std::min(-s.lines, 400));
  if (s.lines > 0) buffer.moveDown(extend, std::min(s.lines, 400));
  // Runs once for the whole batch, so scrolling, pickers and the parameter card are brought in
  // step with the final position only.
  afterCaretMove();
  return true;
}

void CodeView::drawFindBar(CommandBuffer* list) {
  Painter paint(list, this->theme, measure, touch);
  const float top = findBarDockedY(), bottom = top + findBarHeight();
  list->rect(0, top, width, bottom, 0, this->theme[kSurface]);
  list->rect(0, bottom - 1, width, bottom, 0, this->theme[kSeparator]);
  // Draws from the find group's existing elements, so the bar must have been laid out first.
  // Elements with command 0 have no drawing here.
  for (const Element& e : elements) {
    if (e.group != kGroupFind || e.command == 0) continue;
    ElementState s = elementState(e);
    if (e.flags & kElementChecked) s.selected = 1;
    const Rect& r = e.rect;
    if (e.kind == kRoleTextField) {
      const std::string& value = e.command == 1 ? find.query : find.replacement;
      paint.textField(r.left, r.top, r.right, value.c_str(), elements.text(e.label), nullptr, s);
      continue;
    }
    const char* label = elements.text(e.label);
    // Indexed by command. Only 3 to 7 are read from it, so the three empty entries merely keep the
    // indices aligned.
    static const char* const kShort[] = {"", "", "", "Aa", "W", "\xE2\x86\x91", "\xE2\x86\x93", "\xC3\x97"};
    if (e.command >= 3 && e.command <= 7) label = kShort[e.command];
    paint.button(r.left, r.top, r.right, r.bottom, 1, label, 0, s, true);
  }
  char counter[48];
  // The current match counts from zero: index 2 among 9 matches reads as 3 of 9. The text for no
  // results uses neither argument.
  const L10nArg args[] = {{"current", true, "", find.current + 1}, {"count", true, "", int64_t(find.matches.size())}};
  l10n_format(counter, sizeof counter, codeText(find.matches.empty() ? "No results" : "{current} of {count}"), args, 2);
  for (const Element& e : elements)
    if (e.group == kGroupFind && e.command == 1) {
      // The counter is placed from the query field: under it in a narrow bar, otherwise 8 to its
      // right.
      const float x = findBarIsNarrow() ? 8 : e.rect.right + 8;
      const float y = findBarIsNarrow() ? e.rect.bottom + 4 : e.rect.top;
      const float h = e.rect.height();
      paint.text(x, paint.centredBaseline(uiFont(5, touch), y, y + h), uiFont(5, touch), 0, counter, this->theme[kTextSecondary]);
    }
}

}  // namespace klu::code
