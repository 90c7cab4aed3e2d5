// The pointer self-test's first section: the code workspace under fingers
// (a second finger cancels the first's press and pans the code as SCROLL
// events) and the touch keyboard (asked for only by a finger's tap into a
// field that takes text, docked under shortened panes, floating, and put
// away by a tap where nothing takes text, the caret kept clear above it).
#include <cmath>
#include <cstdio>
#include <string>

#include "shells/desktop/input/touch_keyboard.h"
#include "shells/desktop/selftest/pointer/pointer_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/text_state.h"

namespace klshell {
namespace {

// Must equal the view kind the project reports for the Console; otherwise rig.pane finds nothing
// and the put-away tap is skipped.
constexpr int kConsoleKind = 6;

// Looks the pane and its text state up afresh on each call, because docking the keyboard resizes
// the panes and an earlier PaneSpot would then hold stale numbers. It keeps references only, so
// the rig and its window must outlive it.
struct KeyboardSection {
  PointerRig& rig;
  AppWindow& w;
  TouchKeyboard& kb;

  PaneSpot code() const {
    PaneSpot spot;
    rig.pane(kViewCode, &spot);
    return spot;
  }
  const KLUTextState* textState() const {
    const PaneSpot spot = code();
    return spot.view ? klu_view_text_state(spot.view) : nullptr;
  }
  bool takesText() const {
    const KLUTextState* state = textState();
    return state && state->focused != 0;
  }
  float caretY() const {
    const KLUTextState* state = textState();
    return state ? state->caretY : 0;
  }
  // The code view's caret in screen pixels, as the keyboard sees it.
  ScreenRect caret() const {
    // A caret width or height below 1 is raised to 1, so the rectangle converted to screen pixels
    // keeps some area. Without a text state or a host the result is a default rectangle.
    const KLUTextState* state = textState();
    ShellHost* host = kb.host;
    if (!state || !host) return {};
    return host->toScreen(state->caretX, state->caretY, std::fmax(state->caretWidth, 1.0f),
                          std::fmax(state->caretHeight, 1.0f));
  }
  ScreenRect client() const {
    ScreenRect r;
    if (kb.host) kb.host->clientScreenRect(&r);
    return r;
  }
  void occlude(const ScreenRect& r) { kb.onInputPane(r); }
};

std::string number(long value) { return std::to_string(value); }

}  // namespace

// Returns false only when the workspace has no code pane, and then leaves codeOut untouched; a
// failed check is counted and the run goes on. The steps build on each other: the docked part, for
// instance, needs the caret left low by the tap before it.
bool codeKeyboardChecks(PointerRig& rig, PaneSpot* codeOut) {
  AppWindow& w = *rig.window;
  KeyboardSection s{rig, w, *w.touchKeyboard()};
  w.setTabletState(true, true);
  w.project()->runWorkspaceCommand("workspace.code");
  rig.advance(3);
  PaneSpot code;
  const bool found = rig.pane(kViewCode, &code);
  rig.check("the Code workspace has a code pane", found);
  if (!found) return false;
  std::string text = editorText(code.view);
  for (int n = 1; n <= 160; ++n) text += "# line " + std::to_string(n) + " of a long file, for scrolling\n";
  klu_view_code_set_text(code.view, text.data(), unsigned(text.size()));
  rig.advance(3);
  code = s.code();
  const float X = code.x + 0.55f * code.width, Y = code.y + 0.35f * code.height;
  // A tap this low, at 0.8 of the pane's height, leaves the caret where the docked keyboard will
  // cover it, which a later check relies on.
  const float px = code.x + 0.5f * code.width, py = code.y + 0.8f * code.height;

  // Two fingers: the second cancels the first's press, then both pan the code up by 120 points.
  rig.fingerTap(kFirstFinger, X, Y);
  rig.advance(3);
  const float before = s.caretY();
  const uint32_t scrolls0 = w.eventsByKind[klu::kEventScroll], cancels0 = w.eventsByKind[klu::kEventPointerCancel];
  // The first finger has already moved 4 points, from Y + 100 to Y + 96, when the second lands, so
  // the pan is measured from Y + 96. Six steps of 20 points then bring both to Y + 96 - 120 = Y -
  // 24, where they lift, and the caret should rise by 120.
  rig.finger(0, kFirstFinger, X - 40, Y + 100);
  rig.finger(1, kFirstFinger, X - 40, Y + 96);
  rig.finger(0, kSecondFinger, X + 40, Y + 96);
  for (int i = 1; i <= 6; ++i) {
    const float y = Y + 96 - 20.0f * float(i);
    rig.finger(1, kFirstFinger, X - 40, y);
    rig.finger(1, kSecondFinger, X + 40, y);
  }
  // Time passing without movement takes the speed out of the fingers; lifted at once they could
  // start a glide, and the caret would travel further than the 120 points checked below.
  rig.rest(0.1);
  rig.finger(2, kFirstFinger, X - 40, Y - 24);
  rig.finger(2, kSecondFinger, X + 40, Y - 24);
  rig.advance(3);
  const float after = s.caretY();
  const uint32_t cancels = w.eventsByKind[klu::kEventPointerCancel], scrolls = w.eventsByKind[klu::kEventScroll];
  rig.check("touch: the second finger cancels the first's press", cancels == cancels0 + 1, number(cancels));
  rig.check("touch: two fingers pan as SCROLL", scrolls >= scrolls0 + 6, number(scrolls));
  rig.check("touch: two fingers up, held, then lifted, scroll the code view down (the caret moves up by their travel)",
            std::fabs(before - after - 120) < 1.5f, formatFixed3(before) + " -> " + formatFixed3(after));
  // Compared with 1 and not with an earlier count, so the rig must arrive here with no request
  // counted yet, and the two-finger pan must not have added one.
  rig.check("keyboard: the first finger's tap into the code view asked for it", rig.keyboardAsked == 1,
            number(rig.keyboardAsked));

  // Only a finger asks for the keyboard.
  s.occlude({});
  const unsigned a0 = rig.keyboardAsked;
  rig.mouseClick(px, py);
  rig.advance(3);
  rig.check("keyboard: a mouse's click into the code view doesn't ask for it", rig.keyboardAsked == a0,
            number(long(rig.keyboardAsked) - long(a0)));
  rig.penTap(px + 30, py);
  rig.advance(3);
  rig.check("keyboard: a pen's tap into the code view doesn't ask for it", rig.keyboardAsked == a0,
            number(long(rig.keyboardAsked) - long(a0)));
  rig.check("keyboard: the code view takes text", s.takesText());
  rig.fingerTap(kFirstFinger, px, py);
  rig.advance(3);
  rig.check("keyboard: a finger's tap into the code view asks for it (InputPane.TryShow)",
            rig.keyboardAsked == a0 + 1 && s.kb.shown(), number(long(rig.keyboardAsked) - long(a0)));

  // Docked over the window's bottom 300 pixels, wider than the window and reaching past its bottom.
  rig.advance(3);
  const float b0 = rig.panesBottom();
  const ScreenRect c0 = s.caret();
  const uint32_t caretScrolls0 = s.kb.scrolls;
  const ScreenRect client = s.client();
  // Only the overlap with the window may count: with a client bottom at 1000 this runs from 700 to
  // 1040, and the inset must be 300, not 340. The rectangle is in pixels and the inset in points,
  // so the two figures agree at a scale of 1.
  const ScreenRect docked{client.left - 200, client.bottom - 300, client.right + 200, client.bottom + 40};
  s.occlude(docked);
  rig.advance(5);
  const float inset = s.kb.coveredHeightPoints();
  rig.check("keyboard: docked, it takes 300 points from the window's bottom", std::fabs(inset - 300) <= 0.5f,
            formatFixed3(inset));
  const float b1 = rig.panesBottom();
  const float clientBottom = float(client.bottom - client.top) / w.scale();
  rig.check("keyboard: docked, the panes end above it", b1 < b0 && b1 <= clientBottom - 300 + 0.5f,
            formatFixed3(b0) + " -> " + formatFixed3(b1));
  const ScreenRect c1 = s.caret();
  char line[160];
  std::snprintf(line, sizeof line, "caret bottom %ld -> %ld, keyboard top %ld, scrolls %u", long(c0.bottom),
                long(c1.bottom), long(docked.top), unsigned(s.kb.scrolls - caretScrolls0));
  // The second condition shows that the caret's old place reached under the keyboard, so the first
  // can't pass merely because the caret was already clear.
  rig.check("keyboard: docked, the caret sits above it", c1.bottom <= docked.top && docked.top < c0.bottom, line);
  rig.picture("keyboard-docked");

  // A finger's tap on the Console, which takes no text, puts it away.
  PaneSpot console;
  const bool hasConsole = rig.pane(kConsoleKind, &console);
  rig.check("a pane that takes no text is shown (the Console)", hasConsole);
  if (hasConsole) rig.fingerTap(kThirdFinger, console.x + 0.5f * console.width, console.y + 0.6f * console.height);
  rig.advance(3);
  PaneSpot focused;
  const bool hasFocus = w.project()->focusedPane(&focused);
  const KLUEvent& last = w.lastEvent;
  rig.info("tapped pane kind " + (hasConsole ? std::to_string(console.viewKind) : std::string("-")) + " at " +
           (hasConsole ? formatFixed3(console.x) + "," + formatFixed3(console.y) + " " + formatFixed3(console.width) +
                             "x" + formatFixed3(console.height)
                       : std::string()) +
           ", focused kind " + (hasFocus ? std::to_string(focused.viewKind) : std::string("none")) +
           ", last event type " + std::to_string(last.type) + " at " + formatFixed3(last.x) + "," +
           formatFixed3(last.y));
  rig.check("keyboard: a finger's tap where nothing takes text puts it away (TryHide)",
            rig.keyboardPutAway == 1 && !s.kb.shown(),
            number(rig.keyboardPutAway) + " (focus on " + (s.takesText() ? "the code" : "no text") + ")");
  // The hide request is only counted, so the keyboard's disappearance has to be reported by hand
  // before the panes can grow back.
  s.occlude({});
  rig.advance(3);
  const float b2 = rig.panesBottom();
  rig.check("keyboard: hidden, the panes have the whole window again",
            std::fabs(b2 - b0) <= 0.5f && s.kb.coveredHeightPoints() == 0, formatFixed3(b2));

  // Floating over the caret: no inset, but the caret still moves clear above it.
  code = s.code();
  rig.fingerTap(kFirstFinger, code.x + 0.4f * code.width, code.y + 0.5f * code.height);
  rig.advance(3);
  const ScreenRect d0 = s.caret();
  // Placed to cover the caret: with the caret's top at 400 the keyboard spans 370 to 620, so the
  // caret's bottom must end up at 370 or higher on the screen.
  const ScreenRect floating{d0.left - 150, d0.top - 30, d0.left + 450, d0.top + 220};
  s.occlude(floating);
  rig.advance(5);
  const ScreenRect d1 = s.caret();
  rig.check("keyboard: floating, no inset", s.kb.coveredHeightPoints() == 0);
  std::snprintf(line, sizeof line, "caret %ld..%ld -> %ld..%ld, keyboard %ld..%ld", long(d0.top), long(d0.bottom),
                long(d1.top), long(d1.bottom), long(floating.top), long(floating.bottom));
  rig.check("keyboard: floating over the caret, the caret is moved clear above it", d1.bottom <= floating.top, line);
  // Uncovered again and given three frames, so the spot handed to the caller is measured without a
  // keyboard over the window.
  s.occlude({});
  rig.advance(3);
  *codeOut = s.code();
  return true;
}

}  // namespace klshell
