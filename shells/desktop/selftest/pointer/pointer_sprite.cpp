// The pointer self-test's sprite canvas section: the project's hero picture
// in a Sprite pane, in tablet posture with a touch screen, under fingers
// (a stroke, a second finger that cancels it, a pinch, a pan, a third finger
// that is ignored) and a pen (hover, pressure, a palm under it, the barrel
// button's menu), then a finger that pans once a pen has drawn.
#include <cmath>
#include <cstring>
#include <vector>

#include "shells/desktop/base/scale.h"
#include "shells/desktop/selftest/pointer/pointer_self_test.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/access_node.h"

namespace klshell {
namespace {

// The kind handed to klu_chrome_open_file for hero.png; spriteChecks then looks for the resulting
// pane by kViewSprite.
constexpr int kSpritePaneKind = 5;
using PenStep = PointerRig::PenStep;

// A rectangle in client points, the unit the rig's finger and pen positions are given in; toPixels
// converts it for picture crops.
struct CanvasRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The canvas's accessibility node, in client points; false when the view has none.
bool findCanvas(const PaneSpot& pane, CanvasRect* out) {
  // The accessibility tree is built anew on each call, so the answer follows the canvas's present
  // place. Node positions are relative to the view, hence the pane's origin is added: a pane at x
  // 200 with a node at x 10 gives 210. On false, out is left as it was, which spriteChecks relies
  // on when it looks a second time.
  if (!pane.view) return false;
  klu_view_access_build(pane.view);
  const int count = klu_view_access_count(pane.view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(pane.view, unsigned(i), &node)) continue;
    if (node.idText && std::strcmp(node.idText, "sprite.canvas") == 0) {
      *out = CanvasRect{pane.x + node.x, pane.y + node.y, node.width, node.height};
      return true;
    }
  }
  return false;
}

// Reads the state the sprite checks compare: the edited image, the event counters and the canvas
// pixels. It borrows the rig and the window, and keeps the pane's id rather than its PaneSpot, so
// each lookup gets the pane's current view and position.
struct SpriteRig {
  PointerRig& rig;
  AppWindow& w;
  int paneId = 0;

  // The image the Sprite pane edits now, its pane looked up again by id.
  std::vector<uint8_t> image() const {
    PaneSpot spot;
    // A closed project or a vanished pane gives an empty image, which is why the first drawing
    // check also asks that b1 is not empty.
    for (int i = 0; w.project() && w.project()->paneAt(i, &spot); ++i)
      if (spot.id == paneId) return editedImagePng(spot.view);
    return {};
  }
  // out is overwritten by each pane passed on the way, so it means something only when the result
  // is true.
  bool pane(PaneSpot* out) const {
    for (int i = 0; w.project() && w.project()->paneAt(i, out); ++i)
      if (out->id == paneId) return true;
    return false;
  }
  // A running total since the window was made; the checks compare it with a value noted before the
  // gesture.
  uint32_t kind(int type) const { return w.eventsByKind[type]; }
  // Cuts to rig.cropX0 to cropY1, so spriteChecks sets those four before its first crop.
  std::vector<uint32_t> crop(const std::string& name) {
    std::vector<uint32_t> pixels;
    rig.picture(name, &pixels);
    return rig.cropPixels(pixels);
  }
};

std::string count(uint32_t n) { return std::to_string(n); }

}  // namespace

