// The window's input: pointers, fingers, the wheel and keys made into the
// UI core's events and routed to the edit box, a sheet, the project's
// workspace or the window's own view; the long press, double clicks, the
// two-finger gesture, touch mode and the caption buttons of the own caption.
#include <algorithm>
#include <cmath>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/base/shell_clock.h"
#include "support/text/utf8.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/home/klu_home_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// The desktop's double click: within half a second and 4 pixels of the last press.
constexpr double kDoubleClickSeconds = 0.5;
constexpr float kDoubleClickPixels = 4;
// A long press is disarmed when the finger moves further than this (points).
constexpr float kLongPressSlop = 8;
constexpr float kWheelLines = 3;
constexpr float kPointsPerLine = 12;

bool isLetterKey(unsigned vk) { return vk >= 'A' && vk <= 'Z'; }

// Decodes the code points of UTF-8 text (ill-formed bytes become U+FFFD).
std::vector<int32_t> codePoints(const std::string& s) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    int32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((d >> 6) != 2) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? size_t(len) : 1;
  }
  return out;
}

}  // namespace

unsigned AppWindow::currentModifiers(unsigned reported) const {
  return modifierOverride_ ? overrideModifiers_ : reported;
}

KLUEvent AppWindow::pointerEvent(int type, float x, float y, int kind, int id) const {
  KLUEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.pointerKind = corePointerKind(kind);
  e.pointerId = id;
  e.modifiers = currentModifiers();
  return e;
}

bool AppWindow::dispatchEvent(KLUEvent e) {
  // The views compare event times with frame times: both are the window's clock.
  e.time = windowSeconds();
  ++eventsSent;
  if (e.type >= 0 && e.type < 16) ++eventsByKind[e.type];
  if (e.type == klu::kEventScroll && e.scrollPhase >= 0 && e.scrollPhase < 6) ++scrollsByPhase[e.scrollPhase];
  if (overSheet_) return dialogEvent(e);
  bool handled = false;
  if (consentView_) {
    // The app waits for the person's answer: the sheet takes every input while it shows.
    lastEvent = e;
    ++eventsDispatched;
    handled = consentEvent(e);
  } else if (homeShowing()) {
    // The content lies under the window's own caption.
    if (ownCaption_) e.y -= titleBar_.height;
    lastEvent = e;
    ++eventsDispatched;
    KLUView* target = accountSheet_ ? accountSheet_ : view_;
    handled = target && klu_view_event(target, &e) != 0;
    // The home library acts on what its view made of the event.
    if (home_) SdlWindow::postMessage(kMessageDeferredWork, 0);
  } else if (exportEvent(e)) {
    lastEvent = e;
    ++eventsDispatched;
    handled = true;
  } else if (publishSheet_ || accountSheet_) {
    lastEvent = e;
    ++eventsDispatched;
    handled = accountSheetEvent(e);
  } else if (projectSheetView_) {
    lastEvent = e;
    ++eventsDispatched;
    handled = projectSheetEvent(e);
  } else if (newAssetView_) {
    lastEvent = e;
    ++eventsDispatched;
    handled = newAssetEvent(e);
  } else if (saveSheetShowing()) {
    project_->flushEditors();
    lastEvent = e;
    ++eventsDispatched;
    handled = klu_view_event(home_->sheetView, &e) != 0;
    SdlWindow::postMessage(kMessageDeferredWork, 0);
  } else {
    project_->flushEditors();
    lastEvent = e;
    ++eventsDispatched;
    KLUChrome* chrome = project_->workspace();
    handled = chrome && klu_chrome_event(chrome, &e) != 0;
    if (!handled) {
      // Until the workspace routes input to its panes, a pointer goes to the pane under it
      // and a key to the focused pane.
      PaneSpot pane;
      bool found = false;
      if (klu::isPointerEvent(e.type) || e.type == klu::kEventScroll || e.type == klu::kEventZoom ||
          e.type == klu::kEventSecondaryPress) {
        // The last pane whose origin lies above and left of the point holds it.
        PaneSpot best;
        for (int i = 0; project_->paneAt(i, &pane); ++i) {
          if (pane.view && e.x >= pane.x && e.y >= pane.y) best = pane;
        }
        pane = best;
        found = best.view != nullptr;
      } else {
        found = project_->focusedPane(&pane) && pane.view;
      }
      if (found) {
        KLUEvent local = e;
        local.x -= pane.x;
        local.y -= pane.y;
        handled = klu_view_event(pane.view, &local) != 0;
      }
    }
    refresh();
    // A press in the assistant pane (Accept, Reject, Revert, Stop) is carried out at once.
    takeAssistantActions();
  }
  frameWanted_ = true;
  // The event may have moved the focus to or from a field that takes text.
  followTextInput();
  return handled;
}

