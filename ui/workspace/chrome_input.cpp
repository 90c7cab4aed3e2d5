// Who gets each input event of the project window: a pane that holds the
// pointer, the view picker, the pane drag, the dividers, the chrome's own
// elements or the pane under the point; the chrome's keys (Alt and the menu
// bar, F6, dividers by keyboard, shortcuts); and what each chrome element
// does when activated.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/menus/menu_descriptions.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

// The modifiers of the last event the chrome received, read by the action
// that event activates.
uint32_t gLastModifiers = 0;

// Key-class covers the two key types and whatever event type is numbered above
// kEventPointerCancel. Such events are routed by focus and not by position, so where a new event
// type sits in the enum decides which path it takes through onInput.
bool isKeyClass(int32_t type) { return type == kEventKeyDown || type == kEventKeyUp || type > kEventPointerCancel; }

}  // namespace

// The value is written at the head of Chrome::onInput and is shared by all Chrome objects, so code
// that runs outside an input event sees the modifiers of the last one that came in.
uint32_t chromeLastModifiers() { return gLastModifiers; }

// Hands the pane a copy of the event with the content's top left corner as origin: with
// contentRect starting at (200, 80), a press at (250, 100) arrives as (50, 20). The caller's event
// stays in window coordinates. The view's redraw wish is passed up and its request served even if
// it did not take the event. An index past the end returns false.
bool Chrome::forwardToPane(unsigned index, const KLUEvent* e) {
  if (index >= panes.count) return false;
  PaneRecord& r = panes[index];
  KLUEvent local = *e;
  local.x -= r.contentRect[0];
  local.y -= r.contentRect[1];
  bool taken = r.view->handleEvent(&local);
  if (r.view->redraw) redraw = 1;
  servePaneRequest(index);
  return taken;
}

// Leaves at once when the chrome holds no focus of any kind, so an idle call causes no relayout
// and posts no event.
void Chrome::endKeyboardNavigation() {
  if (!popupActive && !focusId && !menuBarFocus) return;
  resetFocus();
}

// Moves the chrome's focus to the first usable element of the next region that has one. With two
// panes the regions run from 0 to 4: a first F6 starts at 0, a first Shift+F6 at 4, later ones one
// step from focusRegionIndex. Running off either end returns false and leaves the state alone,
// which handleKey takes as the sign to give the keyboard back to the pane.
bool Chrome::cycleFocus(int step) {
  refresh();
  // Regions: 0 the toolbar, 1 to n the panes' headers, n + 1 the dividers, n + 2 the compact tabs.
  int n = int(panes.count);
  auto groupOf = [&](int region) {
    return region == 0 ? kLayerToolbar : region <= n ? kLayerPaneHeader + region - 1 : region == n + 1 ? kLayerDividers : kLayerCompactTabs;
  };
  int last = n + 2;
  int target = step == 0 ? 0 : (popupActive || step > 0) ? focusRegionIndex + step : last;
  if (!popupActive && step > 0) target = 0;
  Growable<uint32_t> order;
  order.allocator = allocator;
  focusOrder(&order);
  int attempts = std::max(1, n + 3);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (target < 0 || target > last) {
      if (step != 0) return false;
      target = 0;
    }
    for (uint32_t k : order) {
      const Element& e = elements[k];
      // Pane content (command 26) belongs to the pane and is passed over, as are elements without
      // actions and disabled ones. A region with nothing left, such as the compact tabs in the
      // wide layout, is stepped over by the outer loop.
      if (e.group != groupOf(target) || e.command == 26 || !e.actions || (e.flags & kElementDisabled)) continue;
      focusId = e.id;
      focusRegionIndex = target;
      popupActive = 1;
      // The panes stop showing focus while the chrome has the keyboard. layout.focused is left as
      // it is, and resetFocus uses it to give the focus back.
      for (PaneRecord& r : panes) r.view->setFocused(false);
      redraw = 1;
      return true;
    }
    target += step < 0 ? -1 : 1;
  }
  return false;
}