// Three groups work on one open image, and each snapshot is judged against the one before: the
// finger stroke makes b1, the cancelled stroke (b2) and the pinch and pan (b3) must equal b1, the
// pen must change it (b4), and the barrel press (b5) and the last finger stroke (b6) must leave b4
// alone. Group 1 has to come first, because a finger draws only until a pen has drawn; group 3
// checks the other side of that.
bool spriteChecks(PointerRig& rig) {
  AppWindow& w = *rig.window;
  // The menus the pen's barrel asks for are answered at once, with no row chosen and nothing shown.
  w.menuOverride = true;
  w.menuOverrideRow = 0;
  // Leaving tablet posture and giving it three frames first makes the next call a real change,
  // whatever state the density section left.
  w.setTabletState(false, false);
  rig.advance(3);
  w.setTabletState(true, true);
  w.project()->runWorkspaceCommand("workspace.pixel-art");
  klu_chrome_open_file(w.project()->workspace(), "hero.png", kSpritePaneKind);
  rig.advance(3);

  // Group 1, touch before any pen.
  PaneSpot pane;
  const bool found = rig.pane(kViewSprite, &pane);
  rig.check("hero.png opens in a Sprite pane", found);
  // Without the pane there is nothing to aim at, so false ends the whole run; a missing canvas
  // node only fails its check, and the pane's own rectangle stands in.
  if (!found) return false;
  SpriteRig sr{rig, w, pane.id};
  CanvasRect canvas;
  const bool hasCanvas = findCanvas(pane, &canvas);
  rig.check("the sprite's canvas is found", hasCanvas);
  if (!hasCanvas) canvas = CanvasRect{pane.x, pane.y, pane.width, pane.height};
  // Starting 30 % across leaves room on the right, since the second finger travels as far as sx +
  // 300.
  const float sx = canvas.x + 0.3f * canvas.width, sy = canvas.y + 0.5f * canvas.height;
  const float scale = w.scale();
  // The pictures are in pixels and the canvas in points, so the crop is scaled; it stops 30 points
  // above the canvas's lower edge.
  rig.cropX0 = toPixels(canvas.x, scale);
  rig.cropY0 = toPixels(canvas.y, scale);
  rig.cropX1 = toPixels(canvas.x + canvas.width, scale);
  rig.cropY1 = toPixels(canvas.y + canvas.height - 30, scale);

  const std::vector<uint8_t> b0 = sr.image();
  rig.fingerStroke(sx, sy, 60, 0);
  rig.advance(3);
  const std::vector<uint8_t> b1 = sr.image();
  rig.check("touch: before any pen, a finger draws", !b1.empty() && b1 != b0,
            count(uint32_t(b0.size())) + " -> " + count(uint32_t(b1.size())) + " bytes");
  // Both totals are noted before the stroke, so that the one cancel and the ten zooms can be
  // counted exactly from here.
  const uint32_t m0 = sr.kind(klu::kEventZoom), c0 = sr.kind(klu::kEventPointerCancel);
  const std::vector<uint32_t> strokeBefore = sr.crop("stroke-before");
  // The stroke, the cancel, the pinch and the pan are one touch sequence: the fingers stay down.
  rig.finger(0, kFirstFinger, sx, sy + 12);
  for (int k = 1; k <= 4; ++k) rig.finger(1, kFirstFinger, sx + 12.0f * float(k), sy + 12);
  const std::vector<uint32_t> strokeDrawing = sr.crop("stroke-drawing");
  // Lands while the first finger is still down at sx + 48, which turns the stroke into a pair 112
  // points apart.
  rig.finger(0, kSecondFinger, sx + 160, sy + 12);
  rig.advance(3);
  const std::vector<uint8_t> b2 = sr.image();
  const std::vector<uint32_t> pinchBefore = sr.crop("pinch-before");
  rig.check("touch: the first finger's stroke was drawing (the picture changed under it)",
            strokeDrawing != strokeBefore);
  rig.check("touch: a second finger cancels it (POINTER_CANCEL, the image as before the stroke)",
            sr.kind(klu::kEventPointerCancel) == c0 + 1 && b2 == b1, count(sr.kind(klu::kEventPointerCancel)));
  rig.check("touch: the cancelled stroke is off the canvas (the picture as before it)", pinchBefore == strokeBefore);
  // The gap between the fingers grows from 152 points in the first round to 312 in the fifth. Ten
  // finger moves are made, and each must bring its own zoom event, hence m0 + 10.
  for (int i = 1; i <= 5; ++i) {
    rig.finger(1, kFirstFinger, sx + 48 - 20.0f * float(i), sy + 30);
    rig.finger(1, kSecondFinger, sx + 160 + 20.0f * float(i), sy + 30);
  }
  rig.check("touch: two fingers spreading send MAGNIFY", sr.kind(klu::kEventZoom) >= m0 + 10,
            count(sr.kind(klu::kEventZoom)));
  const std::vector<uint32_t> pinchAfter = sr.crop("pinch-after");
  rig.check("touch: the pinch zooms the sprite (the picture changed)", pinchAfter != pinchBefore);
  const uint32_t s0 = sr.kind(klu::kEventScroll);
  // Both fingers shift by the same 10 and 8 points a round, so the gap is 312 again at the end of
  // each. Eight moves must give at least eight scrolls.
  for (int i = 1; i <= 4; ++i) {
    const float y = sy + 30 + 8.0f * float(i);
    rig.finger(1, kFirstFinger, sx - 52 + 10.0f * float(i), y);
    rig.finger(1, kSecondFinger, sx + 260 + 10.0f * float(i), y);
  }
  rig.check("touch: the pair moving together pans (SCROLL)",
            sr.kind(klu::kEventScroll) >= s0 + 8 && w.lastEvent.type == klu::kEventScroll &&
                w.lastEvent.pointerKind == klu::kPointerTouch,
            count(sr.kind(klu::kEventScroll)));
  // eventsSent counts every kind together, so an unchanged total shows that the third finger sent
  // nothing at all.
  const uint32_t t0 = w.eventsSent;
  rig.finger(0, kThirdFinger, sx + 100, sy + 100);
  rig.finger(1, kThirdFinger, sx + 120, sy + 100);
  rig.finger(2, kThirdFinger, sx + 120, sy + 100);
  rig.check("touch: a third finger is ignored", w.eventsSent == t0, count(w.eventsSent - t0));
  rig.rest(0.1);
  rig.finger(2, kFirstFinger, sx - 12, sy + 62);
  // Noted between the two lifts: the first must add exactly one event, the second none, so t1 is
  // t0 + 1 and the total then stays at t1.
  const uint32_t t1 = w.eventsSent;
  const KLUEvent afterFirst = w.lastEvent;
  rig.finger(2, kSecondFinger, sx + 300, sy + 62);
  rig.check("touch: the first finger up ends the pan (one SCROLL ENDED), the pair over once both lift",
            t1 == t0 + 1 && afterFirst.type == klu::kEventScroll && afterFirst.scrollPhase == 3 && w.eventsSent == t1,
            count(w.eventsSent - t0));
  rig.advance(3);
  const std::vector<uint8_t> b3 = sr.image();
  rig.check("touch: pinch and pan drew nothing", b3 == b1);

  // Group 2, the pen, at the canvas's centre as it stands now.
  PaneSpot now;
  // The pinch and pan may have moved the canvas node, so it is looked up again; if that fails, the
  // earlier rectangle stays in use.
  if (sr.pane(&now)) findCanvas(now, &canvas);
  const float px = canvas.x + 0.5f * canvas.width, py = canvas.y + 0.5f * canvas.height;
  rig.pen(PenStep::hover, px, py);
  rig.check("pen: hovering in range is a MOVE from the PENCIL",
            w.lastEvent.type == klu::kEventHover && w.lastEvent.pointerKind == 2);
  rig.pen(PenStep::press, px, py, 700.0f / 1024);
  // 700 / 1024 is exactly 0.68359375; the small tolerance allows for rounding on the way through
  // the window.
  rig.check("pen: the press is the PENCIL's, with its pressure (700 / 1024)",
            w.lastEvent.type == klu::kEventPointerDown && w.lastEvent.pointerKind == 2 &&
                std::fabs(w.lastEvent.pressure - 0.68359375f) < 0.0001f,
            "source " + std::to_string(w.lastEvent.pointerKind) + ", pressure " + formatFixed3(w.lastEvent.pressure));
  const uint32_t t2 = w.eventsSent;
  rig.finger(0, kThirdFinger, px - 120, py + 60);
  rig.finger(1, kThirdFinger, px - 100, py + 70);
  rig.check("pen: a palm landing while it draws is ignored (no cancel, nothing sent)", w.eventsSent == t2,
            count(w.eventsSent - t2));
  for (int i = 1; i <= 6; ++i)
    rig.pen(PenStep::drag, px + 8.0f * float(i), py + 4.0f * float(i), float(300 + 100 * i) / 1024);
  // The last of the six drags has pressure (300 + 600) / 1024 = 0.87890625, so this shows that the
  // press's value was not simply kept.
  rig.check("pen: a drag carries the pressure as it changes",
            w.lastEvent.type == klu::kEventPointerDrag && std::fabs(w.lastEvent.pressure - 0.87890625f) < 0.0001f,
            formatFixed3(w.lastEvent.pressure));
  rig.pen(PenStep::release, px + 48, py + 24);
  rig.finger(2, kThirdFinger, px - 100, py + 70);
  rig.check("pen: its release is an UP", w.lastEvent.type == klu::kEventPointerUp && w.lastEvent.pointerKind == 2);
  rig.pen(PenStep::outOfRange, px + 48, py + 24);
  rig.advance(3);
  const std::vector<uint8_t> b4 = sr.image();
  rig.check("pen: it draws", b4 != b3);
  rig.check("density: still touch after the pen (a pen's press leaves it)", w.touchMode());
  const uint32_t x0 = sr.kind(klu::kEventSecondaryPress);
  const int32_t u0 = w.menusShown;
  rig.pen(PenStep::hover, px, py - 40, 0, true);
  rig.pen(PenStep::press, px, py - 40, 500.0f / 1024, true);
  const KLUEvent afterPress = w.lastEvent;
  // Taken after the press, so the drag and the release below must leave the total unchanged.
  const uint32_t t3 = w.eventsSent;
  rig.pen(PenStep::drag, px + 30, py - 40, 500.0f / 1024, true);
  rig.pen(PenStep::release, px + 30, py - 40, 0, true);
  rig.check("pen: the barrel button's press is a CONTEXT_MENU from the PENCIL",
            sr.kind(klu::kEventSecondaryPress) == x0 + 1 && afterPress.type == klu::kEventSecondaryPress &&
                afterPress.pointerKind == 2);
  rig.check("pen: the barrel press's drag and release reach nothing", w.eventsSent == t3, count(w.eventsSent - t3));
  rig.pen(PenStep::outOfRange, px + 30, py - 40);
  rig.advance(3);
  rig.info("the sprite's menus asked for by the barrel press: " + std::to_string(w.menusShown - u0) +
           " (each answered \"none\" at once, never on screen)");
  const std::vector<uint8_t> b5 = sr.image();
  rig.check("pen: the barrel press drew nothing", b5 == b4);

  // Group 3, touch after the pen.
  const uint32_t d0 = sr.kind(klu::kEventPointerDrag);
  // The crop is still the rectangle measured in group 1. The same kind of stroke that drew there
  // must now move the picture and leave the image bytes equal to b5.
  const std::vector<uint32_t> penThenFingerBefore = sr.crop("pen-then-finger-before");
  rig.fingerStroke(px - 60, py + 30, 50, 30);
  rig.check("touch after the pen: the finger's stroke reaches the sprite as TOUCH",
            sr.kind(klu::kEventPointerDrag) >= d0 + 6 && w.lastEvent.pointerKind == klu::kPointerTouch);
  const std::vector<uint32_t> penThenFingerAfter = sr.crop("pen-then-finger-after");
  const std::vector<uint8_t> b6 = sr.image();
  rig.check("touch after the pen: the finger draws nothing", b6 == b5);
  rig.check("touch after the pen: the finger pans the canvas (the picture moved)",
            penThenFingerAfter != penThenFingerBefore);
  rig.check("density: touch for the pixel art picture", w.touchMode());
  rig.picture("touch-pixel-art");
  return true;
}

}  // namespace klshell