void AppWindow::updateTouchMode() {
  if (capture_.active || gesture_.running()) return;
  setTouchMode(wantedTouchMode(touch_));
}

void AppWindow::setTouchMode(bool on) {
  if (touch_.touchMode == on) return;
  touch_.touchMode = on;
  ++touchModeChanges;
  // Text shaped at the role's own size follows the density's sizes.
  if (text_) text_->setTouch(on);
  klu_invalidate_all();
  if (project_ && project_->workspace()) klu_chrome_set_touch(project_->workspace(), on ? 1 : 0);
  if (newAssetView_) klu_view_set_touch(newAssetView_, on ? 1 : 0);
  if (projectSheetView_) klu_view_set_touch(projectSheetView_, on ? 1 : 0);
  if (consentView_) klu_view_set_touch(consentView_, on ? 1 : 0);
  if (home_) {
    home_->setLook(dark_, on);
  } else if (view_) {
    klu_view_set_touch(view_, on ? 1 : 0);
  }
  damaged_ = true;
}

void AppWindow::setTabletState(bool slate, bool touchScreen) {
  touch_.slateMode = slate;
  touch_.touchScreen = touchScreen;
  updateTouchMode();
}

bool AppWindow::captionPointer(PointerMessage message, float x, float y) {
  const int hit = titleBar_.hitTest(x, y);
  const int button = hit == TitleBar::kMinimise || hit == TitleBar::kClose || hit == TitleBar::kMaximise ? hit : 0;
  if (message == PointerMessage::update) {
    titleBar_.hovered = uint8_t(button);
  } else if (message == PointerMessage::down) {
    titleBar_.hovered = titleBar_.pressed = uint8_t(button);
    captionPress_ = button != 0;
  } else if (message == PointerMessage::up) {
    const int pressed = titleBar_.pressed;
    titleBar_.pressed = 0;
    captionPress_ = false;
    if (button != 0 && button == pressed) {
      if (button == TitleBar::kMinimise) window_.minimize();
      if (button == TitleBar::kMaximise) window_.isMaximized() ? window_.restore() : window_.maximize();
      if (button == TitleBar::kClose) requestClose();
    }
  }
  damaged_ = true;
  return true;
}