// Drops the chrome's own focus and marks the pane named by layout.focused as focused again. The
// old state is read first because the event goes out only if an element or popup had the focus;
// menuBarFocus alone does not post it.
void Chrome::resetFocus() {
  bool had = popupActive || focusId;
  popupActive = 0;
  menuBarFocus = 0;
  focusRegionIndex = -1;
  focusId = 0;
  for (PaneRecord& r : panes) r.view->setFocused(r.paneId == layout.focused);
  relayout = redraw = 1;
  if (had) postEvent(KLU_CHROME_FOCUS_RESET, int32_t(layout.focused), 0, nullptr, nullptr);
}

// Routes one event. Key-class events go to handleKey and then to the focused pane; the others pass
// through the numbered stages below, where the first stage that claims the event ends the search.
// The stage order is the precedence, so moving one changes who wins when a menu, a drag and a pane
// all lie under the pointer.
bool Chrome::onInput(const KLUEvent* e) {
  gLastModifiers = e->modifiers;
  if (isKeyClass(e->type)) {
    View* v = paneView(layout.focused);
    int i = paneIndex(layout.focused);
    // A pane's modal sheet takes every key before the chrome's shortcuts see it.
    if (v && i >= 0 && v->hasModalElement() && !holdsKeyboard()) {
      v->handleEvent(e);
      if (v->redraw) redraw = 1;
      servePaneRequest(unsigned(i));
      // The key counts as taken even when the sheet ignored it, so no shortcut can act on the
      // project behind the sheet.
      return true;
    }
    // What handleKey declines goes to the pane. Where handleKey offers a key to the pane itself,
    // it returns true whatever the pane answers, so the pane does not get the same key twice.
    if (handleKey(e)) return true;
    bool taken = false;
    if (v && i >= 0) {
      taken = v->handleEvent(e);
      if (v->redraw) redraw = 1;
      servePaneRequest(unsigned(i));
    }
    // Escape leaves the maximized state only after the pane has turned it down, so a pane can
    // still use Escape for its own purposes.
    if (!taken && e->type == kEventKeyDown && e->keyCode == kKeyEscape && layout.maximized)
      return runCommandById("pane.maximize");
    return taken;
  }
  // A touch may miss an element by up to 6 units and still hit it; other pointers get no such
  // margin.
  float slop = pointerKind == kPointerTouch ? 6.0f : 0.0f;
  // 1. A pane that holds the pointer since a press in its content.
  if (captured >= 0 && e->type != kEventPointerDown && e->type != kEventHover) {
    // Release and cancel end the capture but must still reach the pane that saw the press, so the
    // index is kept before captured is cleared. A new press or a hover is not bound by the capture
    // and goes through the stages below.
    int holder = captured;
    if (e->type == kEventPointerUp || e->type == kEventPointerCancel) captured = -1;
    return forwardToPane(unsigned(holder), e);
  }
  // 2. The picker takes everything while open.
  if (picker.open) {
    if (e->type == kEventPointerDown) {
      const float* c = picker.cardRect;
      // cardRect holds x, y, width and height, unlike the pane rects, which hold left, top, right
      // and bottom. A press outside the card closes the picker and is used up, so it does not also
      // act on what lies underneath.
      if (!(e->x >= c[0] && e->x < c[0] + c[2] && e->y >= c[1] && e->y < c[1] + c[3])) {
        closePicker();
        return true;
      }
    }
    View::onInput(e);
    return true;
  }
  if (newsScroll(e)) return true;
  // 3. A menu the chrome draws itself.
  if (menu.open && !menuNative) {
    int at = elements.hitTest(e->x, e->y, 0, slop);
    const Element* over = at >= 0 ? &elements[uint32_t(at)] : nullptr;
    int action = over ? over->command : -1;
    // A press on neither a menu bar title (12) nor a menu row closes the menu and goes no further.
    // Titles are let through because onAction decides there whether to close the menu or switch to
    // another.
    if (e->type == kEventPointerDown && action != 12 && action != kMenuRowCommand) {
      closeChromeMenu();
      return true;
    }
    // With a menu open, resting on another title switches to that title's menu without a press.
    if (e->type == kEventHover && action == 12 && over->tag != menu.menuBarIndex) {
      openMenu(over->tag, false);
      return true;
    }
    if (e->type == kEventHover && action == kMenuRowCommand && uint32_t(over->tag) < menu.rows.count) {
      const PopupRow& row = menu.rows[uint32_t(over->tag)];
      // The pointer moves the same highlight that the arrow keys move. On the top level a submenu
      // row opens its submenu and a plain row closes an open one; a deeper row moves only the
      // submenu's highlight, so the submenu stays open under the pointer.
      if (row.depth == 0) {
        menu.keyboardRow = over->tag;
        // Without the comparison with openSubmenu, each small move over the same row would open
        // the submenu again and put its highlight back on the first entry.
        if (row.kind == kPopupRowSubmenu && over->tag != menu.openSubmenu) {
          chooseMenuRow(over->tag);
        } else if (row.kind != kPopupRowSubmenu && menu.openSubmenu >= 0) {
          menu.openSubmenu = menu.subKeyboardRow = -1;
          relayout = 1;
        }
      } else {
        menu.subKeyboardRow = over->tag;
      }
      redraw = overlay.redraw = 1;
    }
    View::onInput(e);
    return true;
  }
  // 4. The pane drag and a divider being dragged.
  if (paneDragInput(e)) return true;
  if (dragDivider >= 0 && dividerInput(e)) return true;
  if (trayDrag(e)) return true;
  // 5. The dividers take hover and presses over them.
  if (!compact && !layout.maximized && (e->type == kEventHover || e->type == kEventPointerDown) && dividerInput(e)) {
    // A divider that takes the event ends the routing before stage 6, where hover changes are
    // normally reported, so the pane the pointer came from has to be told here that it left.
    if (hovered >= 0) {
      KLUEvent left = *e;
      left.type = kEventPointerLeft;
      forwardToPane(unsigned(hovered), &left);
      hovered = -1;
    }
    return true;
  }
  // 6. The element and the pane under the point.
  int hit = elements.hitTest(e->x, e->y, 0, slop);
  const Element* element = hit >= 0 ? &elements[uint32_t(hit)] : nullptr;
  if (element && element->command == 26) element = nullptr;  // a pane's content is the pane's own
  int record = paneAtPoint(e->x, e->y);
  const PaneRecord* r = record >= 0 ? &panes[uint32_t(record)] : nullptr;
  // Right and bottom edges are exclusive. A point on the line where header and content meet
  // therefore belongs to the content alone.
  auto inRect = [&](const float* q) { return e->x >= q[0] && e->x < q[2] && e->y >= q[1] && e->y < q[3]; };
  // An element on top, such as the hint card, keeps the point from counting as content, so the
  // pane beneath gets neither the press nor the hover.
  bool inContent = r && !element && inRect(r->contentRect);
  switch (e->type) {
    case kEventPointerDown:
      // A press on the bare header or on the pane's picker button (13) prepares a drag, with
      // dragging still 0. The bare header uses the press up; the button lets it go on to
      // View::onInput, so it can still be activated if no drag follows.
      if (r && inRect(r->headerRect) && (!element || element->command == 13)) {
        paneDrag.index = record;
        paneDrag.dragging = 0;
        paneDrag.start[0] = paneDrag.current[0] = e->x;
        paneDrag.start[1] = paneDrag.current[1] = e->y;
        focusPane(r->paneId);
        if (!element) return true;
      } else if (inContent) {
        focusPane(r->paneId);
        // The reset hands the keyboard to layout.focused, so focusPane has to come first.
        if (popupActive) endKeyboardNavigation();
        // From here until release or cancel the pane gets the pointer's moves even when they leave
        // its rectangle, which keeps a selection or stroke going past the edge.
        captured = record;
        return forwardToPane(unsigned(record), e);
      } else if (r && !popupActive && !(element && (element->command == 33 || element->command == 34 ||
                                                      element->command == 37))) {
        // The hint card lies over a pane; pressing it leaves the focus where it was.
        focusPane(r->paneId);
      }
      break;
    case kEventHover:
    case kEventPointerLeft: {
      // Only a hover over content makes a pane the hovered one; a hover elsewhere or a pointer
      // that left gives -1. Going from pane 0 to pane 1, pane 0 gets a left event, then the
      // chrome's own elements get one so that their highlight goes out, and last pane 1 gets the
      // hover.
      int next = e->type == kEventHover && inContent ? record : -1;
      if (hovered >= 0 && hovered != next) {
        KLUEvent left = *e;
        left.type = kEventPointerLeft;
        forwardToPane(unsigned(hovered), &left);
      }
      hovered = next;
      if (next < 0) break;
      KLUEvent left = *e;
      left.type = kEventPointerLeft;
      View::onInput(&left);
      return forwardToPane(unsigned(next), e);
    }
    case kEventScroll:
    case kEventZoom:
    case kEventLongPress:
      if (inContent) return forwardToPane(unsigned(record), e);
      break;
    case kEventSecondaryPress:
      // The header is tested before the element, so a secondary press on a header button opens the
      // pane's menu as well.
      if (r && inRect(r->headerRect)) return openContextMenu(1, r->paneId, e->x, e->y);
      if (element && element->command == 2) return openContextMenu(2, 0, e->x, e->y);
      if (!inContent) return false;
      // The pane's own menu acts on that pane, and so do the keys after it (Ctrl+Z after Delete).
      focusPane(r->paneId);
      return forwardToPane(unsigned(record), e);
    default:
      break;
  }
  View::onInput(e);
  return true;
}

