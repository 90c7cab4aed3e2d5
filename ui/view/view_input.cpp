// The view's input entry (touch taps and pans turned into presses and scroll
// events) and the default input handler: pointer presses, hover, Tab focus,
// Return and Space activation, Escape, scroll events.
#include <cmath>

#include "ui/view/view.h"

namespace klu {

namespace {

// The slop widens hit tests for touch; the radius is how far a finger may stray and still tap.
constexpr float kTouchSlop = 6;
constexpr float kTapRadius = 10;

// Left squared to spare the root; callers compare it with the squared radius.
float squaredDistance(float ax, float ay, float bx, float by) {
  float dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

}  // namespace

// Refreshes first, so hit tests and id lookups below see current elements. Gestures get the event
// before onInput does, which lets a pending tap or a running pan swallow it.
bool View::handleEvent(const KLUEvent* e) {
  if (!e) return false;
  refresh();
  if (isPointerEvent(e->type)) pointerKind = static_cast<uint8_t>(e->pointerKind);
  if (e->type == kEventPointerDown && e->pointerKind != kPointerMouse && !replaying && isScrolling()) {
    // Touching a gliding view stops it and starts a pan, pressing nothing.
    stopScrolling();
    tapPending = 0;
    pressedId = 0;
    pressedInside = 0;
    panning = 1;
    panPhase = 1;
    pressEvent = *e;
    lastPointX = e->x;
    lastPointY = e->y;
    redraw = 1;
    return true;
  }
  if (routeGesture(e)) return true;
  const bool taken = onInput(e);
  // A modal sheet takes all input: a key it leaves reaches nothing beneath it, nor its host's shortcuts.
  if (!taken && (e->type == kEventKeyDown || e->type == kEventKeyUp) && hasModalElement()) return true;
  return taken;
}

// Ends the press without running its action. pressEvent, tapRect and the last point are left as
// they are, because routeGesture still reads them after this call.
void View::dropPendingTap() {
  tapPending = 0;
  pressedId = 0;
  pressedInside = 0;
  redraw = 1;
}

// Delivers a pan step as scroll events; true always.
bool View::deliverPan(const KLUEvent* e) {
  // Each step keeps the position of the original press, so the whole pan is reported at one point
  // while only the deltas follow the finger.
  KLUEvent scrollEvent = *e;
  scrollEvent.type = kEventScroll;
  scrollEvent.modifiers = 0;
  scrollEvent.x = pressEvent.x;
  scrollEvent.y = pressEvent.y;
  bool ends = e->type == kEventPointerUp || e->type == kEventPointerCancel;
  // A pan that ends without having moved sends only the closing event.
  if (ends && panPhase == 1 && e->x == lastPointX && e->y == lastPointY) {
    scrollEvent.dx = scrollEvent.dy = 0;
    scrollEvent.scrollPhase = 3;
    panning = 0;
    onInput(&scrollEvent);
    return true;
  }
  // Phases run 1 for the first step, 2 for later ones and 3 for the end. A press at y 100, a drag
  // to 70 and a lift at 60 give dy -30 in phase 1, dy -10 in phase 2, then zero deltas in phase 3.
  scrollEvent.dx = e->x - lastPointX;
  scrollEvent.dy = e->y - lastPointY;
  scrollEvent.scrollPhase = panPhase;
  lastPointX = e->x;
  lastPointY = e->y;
  panning = 0;
  if (e->type == kEventPointerDrag || scrollEvent.dx != 0 || scrollEvent.dy != 0) {
    onInput(&scrollEvent);
    panPhase = 2;
    if (e->type == kEventPointerDrag) {
      panning = 1;
      return true;
    }
  }
  scrollEvent.dx = scrollEvent.dy = 0;
  scrollEvent.scrollPhase = 3;
  onInput(&scrollEvent);
  return true;
}

// Returns true when the gesture used up the event; false passes it on to onInput, even if a
// pending tap was dropped on the way.
bool View::routeGesture(const KLUEvent* e) {
  if (e->type > kEventPointerCancel || e->type < 0) return false;
  if (panning) {
    switch (e->type) {
      case kEventPointerDown:
        panning = 0;
        return false;
      case kEventPointerDrag:
      case kEventPointerUp:
      case kEventPointerCancel:
        return deliverPan(e);
      case kEventLongPress:
        return true;
      default:
        return false;
    }
  }
  if (!tapPending) return false;
  switch (e->type) {
    case kEventPointerDown:
    case kEventScroll:
    case kEventZoom:
    case kEventSecondaryPress:
    case kEventLongPress:
      dropPendingTap();
      return false;
    case kEventPointerDrag:
      // Small movements are swallowed and the press stays: an offset of 6 by 8 is exactly 10 and
      // still a tap, 7 by 8 is not.
      if (squaredDistance(e->x, e->y, pressEvent.x, pressEvent.y) <= kTapRadius * kTapRadius) return true;
      // The finger moved on: the tap becomes a pan.
      dropPendingTap();
      panning = 1;
      panPhase = 1;
      // The swallowed drags never updated the last point, so this first step covers the whole way
      // from the press and the content catches up with the finger.
      return deliverPan(e);
    case kEventPointerUp: {
      // Must come before the replay, which sets the press anew and would otherwise be cleared
      // again.
      dropPendingTap();
      bool nearPress = squaredDistance(e->x, e->y, pressEvent.x, pressEvent.y) <= kTapRadius * kTapRadius;
      // On a large element the finger may lift far from where it pressed, as long as it is within
      // 10 of the element's rectangle.
      bool nearElement = e->x >= tapRect.left - kTapRadius && e->x <= tapRect.right + kTapRadius &&
                         e->y >= tapRect.top - kTapRadius && e->y <= tapRect.bottom + kTapRadius;
      if (nearPress || nearElement) {
        // The tap is delivered now as a press and a lift, both at the original press point, so the
        // lift is tested where the finger first landed. The replaying flag keeps pointerInput from
        // making this press a pending tap again.
        replaying = 1;
        KLUEvent press = pressEvent;
        press.time = e->time;
        onInput(&press);
        KLUEvent up = press;
        up.type = kEventPointerUp;
        up.clickCount = 0;
        onInput(&up);
        replaying = 0;
      }
      return true;
    }
    case kEventPointerCancel:
      dropPendingTap();
      return true;
    default:
      return false;
  }
}

bool View::onInput(const KLUEvent* e) {
  switch (e->type) {
    case kEventPointerDown:
    case kEventPointerDrag:
    case kEventPointerUp:
    case kEventHover:
    case kEventPointerLeft:
    case kEventPointerCancel:
      return pointerInput(e);
    case kEventScroll: {
      // Content that fits leaves the event to others, unless a scroll is still running and has to
      // be finished.
      if (contentHeight <= height && !scroll.busy()) return false;
      float x = 0, before = scrollY;
      // Only the vertical axis scrolls: x is a throwaway and its bounds are zero.
      bool taken = scroll.handleEvent(*e, &x, &scrollY, ScrollBounds{0, 0, 0, 0, 1}, scrollBoundsY());
      if (scrollY != before) afterScroll();
      return taken;
    }
    case kEventKeyDown:
      if (e->keyCode == kKeyTab) {
        moveFocus((e->modifiers & kModShift) ? -1 : 1);
        return true;
      }
      if (e->keyCode == kKeyReturn || e->keyCode == kKeySpace) {
        // A focused id whose element no longer exists leaves the key unhandled. A disabled element
        // takes the key but does nothing.
        int i = focusId ? elements.indexOf(focusId) : -1;
        if (i < 0) return false;
        if (!(elements[i].flags & kElementDisabled)) {
          redraw = 1;
          // Copied so that the action may change the element list without invalidating its
          // argument.
          Element chosen = elements[i];
          onAction(chosen, 1);
        }
        return true;
      }
      // Taken only when there is focus to clear, so a second Escape goes unhandled.
      if (e->keyCode == kKeyEscape && focusId) {
        focusId = 0;
        redraw = 1;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// A press only marks the element; its action runs on the lift, and only if that lands on the same
// element.
bool View::pointerInput(const KLUEvent* e) {
  float slop = touchNow() ? kTouchSlop : 0;
  switch (e->type) {
    case kEventPointerDown: {
      int i = elements.hitTest(e->x, e->y, scrollY, slop);
      if (i >= 0) {
        const Element& el = elements[i];
        // A disabled element still takes the press, so it neither clears the focus nor starts a
        // pan.
        if (el.flags & kElementDisabled) return true;
        pressedId = el.id;
        pressedInside = 1;
        hoverId = 0;
        redraw = 1;
        // A finger may yet turn into a pan, so its press is held as a pending tap that
        // routeGesture settles. Other pointers press at once.
        if (e->pointerKind == kPointerTouch && !replaying) {
          tapPending = 1;
          panning = 0;
          tapRect = elements.screenRect(el, scrollY);
          pressEvent = *e;
          lastPointX = e->x;
          lastPointY = e->y;
        }
        return true;
      }
      // On empty ground a finger or pen starts a pan when there is something to scroll; this
      // leaves the focus alone, whereas a mouse press there clears it.
      if (e->pointerKind != kPointerMouse && contentHeight > height) {
        panning = 1;
        panPhase = 1;
        pressEvent = *e;
        lastPointX = e->x;
        lastPointY = e->y;
        return true;
      }
      if (focusId) {
        focusId = 0;
        redraw = 1;
      }
      return false;
    }
    case kEventPointerDrag: {
      if (!pressedId) return false;
      int i = elements.hitTest(e->x, e->y, scrollY, slop);
      // Sliding off the element and back switches the pressed look without losing the press.
      uint8_t inside = i >= 0 && elements[i].id == pressedId;
      if (inside != pressedInside) {
        pressedInside = inside;
        redraw = 1;
      }
      return true;
    }
    case kEventPointerUp: {
      if (!pressedId) return false;
      uint32_t pressed = pressedId;
      // The press is cleared before the action runs, so onAction sees a view with nothing pressed.
      pressedId = 0;
      pressedInside = 0;
      redraw = 1;
      int i = elements.hitTest(e->x, e->y, scrollY, slop);
      if (i >= 0 && elements[i].id == pressed) {
        // The press cleared the hover; it returns here without waiting for the next move, except
        // for touch.
        if (e->pointerKind != kPointerTouch) hoverId = pressed;
        Element chosen = elements[i];
        onAction(chosen, 1);
      }
      return true;
    }
    case kEventHover: {
      int i = elements.hitTest(e->x, e->y, scrollY, slop);
      uint32_t id = i >= 0 ? elements[i].id : 0;
      // The shape is 0 over nothing, 2 over a text field and 1 over other elements.
      int32_t shape = i < 0 ? 0 : elements[i].kind == kRoleTextField ? 2 : 1;
      if (id != hoverId || shape != pointerShape) redraw = 1;
      hoverId = id;
      pointerShape = shape;
      pointerInside = 1;
      lastX = e->x;
      lastY = e->y;
      return i >= 0;
    }
    case kEventPointerLeft:
      if (hoverId) redraw = 1;
      hoverId = 0;
      pointerInside = 0;
      pointerShape = 0;
      return false;
    case kEventPointerCancel:
      if (pressedId) redraw = 1;
      pressedId = 0;
      pressedInside = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace klu