bool AppWindow::onPointer(PointerMessage message, const PointerRecord& p) {
  const float x = float(p.x) / scale_, y = float(p.y) / scale_;
  const int coreKind = corePointerKind(p.kind);
  ++pointerFrames;
  hoverX_ = x;
  hoverY_ = y;
  if (drawnMenuPointer(message, x, y)) return true;
  if (dialogPointer(message, x, y, p)) return true;
  if (editBoxPointer(message, x, y)) return true;
  auto ignored = std::find(ignoredPointers_.begin(), ignoredPointers_.end(), p.id);
  // 1. A pointer that is ignored until it lifts.
  if (ignored != ignoredPointers_.end()) {
    if (message == PointerMessage::up || message == PointerMessage::captureChanged) {
      ignoredPointers_.erase(ignored);
      if (!capture_.active && !gesture_.running()) updateTouchMode();
      return true;
    }
    if (message == PointerMessage::update && p.inContact) return true;
    if (message != PointerMessage::update) return true;
    ignoredPointers_.erase(ignored);
    if (!capture_.active && !gesture_.running()) updateTouchMode();
  }
  // 2. A second finger starts the two-finger gesture.
  if (message == PointerMessage::down && p.kind == kRecordTouch && capture_.active && capture_.kind == kRecordTouch &&
      !gesture_.running() && !capture_.onCaption && p.id != capture_.id) {
    KLUEvent cancel = pointerEvent(klu::kEventPointerCancel, capture_.x, capture_.y, capture_.kind, capture_.id);
    dispatchEvent(cancel);
    window_.stopTimer(kTimerLongPress);
    longPressArmed_ = false;
    gesture_.begin(capture_.id, capture_.x, capture_.y, p.id, x, y);
    ++pairsBegun;
    capture_.active = false;
    return true;
  }
  // 3. A finger of the gesture.
  if (gesture_.owns(p.id)) {
    if (message == PointerMessage::update && p.inContact) {
      KLUEvent zoom{}, scroll{};
      gesture_.move(p.id, x, y, zoom, scroll);
      for (KLUEvent* e : {&zoom, &scroll}) {
        if (e->type < 0) continue;
        e->modifiers = currentModifiers();
        dispatchEvent(*e);
      }
    } else if (message == PointerMessage::up || message == PointerMessage::captureChanged) {
      KLUEvent end{};
      bool done = gesture_.lift(p.id, end);
      if (end.type >= 0) dispatchEvent(end);
      if (done) updateTouchMode();
    }
    return true;
  }
  // 4. Any other press while a pointer is captured or a gesture runs.
  if (message == PointerMessage::down && (capture_.active || gesture_.running())) {
    ignoredPointers_.push_back(p.id);
    return true;
  }
  // 5. The own caption's buttons over home and in child windows.
  if (ownCaption_ && homeShowing() && message != PointerMessage::leave && message != PointerMessage::captureChanged) {
    if ((!capture_.active && y < titleBar_.height) || captionPress_) {
      if (message == PointerMessage::update && hoverTracking_ && !captionPress_) {
        hoverTracking_ = false;
        dispatchEvent(pointerEvent(klu::kEventPointerLeft, x, y, p.kind, p.id));
      }
      return captionPointer(message, x, y);
    }
    if (titleBar_.hovered != 0 && !captionPress_) {
      titleBar_.hovered = 0;
      damaged_ = true;
    }
  }
  // 6. By message.
  switch (message) {
    case PointerMessage::update:
      if (capture_.active && capture_.id == p.id && p.inContact) {
        capture_.x = x;
        capture_.y = y;
        if (longPressArmed_ &&
            (std::fabs(x - capture_.startX) > kLongPressSlop || std::fabs(y - capture_.startY) > kLongPressSlop)) {
          window_.stopTimer(kTimerLongPress);
          longPressArmed_ = false;
        }
        KLUEvent drag = pointerEvent(klu::kEventPointerDrag, x, y, p.kind, p.id);
        drag.pressure = p.pressure;
        dispatchEvent(drag);
        return true;
      }
      if (capture_.active) return true;
      hoverTracking_ = true;
      dispatchEvent(pointerEvent(klu::kEventHover, x, y, p.kind, p.id));
      return true;
    case PointerMessage::down: {
      noteInputKind(touch_, coreKind);
      if (p.secondary) {
        dispatchEvent(pointerEvent(klu::kEventSecondaryPress, x, y, p.kind, p.id));
        if (p.kind == kRecordPen || p.kind == kRecordTouch) ignoredPointers_.push_back(p.id);
        return true;
      }
      const double t = nowSeconds();
      const float slop = kDoubleClickPixels / scale_;
      const bool follows = lastClickTime_ >= 0 && t - lastClickTime_ <= kDoubleClickSeconds &&
                           std::fabs(x - lastClickX_) <= slop && std::fabs(y - lastClickY_) <= slop;
      clickCount_ = follows ? clickCount_ + 1 : 1;
      lastClickTime_ = t;
      lastClickX_ = x;
      lastClickY_ = y;
      capture_ = Capture{true, p.id, p.kind, x, y, x, y, false};
      if (p.kind == kRecordTouch) {
        longPressArmed_ = true;
        window_.startTimer(kTimerLongPress, kLongPressMs, false);
      }
      KLUEvent press = pointerEvent(klu::kEventPointerDown, x, y, p.kind, p.id);
      press.clickCount = clickCount_;
      press.pressure = p.pressure;
      dispatchEvent(press);
      return true;
    }
    case PointerMessage::up:
      if (!capture_.active || capture_.id != p.id) return true;
      capture_.active = false;
      longPressArmed_ = false;
      window_.stopTimer(kTimerLongPress);
      dispatchEvent(pointerEvent(klu::kEventPointerUp, x, y, p.kind, p.id));
      if (touchKeyboard_) touchKeyboard_->notePointerUp(coreKind);
      updateTouchMode();
      return true;
    case PointerMessage::leave:
      if (!capture_.active && hoverTracking_) {
        hoverTracking_ = false;
        dispatchEvent(pointerEvent(klu::kEventPointerLeft, x, y, p.kind, p.id));
      }
      if (titleBar_.hovered != 0) {
        titleBar_.hovered = 0;
        damaged_ = true;
      }
      return true;
    case PointerMessage::captureChanged:
      if (!capture_.active || capture_.id != p.id) return false;
      capture_.active = false;
      longPressArmed_ = false;
      window_.stopTimer(kTimerLongPress);
      dispatchEvent(pointerEvent(klu::kEventPointerCancel, lastClickX_, lastClickY_, p.kind, p.id));
      if (!gesture_.running()) updateTouchMode();
      return true;
  }
  return false;
}