// Returns true when the chrome used the key. The order matters: Alt alone, then an open picker, an
// open menu, Escape during a pane drag, the menu bar's keys, F6, keys for a focused chrome
// element, and last the shortcuts.
bool Chrome::handleKey(const KLUEvent* e) {
  bool menuPlatform = platform == 1 || platform == 3;
  if (e->keyCode == kKeyAltAlone) {
    if (e->type == kEventKeyDown) {
      altDown = 1;
      altUsed = 0;
    } else if (e->type == kEventKeyUp && altDown) {
      altDown = 0;
      // Releasing Alt toggles the menu bar only if no other key went down meanwhile. In Alt, F,
      // release, the F sets altUsed and the release does nothing more.
      if (!altUsed && menuPlatform) {
        menuBarFocus = !menuBarFocus;
        if (menuBarFocus) {
          cycleFocus(0);
          menuBarFocus = 1;
        } else {
          endKeyboardNavigation();
        }
        relayout = redraw = 1;
      }
    }
    return menuPlatform;
  }
  if (e->type != kEventKeyDown) return false;
  if (altDown) altUsed = 1;
  if (picker.open) return pickerKey(e);
  if (menu.open && menuPlatform) return menuKeyInput(e);
  if (e->keyCode == kKeyEscape && paneDrag.dragging) {
    cancelPaneDrag();
    return true;
  }
  uint32_t mods = e->modifiers;
  if (menuPlatform) {
    // Alt with a letter works at any time; once the menu bar has the focus, the bare letter or
    // Shift with it is enough. Letters are raised to capitals before the comparison.
    if (e->keyCode == kKeyCharacter &&
        (mods == kModAlt || (menuBarFocus && (mods == 0 || mods == kModShift)))) {
      int c = e->character;
      if (c >= 'a' && c <= 'z') c -= 32;
      unsigned count = 0, n = 0;
      const MenuItem* items = menuBar(unsigned(platform), &count);
      for (unsigned i = 0; i < count; ++i) {
        if (items[i].kind != kMenuTitle) continue;
        if (items[i].accessKey == c) {
          menuBarFocus = 0;
          popupActive = 1;
          openMenu(int(n), true);
          return true;
        }
        // n counts titles only, since openMenu numbers menus that way. If titles sit at items 0
        // and 5, a match at item 5 opens menu 1.
        ++n;
      }
    } else if (e->keyCode == kKeyF1 + 9 && mods == 0) {
      popupActive = 1;
      openMenu(0, true);
      return true;
    }
  }
  if (e->keyCode == kKeyF1 + 5) {
    // Past the last region, or before the first with Shift, navigation ends and the pane has the
    // keyboard again; the next F6 starts over.
    if (!cycleFocus((mods & kModShift) ? -1 : 1)) endKeyboardNavigation();
    return true;
  }
  if (popupActive || menuBarFocus) {
    if (e->keyCode == kKeyEscape) {
      endKeyboardNavigation();
      return true;
    }
    // The focused element may be gone after a new layout, in which case the index is -1 and the
    // divider case is skipped.
    int at = focusId ? elements.indexOf(focusId) : -1;
    bool arrow = e->keyCode >= kKeyLeft && e->keyCode <= kKeyDown;
    if (at >= 0 && elements[uint32_t(at)].command == 25 && arrow) {
      Element divider = elements[uint32_t(at)];
      // All four arrows work whichever way the divider runs: right and down pass 0x20, which
      // onAction turns into +0.02, left and up pass 0x40 for -0.02.
      onAction(divider, e->keyCode == kKeyRight || e->keyCode == kKeyDown ? 0x20 : 0x40);
      return true;
    }
    if (e->keyCode == kKeyReturn || e->keyCode == kKeyTab || e->keyCode == kKeySpace) return View::onInput(e);
    if (menuBarFocus && (e->keyCode == kKeyLeft || e->keyCode == kKeyRight)) {
      moveFocus(e->keyCode == kKeyLeft ? -1 : 1);
      return true;
    }
  }
  KeyChord chord = keyChord(e);
  if (!chord) return false;
  const LayoutPane* f = layout.findPane(layout.focused);
  // The lookup uses context 1 for a code pane and 2 for any other or none, so one chord can mean
  // different things. A chord without a command returns false and reaches the pane as plain input.
  int row = commandForKey(unsigned(platform), f && f->kind == kPaneCode ? 1 : 2, chord);
  if (row < 0) return false;
  // The pixel editors give their own meaning to primary-modifier letters and
  // signs (Ctrl+= zooms the picture, not the code's text); they take such a
  // key first and pass on the ones they do not use.
  const bool pixelEditorKey = f && (f->kind == kPaneSprite || f->kind == kPaneTilemap) &&
                              e->keyCode == kKeyCharacter && (mods & kModPrimary);
  if (commandAt(unsigned(row)).target == kTargetPaneFirst || pixelEditorKey) {
    View* v = paneView(layout.focused);
    if (v && v->handleEvent(e)) return true;
  }
  runCommand(row);
  return true;
}

