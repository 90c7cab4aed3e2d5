// The pointer self-test's density section: touch or desktop metrics against
// the window's posture and the kind of the last press, when the switch
// happens, and what follows it (the toolbar's height, the text system's
// shaping size).
#include <cmath>

#include "shells/desktop/selftest/pointer/pointer_self_test.h"
#include "shells/desktop/window/app_window.h"
#include "shells/text/text_system.h"

namespace klshell {
namespace {

float runWidth(AppWindow& window) {
  TextSystem* text = window.textSystem();
  const ShapedRun* run = text ? text->shape(0, 0, "Kelto shapes this once", 22) : nullptr;
  return run ? run->width : 0;
}

}  // namespace

void densityChecks(PointerRig& rig, const PaneSpot& code) {
  AppWindow& w = *rig.window;
  const float x = code.x, y = code.y, cw = code.width, ch = code.height;
  w.touchKeyboard()->onInputPane({});
  rig.advance(3);
  w.setTabletState(false, false);
  rig.check("density: laptop posture after fingers stays touch (the last press was a finger's)", w.touchMode());
  rig.mouseClick(x + 0.6f * cw, y + 0.2f * ch);
  rig.advance(3);
  const float t1 = rig.panesTop();
  rig.check("density: a mouse's click brings the desktop's (laptop, no touch screen)", !w.touchMode());
  const float wd = runWidth(w);
  w.setTabletState(true, false);
  rig.check("density: tablet posture without a touch screen stays desktop", !w.touchMode());
  w.setTabletState(true, true);
  rig.advance(3);
  const float t2 = rig.panesTop();
  rig.check("density: tablet posture with a touch screen is touch", w.touchMode());
  rig.check("density: at touch density the toolbar is taller", t2 > t1, formatFixed3(t1) + " -> " + formatFixed3(t2));
  const float wt = runWidth(w);
  rig.check("density: a run shaped at desktop density is shaped again at touch's (the body's 13 -> 16)",
            wt > 1.15f * wd, formatFixed3(wd) + " -> " + formatFixed3(wt));
  rig.picture("touch-code");
  w.setTabletState(false, true);
  rig.advance(3);
  const float t3 = rig.panesTop();
  rig.check("density: back to laptop posture, desktop", !w.touchMode() && std::fabs(t3 - t1) <= 0.5f,
            formatFixed3(t3));
  const float w2 = runWidth(w);
  rig.check("density: back at desktop density, the run has its desktop width again", std::fabs(w2 - wd) <= 0.01f,
            formatFixed3(w2));
  rig.picture("desktop-code");
  // From here input and check follow each other with no frame between: the switch is synchronous.
  const float qx = x + 0.3f * cw, qy = y + 0.3f * ch;
  rig.finger(0, kFirstFinger, qx, qy);
  rig.check("density: a finger down doesn't change it under the finger", !w.touchMode());
  rig.finger(2, kFirstFinger, qx, qy);
  rig.check("density: once the finger lifts, the last press was a finger's: touch", w.touchMode());
  rig.advance(3);
  rig.penTap(qx + 50, qy + 20);
  rig.check("density: a pen's tap leaves it", w.touchMode());
  rig.mouseClick(qx + 90, qy + 40);
  rig.check("density: a mouse's click: desktop", !w.touchMode());
  rig.fingerTap(kSecondFinger, qx + 120, qy);
  rig.check("density: a finger again: touch", w.touchMode());
  rig.wheelNotch(qx, qy);
  rig.check("density: a mouse wheel: desktop", !w.touchMode());
  w.setTabletState(true, true);
  rig.check("density: tablet posture again: touch", w.touchMode());
  // Linux desktops report no tablet posture: read again, the window is a laptop's.
  w.postureChanged();
  rig.check("density: the desktop's posture read again (Linux reports no tablet posture, so laptop)",
            !w.tabletPosture() && !w.touchMode(),
            std::string("slate ") + (w.tabletPosture() ? "1" : "0") + ", touch screen " +
                (w.touchScreen() ? "1" : "0") + ", density " + (w.touchMode() ? "touch" : "desktop"));
}

}  // namespace klshell