void AppWindow::fireLongPress() {
  if (!longPressArmed_ || !capture_.active) return;
  longPressArmed_ = false;
  window_.stopTimer(kTimerLongPress);
  dispatchEvent(pointerEvent(klu::kEventLongPress, capture_.startX, capture_.startY, capture_.kind, capture_.id));
}

void AppWindow::onWheel(float notches, bool horizontal, int px, int py, unsigned modifiers) {
  const float x = float(px) / scale_, y = float(py) / scale_;
  if (drawnMenuWheel(notches)) return;
  if (ownCaption_ && homeShowing() && y < titleBar_.height) return;
  touch_.lastInputTouch = false;
  KLUEvent e = pointerEvent(klu::kEventScroll, x, y, kRecordMouse, 0);
  e.modifiers = currentModifiers(modifiers);
  const bool ctrl = (e.modifiers & klu::kModPrimary) != 0;
  if (horizontal || !ctrl) {
    const float amount = notches * kWheelLines * kPointsPerLine;
    if (horizontal) {
      e.dx = -amount;
    } else if (e.modifiers & klu::kModShift) {
      e.dx = amount;
    } else {
      e.dy = amount;
    }
  } else {
    e.type = klu::kEventZoom;
    e.dx = notches * 0.1f;
  }
  dispatchEvent(e);
  updateTouchMode();
}

KLUView* AppWindow::keyTarget() {
  // One rule for the keys and typed text: the topmost popup, picker or sheet
  // takes them all, and nothing behind it gets any. The drawn popup menu first,
  if (drawnMenu_) return nullptr;
  // then the system's dialogs drawn over the window and the AI app's consent sheet,
  if (overSheet_) return overSheet_;
  if (consentView_) return consentView_;
  if (homeShowing()) return accountSheet_ ? accountSheet_ : view_;
  // then the Export, New Asset and save sheets,
  if (exportController_) return exportController_->view;
  if (accountSheet_) return accountSheet_;
  if (publishSheet_) return publishSheet_;
  if (projectSheetView_) return projectSheetView_;
  if (newAssetView_) return newAssetView_;
  if (saveSheetShowing()) return home_->sheetView;
  // then the workspace's own popups, menus and the view picker, which it routes itself,
  PaneSpot pane;
  if (project_->workspace() && klu_chrome_popup_active(project_->workspace())) return nullptr;
  // and else the focused pane (whose own modal sheet takes them in turn).
  return project_->focusedPane(&pane) ? pane.view : nullptr;
}

bool AppWindow::accessibilityActivation(const KLUEvent& e) {
  const bool character = e.keyCode == klu::kKeyCharacter &&
                         (e.modifiers & (klu::kModPrimary | klu::kModAlt | klu::kModControl)) == 0;
  const bool named = (e.keyCode == klu::kKeyReturn || e.keyCode == klu::kKeySpace || e.keyCode == klu::kKeyF1 + 1) &&
                     (e.modifiers & ~unsigned(klu::kModShift)) == 0;
  if (inlineEditOpen() || (!character && !named)) return false;
  // On the home, Return in a sheet's field is the sheet's own Return (Create), which the home takes.
  if (e.keyCode == klu::kKeyReturn && homeShowing()) return false;
  const bool space = e.keyCode == klu::kKeySpace && (e.modifiers & ~unsigned(klu::kModShift)) == 0;
  if (editAsked_ && (character || space)) {
    // Typed before the asked-for box opened: it goes into the box, in order.
    klu::appendUtf8(typedBeforeEdit, space ? U' ' : char32_t(e.character));
    return true;
  }
  KLUView* target = keyTarget();
  if (target == nullptr) return false;
  klu_view_access_build(target);
  const int focus = klu_view_access_focus(target);
  const int index = focus != 0 ? klu_view_access_find(target, focus) : -1;
  KLUAccessNode node{};
  if (index < 0 || !klu_view_access_node(target, unsigned(index), &node)) return false;
  if (node.role != 10 || (node.actions & 4) == 0 || (node.flags & 1) != 0) return false;
  if (!klu_view_access_act(target, focus, 4)) return false;
  typedBeforeEdit.clear();
  // The character goes into the edit box the view now asks for.
  if (character) klu::appendUtf8(typedBeforeEdit, char32_t(e.character));
  editAsked_ = true;
  homeShowing() ? (void)SdlWindow::postMessage(kMessageDeferredWork, 0) : refresh();
  return true;
}

