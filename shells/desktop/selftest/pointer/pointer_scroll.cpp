// The pointer self-test's scrolling section: a long text in the code view
// under two-finger pans, flings, a finger that catches a glide and a wheel
// notch, with the rubber band at the top edge and its spring back. Readings
// are the caret's top: the caret stays on its line, so it moves with the text.
#include <algorithm>
#include <cmath>
#include <vector>

#include "shells/desktop/selftest/pointer/pointer_self_test.h"
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/text_state.h"

namespace klshell {
namespace {

// Linux desktops keep no wheel-lines setting: the window steps the usual 3 lines a notch.
constexpr int kWheelLines = 3;

struct Scroller {
  PointerRig& rig;

  // The caret's top with its sign turned, so that scrolling down makes the reading grow: a caret
  // going from 50 to -70 takes it from -50 to 70, a rise of 120. A missing pane or text state
  // gives 0, which looks like a real reading.
  float reading() const {
    PaneSpot pane;
    if (!rig.pane(1, &pane)) return 0;
    const KLUTextState* state = klu_view_text_state(pane.view);
    return state ? -state->caretY : 0;
  }
  int caret() const {
    PaneSpot pane;
    if (!rig.pane(1, &pane)) return -1;
    const KLUTextState* state = klu_view_text_state(pane.view);
    return state ? state->selectionStart : -1;
  }
  // n frames one at a time, a reading after each.
  std::vector<float> frames(int n) const {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      rig.advance(1);
      out.push_back(reading());
    }
    return out;
  }
};

bool near(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

}  // namespace

// Returns false only when no code pane is found. The parts run in order on one text and each
// starts from the scroll position the last one left, so moving or removing a drag shifts the
// figures after it.
bool scrollChecks(PointerRig& rig) {
  AppWindow& w = *rig.window;
  Scroller sc{rig};
  // Switched off and on again with frames between, so the section doesn't depend on the tablet
  // state it was entered with.
  w.setTabletState(false, false);
  rig.advance(3);
  w.setTabletState(true, true);
  w.project()->runWorkspaceCommand("workspace.code");
  rig.advance(3);
  PaneSpot pane;
  const bool found = rig.pane(1, &pane);
  rig.check("scroll: the Code workspace has a code pane again", found);
  if (!found) return false;
  std::string text;
  for (int n = 1; n <= 200; ++n) text += "# line " + std::to_string(n) + " of a long file, for scrolling\n";
  klu_view_code_set_text(pane.view, text.data(), unsigned(text.size()));
  rig.advance(3);
  rig.pane(1, &pane);
  rig.info("scroll: code pane " + formatFixed3(pane.width) + "x" + formatFixed3(pane.height) + " at " +
           formatFixed3(pane.x) + "," + formatFixed3(pane.y));
  const float cx = pane.x + 0.55f * pane.width;
  rig.dragX = cx;
  rig.dragTop = pane.y;
  rig.dragHeight = pane.height;
  // Puts the caret on a line near the top, away from where the later drags run. After half a
  // second of frames its reading becomes s0, which stands for the top edge in the checks below, so
  // the content must be resting there now.
  rig.fingerTap(kThirdFinger, cx, pane.y + 0.1f * pane.height);
  sc.frames(30);
  const float s0 = sc.reading();
  uint32_t phases0[6];
  std::copy(std::begin(w.scrollsByPhase), std::end(w.scrollsByPhase), phases0);

  // Rubber band and spring back.
  const float y0 = pane.y + 0.15f * pane.height;
  rig.finger(0, kFirstFinger, cx - 40, y0);
  rig.finger(0, kSecondFinger, cx + 40, y0);
  std::vector<float> pull;
  for (int i = 1; i <= 10; ++i) {
    rig.finger(1, kFirstFinger, cx - 40, y0 + 15.0f * float(i));
    rig.finger(1, kSecondFinger, cx + 40, y0 + 15.0f * float(i));
    rig.advance(1);
    // Positive while the content hangs below its resting place: the caret has sunk, so the reading
    // has dropped under s0.
    pull.push_back(s0 - sc.reading());
  }
  rig.rest(0.1);
  rig.advance(1);
  const float h = s0 - sc.reading();
  rig.check("scroll: pulled 150 points past the top, the content bands (shows less than the pull)", h > 10 && h < 112.5f,
            formatFixed3(h) + " points shown");
  // Each step must show less than the one before. Pulls of 14, 27 and 39 pass, as they grow by 14,
  // 13 and 12; 14, 27 and 41 fail, since the last step grew by 14.
  bool resists = pull.size() == 10 && pull[0] < 15 && pull[1] - pull[0] < pull[0];
  for (size_t i = 2; resists && i < pull.size(); ++i) resists = pull[i] - pull[i - 1] < pull[i - 1] - pull[i - 2];
  rig.check("scroll: the band resists, more the further it goes (each 15 points of pull shows less than the one before)",
            resists, "first " + formatFixed3(pull[0]) + ", last " + formatFixed3(pull[9] - pull[8]));
  rig.check("scroll: held still, the band holds", std::fabs(h - pull[9]) < 0.01f,
            formatFixed3(pull[9]) + " -> " + formatFixed3(h));
  // Taking the picture runs four more frames with both fingers still down, so the band has to hold
  // through them as well; h was read before.
  rig.picture("scroll-band");
  rig.finger(2, kFirstFinger, cx - 40, y0 + 150);
  rig.finger(2, kSecondFinger, cx + 40, y0 + 150);
  const std::vector<float> back = sc.frames(90);
  rig.check("scroll: lifted, the band springs back (moving, not snapped: still past the edge a frame later)",
            s0 - back[0] > 1 && s0 - back[0] < h, formatFixed3(h) + " -> " + formatFixed3(s0 - back[0]));
  bool damped = true;
  for (size_t k = 1; k < back.size(); ++k) damped = damped && back[k] >= back[k - 1] - 0.001f && back[k] <= s0 + 0.001f;
  rig.check("scroll: the spring back never overshoots into the content (critically damped)", damped);
  // Counts the frames before the first reading within half a point of the edge. Index 35 is the
  // 36th frame, 0.6 s after the lift; if no reading gets there the count ends at 90 and the check
  // fails.
  size_t within = 0;
  while (within < back.size() && !(s0 - back[within] < 0.5f)) ++within;
  rig.check("scroll: back at the edge within half a point in under 0.6 s, and exactly at it once settled",
            within < 36 && back[89] == s0,
            std::to_string(within) + " frames, rests at " + formatFixed3(s0 - back[89]));

  // Pan phases and glides.
  const uint32_t t0 = w.eventsSent;
  const float a = sc.reading();
  std::string letters;
  // Six steps of two fingers are 12 moves, each sending a SCROLL: one B and eleven C, then the E
  // from the first lift. The 0.1 s hold takes the speed away, so nothing glides afterwards.
  rig.twoFingerDrag(0.8f, -120, 6, 0.1, &letters);
  const float b = sc.reading();
  rig.check("scroll: the pan's phases are BEGAN, CHANGED..., then one ENDED as the first finger lifts",
            letters == "B" + std::string(11, 'C') + "E", letters);
  const KLUEvent& last = w.lastEvent;
  rig.check("scroll: the ENDED carries no delta, and the second finger's lift sends nothing after it",
            last.type == klu::kEventScroll && last.scrollPhase == 3 && last.dx == 0 && last.dy == 0,
            std::to_string(w.eventsSent - t0) + " events");
  sc.frames(30);
  const float c = sc.reading();
  rig.check("scroll: held still before lifting, the content moved with the fingers and doesn't glide",
            near(b - a, 120, 0.01f) && near(c - a, 120, 0.01f),
            formatFixed3(b - a) + ", rests at " + formatFixed3(c - a));
  // A second drag like the one before, adding 120 points to the 120 already scrolled. This gives
  // the next fling a known distance to the top.
  rig.twoFingerDrag(0.8f, -120, 6, 0.1);
  sc.frames(30);
  rig.check("scroll: the fling started 240 points down", near(sc.reading() - s0, 240, 0.01f),
            formatFixed3(sc.reading() - s0));
  // Four steps of 20 points are again 1200 points a second, now towards the top. The fingers cover
  // 80 of the 240 points, and the glide is long enough to overrun the remaining 160 and reach the
  // edge with speed left.
  rig.twoFingerDrag(0.3f, 80, 4, 0);
  const std::vector<float> bounce = sc.frames(120);
  const float o = s0 - *std::min_element(bounce.begin(), bounce.end());
  rig.check("scroll: flung at the top, the glide runs past the edge (bounces)", o > 3, formatFixed3(o) + " points past it");
  rig.check("scroll: the bounce is at most the core's 120 points", o <= 120.5f, formatFixed3(o));
  rig.check("scroll: then rests exactly at the edge", bounce[119] == s0, formatFixed3(bounce[119] - s0));
  const float g0 = sc.reading();
  float g1 = 0;
  rig.twoFingerDrag(0.8f, -120, 6, 0, nullptr, [&] { g1 = sc.reading(); });
  const std::vector<float> glide = sc.frames(240);
  rig.check("scroll: a fling's fingers moved the content 120 points", near(g1 - g0, 120, 0.01f), formatFixed3(g1 - g0));
  rig.check("scroll: lifted, it glides on (a frame later it has moved on)", glide[0] - g1 > 5,
            formatFixed3(glide[0] - g1));
  bool slows = true;
  // This first stretch runs from the first finger's lift to the end of the next frame, 1/120 +
  // 1/60 s, so it is longer than the single frames after it. That makes it a fitting upper limit
  // for the first comparison in the loop.
  float previous = glide[0] - g1;
  slows = previous >= -0.001f;
  for (size_t k = 1; k < glide.size(); ++k) {
    const float stepK = glide[k] - glide[k - 1];
    slows = slows && stepK >= -0.001f && stepK <= previous + 0.01f;
    previous = stepK;
  }
  rig.check("scroll: the glide only goes onward, and slows every frame", slows);
  // The tolerance of 59.3 accepts 533.7 to 652.3 points, measured from g1, the reading taken
  // between the two lifts, so the 120 points moved by the fingers are left out.
  rig.check("scroll: the glide is UIScrollView's for 1200 points a second (593 +- 10 %)",
            std::fabs((glide[239] - g1) - 593) < 59.3f, formatFixed3(glide[239] - g1) + " points");
  rig.check("scroll: it has stopped (the last half second still)", glide[239] == glide[209]);

  // Catch and wheel.
  rig.twoFingerDrag(0.8f, -120, 6, 0);
  // Eight frames in, the glide is still fast; the ninth measures its speed and shows that the
  // landing finger has something to stop.
  sc.frames(8);
  const float f8 = sc.reading();
  sc.frames(1);
  const float f9 = sc.reading();
  const uint32_t q = w.eventsByKind[klu::kEventPointerDown];
  const int o0 = sc.caret();
  const float py = pane.y + 0.5f * pane.height;
  rig.finger(0, kThirdFinger, cx, py);
  // Read right after the landing, before any frame. The 30 readings with the finger down and the
  // 30 after its lift must equal it exactly, so a glide that resumed on the lift would fail too.
  const float L = sc.reading();
  std::vector<float> held = sc.frames(30);
  rig.finger(2, kThirdFinger, cx, py);
  const std::vector<float> after = sc.frames(30);
  held.insert(held.end(), after.begin(), after.end());
  rig.check("scroll: the glide was moving when the finger landed", f9 - f8 > 1, formatFixed3(f9 - f8) + " points a frame");
  const bool caught = std::all_of(held.begin(), held.end(), [&](float r) { return r == L; });
  rig.check("scroll: a finger landing catches it (the content still under it, and after it lifts)",
            caught && w.eventsByKind[klu::kEventPointerDown] == q + 1, formatFixed3(L) + " -> " + formatFixed3(held[59]));
  // The landing did send a POINTER_DOWN, as the check above counts, yet the selection start must
  // stay put.
  rig.check("scroll: the catch pressed nothing (the caret where it was)", sc.caret() == o0);
  rig.twoFingerDrag(0.8f, -120, 6, 0);
  sc.frames(8);
  const uint32_t m = w.scrollsByPhase[0];
  const float w0 = sc.reading();
  // The clock stands still between the two readings, so their difference is the notch alone: 12
  // points times 3 lines, 36. Thirty frames later the reading must be the same, which shows that
  // the glide ended and didn't just pause.
  rig.wheelNotch(cx, py);
  const float w1 = sc.reading();
  sc.frames(30);
  const float w2 = sc.reading();
  rig.check("scroll: the wheel's notch is a SCROLL STEP", w.scrollsByPhase[0] == m + 1 && w.lastEvent.scrollPhase == 0);
  rig.check("scroll: a notch during a glide stops it and moves by the notch alone",
            near(w1 - w0, 12.0f * kWheelLines, 0.01f) && w2 == w1,
            formatFixed3(w1 - w0) + " (a notch: " + std::to_string(12 * kWheelLines) + "), then " + formatFixed3(w2 - w1));
  // Compared with the counts copied at the start of the section, so SCROLLs sent by earlier
  // sections don't matter.
  rig.check("scroll: no system phases from the shell (ENDED_SYSTEM, MOMENTUM: DirectManipulation isn't used)",
            w.scrollsByPhase[4] == phases0[4] && w.scrollsByPhase[5] == phases0[5]);
  rig.info("scroll: SCROLLs by phase in this section: STEP " + std::to_string(w.scrollsByPhase[0] - phases0[0]) +
           ", BEGAN " + std::to_string(w.scrollsByPhase[1] - phases0[1]) + ", CHANGED " +
           std::to_string(w.scrollsByPhase[2] - phases0[2]) + ", ENDED " +
           std::to_string(w.scrollsByPhase[3] - phases0[3]));
  return true;
}

}  // namespace klshell