// Carries out what an element does, for pointer and keyboard alike. For elements tied to a pane
// the tag packs two numbers: 0x00020001 is pane record 1 with tab or header action 2. For others,
// such as workspaces, menu rows and dividers, the whole tag is one index.
bool Chrome::onAction(const Element& el, int mode) {
  int action = el.command;
  unsigned record = unsigned(el.tag) & 0xffffu, high = unsigned(el.tag) >> 16;
  bool recordAction = (action >= 13 && action <= 24) || action == 26 || action == 35 || action == 42;
  // Commands such as pane.close are run by id without naming a pane, so the element's own pane
  // gets the focus first.
  if (recordAction && record < panes.count) focusPane(panes[record].paneId);
  const PaneRecord* r = record < panes.count ? &panes[record] : nullptr;
  bool fromKeys = popupActive != 0;
  const Rect& b = el.rect;
  switch (action) {
    case 1:
      return runCommandById("app.home");
    case 2: {
      // A workspace that is not the current one is switched to; activating the current one opens
      // its menu.
      if (unsigned(el.tag) != workspaceLayouts.workspace) {
        char id[48];
        std::snprintf(id, sizeof id, "workspace.%s", workspaceId(unsigned(el.tag)));
        return runCommandById(id);
      }
      return openContextMenu(2, 0, b.left, b.bottom + 6, mode != 1 || fromKeys);
    }
    case 3:
      return openContextMenu(2, 0, b.left, b.bottom + 6, fromKeys);
    case 5:
      return runCommandById("file.project-settings");
    case 6:
      return runCommandById(shareCommandId());
    case 7:
      return openContextMenu(0, 0, b.right - 220, b.bottom + 6, fromKeys);
    case 8:
      return runCommandById(focus.runState != 0 ? "run.stop" : "run.run");
    case 9:
    case 10:
    case 11:
      postEvent(action == 9 ? KLU_CHROME_MINIMIZE : action == 10 ? KLU_CHROME_MAXIMIZE : KLU_CHROME_CLOSE, 0, 0, nullptr,
                nullptr);
      return true;
    case 12:
      if (menu.open && menu.menuBarIndex == el.tag) {
        closeChromeMenu();
        return true;
      }
      openMenu(el.tag, menuBarFocus || fromKeys);
      return true;
    case 13:
      if (!r) return false;
      if (picker.open && picker.pane == r->paneId)
        closePicker();
      else
        openPicker(r->paneId, false);
      return true;
    case 14: {
      if (!r) return false;
      uint32_t id = r->paneId;
      const LayoutPane* p = layout.findPane(id);
      // The tab number was stored when the element was laid out, so it is checked against the tabs
      // the pane has now.
      if (p && high < p->tabCount) showTab(id, high);
      return true;
    }
    case 15:
      if (r && layout.closeTab(r->paneId, high)) layoutChanged(true);
      return true;
    case 17: {
      if (!r) return false;
      const PaneKindInfo& info = paneKindInfo(r->kind);
      if (high >= info.actionCount) return false;
      return runCommandById(info.actions[high].command);
    }
    case 18:
      return r && openContextMenu(1, r->paneId, b.right - 200, b.bottom + 4, fromKeys);
    case 19:
      // onAction receives no event, so Alt is read from the modifiers that onInput stored.
      return runCommandById((gLastModifiers & kModAlt) ? "pane.split-below" : "pane.split-right");
    case 20:
      return runCommandById("pane.maximize");
    case 21:
      return runCommandById("pane.close");
    case 22:
      if (!runSessionCommand("run.reload")) return runCommandById("run.restart");
      return true;
    case 23:
      return runCommandById("workspace.debug");
    case 24: {
      if (!r) return false;
      const LayoutPane* p = layout.findPane(r->paneId);
      if (!p) return false;
      std::string before = p->lockText();
      layout.setLock(r->paneId, before.empty() ? focus.itemText : "");
      // Setting a lock where one exists clears it, otherwise the pane is locked to the current
      // item. The old text is copied first, and a toggle that leaves the text the same is not
      // reported as a layout change.
      if (before != layout.findPane(r->paneId)->lockText()) layoutChanged(true);
      return true;
    }
    case 25:
      // Plain activation does nothing on a divider; it answers only to the two step modes sent by
      // the arrow keys. The tag is checked because dividers are rebuilt with each layout.
      if ((mode != 0x20 && mode != 0x40) || unsigned(el.tag) >= dividers.count) return false;
      return moveDivider(unsigned(el.tag), mode == 0x20 ? 0.02 : -0.02);
    case 26:
      return false;
    case 27:
      if (record >= panes.count) return false;
      compactPane = panes[record].paneId;
      focusPane(compactPane);
      relayout = redraw = 1;
      return true;
    case 28:
      // Toggles between states 1 and 2, and from the closed state 0 goes to 1. Choosing a section
      // (29) opens a closed tray but leaves state 2 alone.
      trayState = trayState == 1 ? 2 : 1;
      relayout = redraw = 1;
      return true;
    case 29:
      traySection = unsigned(el.tag);
      if (trayState == 0) trayState = 1;
      relayout = redraw = 1;
      return true;
    case 30:
      trayState = 0;
      relayout = redraw = 1;
      return true;
    case 31:
      chooseMenuRow(el.tag);
      return true;
    case 32:
      pickView(unsigned(el.tag), (gLastModifiers & kModAlt) != 0);
      return true;
    case 33:
      closeHint(KLU_CHROME_HINT_CLOSED);
      return true;
    case 34:
      return true;
    case 36:
      if (peekPane) {
        layout.focus(peekPane);
        relayout = redraw = 1;
      }
      return true;
    case 37: {
      // The stage is read before closeHint runs, because it decides both how the hint is closed
      // and what follows.
      int32_t stage = hintStage;
      if (stage == 4) {
        closeHint(KLU_CHROME_HINT_CLOSED);
        runCommandById("file.show-in-finder");
      } else if (stage == 3) {
        closeHint(KLU_CHROME_HINT_CLOSED);
        openGuide(2);
      } else {
        closeHint(KLU_CHROME_HINT_UPDATE);
      }
      return true;
    }
    case 35:
      return r && setImageKind(r->paneId, high ? kPaneTilemap : kPaneSprite);
    case 38:
    case 39:
      postEvent(KLU_CHROME_COMMAND, int32_t(layout.focused), 0, action == 38 ? "ai.show-activity" : "ai.stop", nullptr);
      return true;
    case 41:
      return openContextMenu(3, 0, b.left, b.bottom + 6, mode != 1 || fromKeys);
    case 42:
      return r && openUsedInCodeMenu(r->paneId, b.left, b.bottom + 4, mode != 1 || fromKeys);
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
      return newsAction(el);
    default:
      return false;
  }
}

}  // namespace klu