bool AppWindow::onKey(bool down, unsigned vk, int character, int digit, unsigned reported, bool repeat) {
  unsigned modifiers = currentModifiers(reported);
  // X types the character of Ctrl+= or Ctrl+0 as text after the key; the chord is a shortcut only.
  shortcutText_ = down && (modifiers & klu::kModPrimary) && !isModifierKey(vk);
  if (drawnMenu_) return down ? drawnMenuKey(keyCodeFor(vk)) : true;
  // A dialog over the window takes every key until it is answered.
  if (overSheet_) return isModifierKey(vk) ? false : dialogKey(down, vk, character, modifiers);
  // Enter, Escape and the arrows belong to the input method while it composes.
  if (imeKeyTaken(vk)) return true;
  const bool typedText = character != 0 && (modifiers & (klu::kModPrimary | klu::kModAlt)) == 0;
  // The edit box has the keyboard while it is open.
  if (editBox_ && down) {
    int code = keyCodeFor(vk);
    if (code == 0 && character != 0) code = klu::kKeyCharacter;
    InlineEditBox::KeyResult r = editBox_->key(code, character, modifiers);
    switch (r) {
      case InlineEditBox::KeyResult::commit: closeEditBox(kEditCommit); return true;
      case InlineEditBox::KeyResult::cancel: closeEditBox(kEditCancel); return true;
      case InlineEditBox::KeyResult::leave: {
        closeEditBox(kEditLeave);
        KLUEvent tab{};
        tab.type = klu::kEventKeyDown;
        tab.keyCode = klu::kKeyTab;
        tab.modifiers = modifiers;
        dispatchEvent(tab);
        tab.type = klu::kEventKeyUp;
        dispatchEvent(tab);
        return true;
      }
      case InlineEditBox::KeyResult::changed:
        if (editOwner_) {
          std::string text = editBox_->text();
          klu_view_text_input_changed(editOwner_, text.c_str(), unsigned(text.size()));
        }
        damaged_ = true;
        return true;
      case InlineEditBox::KeyResult::handled: damaged_ = true; return true;
      case InlineEditBox::KeyResult::ignored:
        if ((code == klu::kKeyUp || code == klu::kKeyDown) && options_.viewKind == kViewSettings) break;
        // Text reaches the box as text; other keys stay in it.
        return true;
    }
  }
  if (editBox_ && !down) return true;
  KLUEvent e{};
  e.type = down ? klu::kEventKeyDown : klu::kEventKeyUp;
  e.modifiers = modifiers;
  // Alt alone in the project shows the menu bar's keys.
  if ((vk == kVirtualAlt || vk == kVirtualLeftAlt) && !homeShowing()) {
    if (down && repeat) return true;
    e.keyCode = klu::kKeyAltAlone;
    dispatchEvent(e);
    return true;
  }
  if (isModifierKey(vk)) return false;
  e.keyCode = keyCodeFor(vk);
  if (e.keyCode == 0) {
    // Text typed without Ctrl or Alt arrives as text of its own while a field
    // takes text (the input method, AltGr): its key is not sent as a character twice.
    if (typedText && textComesAsText()) {
      // The text that follows carries the key's place on the digit row.
      if (down) typedDigit_ = digit;
      return false;
    }
    int c = character;
    if (c == 0 && isLetterKey(vk)) c = 'a' + int(vk - 'A');
    if (c >= 'A' && c <= 'Z' && (modifiers & (klu::kModPrimary | klu::kModAlt))) c = c - 'A' + 'a';
    if (c < 32) return false;
    e.keyCode = klu::kKeyCharacter;
    e.character = c;
  }
  e.digitKey = digit;
  e.time = nowSeconds();
  if (down && accessibilityActivation(e)) return true;
  if (homeShowing() && !consentView_ && down && (modifiers & klu::kModPrimary) && e.keyCode == klu::kKeyCharacter) {
    if (e.character == ',') {
      openAppSettings("");
      damaged_ = true;
      return true;
    }
    if (e.character == 'q') {
      // Ctrl+Q quits from the home as from the project, after the pass that saves.
      SdlWindow::postMessage(kMessageDeferredWork, 1);
      return true;
    }
    if (e.character == 'n' && home_) {
      klu_home_new_project(home_->homeView);
      damaged_ = true;
      return true;
    }
    if (e.character == 'o' && home_) {
      // The dialog waits for the pass after the key, never inside it.
      openDialogAsked_ = true;
      SdlWindow::postMessage(kMessageDeferredWork, 0);
      damaged_ = true;
      return true;
    }
  }
  // Ctrl+Q quits over a project sheet as over the project: the sheet closes
  // first, keeping what was set in it, then the usual quit asks what it asks.
  if (!homeShowing() && (projectSheetView_ || newAssetView_) && down && (modifiers & klu::kModPrimary) &&
      e.keyCode == klu::kKeyCharacter && e.character == 'q') {
    if (projectSheetView_) closeProjectSheet();
    if (newAssetView_) closeNewAssetSheet();
    SdlWindow::postMessage(kMessageDeferredWork, 1);
    return true;
  }
  if (!homeShowing() && !saveSheetShowing() && !newAssetView_ && !projectSheetView_ && !consentView_) {
    KLUView* target = keyTarget();
    const KLUTextState* state = target ? klu_view_text_state(target) : nullptr;
    const bool field = state && state->focused;
    if (field && (e.keyCode == klu::kKeyCharacter || e.keyCode == klu::kKeySpace) &&
        (modifiers & ~unsigned(klu::kModShift)) == 0) {
      return false;
    }
    PaneSpot pane;
    const bool canvas = project_->focusedPane(&pane) && isCanvasView(pane.viewKind);
    const bool primary = (modifiers & klu::kModPrimary) != 0;
    // The pixel editors' clipboard follows the system's picture on paste, and is copied to it after.
    if (canvas && down && primary && e.keyCode == klu::kKeyCharacter && e.character == 'v') pasteClipboardImage();
    const bool handled = dispatchEvent(e);
    if (canvas && down && primary) copyCanvasToClipboard();
    if (field) project_->markTextChanged();
    return handled;
  }
  return dispatchEvent(e);
}

void AppWindow::deliverText(const std::string& utf8) {
  for (int32_t cp : codePoints(utf8)) {
    // The space bar went to the view as its key already.
    if (cp <= 32) continue;
    KLUEvent e{};
    e.type = klu::kEventKeyDown;
    e.keyCode = klu::kKeyCharacter;
    e.character = cp;
    // Text typed with AltGr carries neither Ctrl nor Alt.
    e.modifiers = currentModifiers() & ~unsigned(klu::kModPrimary | klu::kModAlt);
    e.digitKey = typedDigit_;
    typedDigit_ = 0;
    e.time = nowSeconds();
    if (accessibilityActivation(e)) continue;
    dispatchEvent(e);
    e.type = klu::kEventKeyUp;
    dispatchEvent(e);
  }
}

void AppWindow::onText(const std::string& utf8) {
  if (utf8.empty()) return;
  // The one character X sends behind a Ctrl chord is the chord's, not typed.
  const bool chordsOwn = shortcutText_ && codePoints(utf8).size() == 1;
  shortcutText_ = false;
  // The drawn popup menu takes its keys as keys; typed text reaches nothing behind it.
  if (chordsOwn || drawnMenu_) return;
  if (editBox_) {
    editBox_->type(utf8);
    if (editOwner_) {
      std::string text = editBox_->text();
      klu_view_text_input_changed(editOwner_, text.c_str(), unsigned(text.size()));
    }
    frameWanted_ = true;
    return;
  }
  KLUView* target = keyTarget();
  const KLUTextState* state = target ? klu_view_text_state(target) : nullptr;
  if (state && state->focused) {
    if (textInput_) {
      // Committed text takes the place of the field's composition.
      followTextInput();
      textInput_->store().input(utf8);
    } else {
      klu_view_insert_text(target, utf8.c_str(), unsigned(utf8.size()));
    }
    if (project_ && !homeShowing()) project_->markTextChanged();
    frameWanted_ = true;
    return;
  }
  deliverText(utf8);
}

bool AppWindow::sendKeyToEditBox(unsigned vk) {
  if (!editBox_) return false;
  int code = keyCodeFor(vk);
  int character = isLetterKey(vk) || (vk >= '0' && vk <= '9') ? int(vk) : 0;
  onKey(true, vk, code == 0 ? character : 0, 0, 0, false);
  return true;
}

}  // namespace klshell
