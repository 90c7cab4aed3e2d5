/*
 * Checks how a view turns pointer, touch and wheel events into presses, hover, pans and scrolling.
 * A mouse press acts on release if the pointer is still on the element. A touch on a row first
 * waits as a pending tap, which movement turns into a pan and a long press cancels. Pans are
 * passed on as scroll events with phases 1 (begin), 2 (move) and 3 (end). The result of
 * handleEvent tells whether the view consumed the event.
 */
#include <gtest/gtest.h>

#include "tests/ui/test_support/test_view.h"

namespace klu::test {
namespace {

constexpr int kMouse = 0, kTouch = 1;

struct InputFixture : ::testing::Test {
  TestView view;
  void SetUp() override {
    readyView(view);
  }
  // Returns what handleEvent returns, so tests can check consumption and effect together. Time
  // matters only to tests that pass it.
  bool send(int type, float x, float y, int pointer = kMouse, double time = 0) {
    KLUEvent e = pointerEvent(type, x, y, pointer, time);
    return view.handleEvent(&e);
  }
};

TEST_F(InputFixture, AMouseClickActsOnRelease) {
  EXPECT_TRUE(send(kEventPointerDown, 20, 10));
  EXPECT_EQ(view.pressedId, elementId("header.0"));
  EXPECT_TRUE(view.actions.empty());
  EXPECT_TRUE(send(kEventPointerUp, 22, 12));
  ASSERT_EQ(view.actions.size(), 1u);
  EXPECT_EQ(view.actions[0].idText, "header.0");
  EXPECT_EQ(view.hoverId, elementId("header.0"));
  EXPECT_EQ(view.focusId, 0u);  // a press does not move the keyboard focus
}

TEST_F(InputFixture, ReleasingOutsideThePressedElementCallsNothing) {
  send(kEventPointerDown, 20, 10);
  // The press keeps hold of the pointer, so the drag and the release are consumed even outside the
  // element. The second release finds nothing pressed and is not.
  EXPECT_TRUE(send(kEventPointerDrag, 300, 200));
  EXPECT_EQ(view.pressedInside, 0);
  EXPECT_TRUE(send(kEventPointerUp, 300, 200));
  EXPECT_TRUE(view.actions.empty());
  EXPECT_FALSE(send(kEventPointerUp, 300, 200));
}

TEST_F(InputFixture, APressOnADisabledElementIsHandledAndChangesNothing) {
  view.customLayout = [](ElementList& list) {
    int i = list.add(-1, 4, "off", "Off", 10, 10, 60, 40, kActionPress);
    list[i].flags = kElementDisabled;
  };
  view.relayout = 1;
  view.frame(1);
  // Moves the pointer to an empty spot first, so that a hover id found later could only come from
  // the press.
  send(kEventHover, 300, 200);
  EXPECT_TRUE(send(kEventPointerDown, 20, 20));
  EXPECT_EQ(view.pressedId, 0u);
  EXPECT_EQ(view.hoverId, 0u);
}

TEST_F(InputFixture, APressOnNothingClearsTheFocusAndIsNotHandled) {
  view.focusId = elementId("row.0");
  // Focus is cleared even though the event is reported as not handled. A touch on empty space
  // differs: in a tall view it starts a pan and is consumed.
  EXPECT_FALSE(send(kEventPointerDown, 390, 290));
  EXPECT_EQ(view.focusId, 0u);
}

TEST_F(InputFixture, TouchSlopHitsASmallButtonAMousePressDoesNot) {
  view.customLayout = [](ElementList& list) {
    list.add(-1, 4, "tiny", "", 100, 100, 144, 144, kActionPress);
  };
  view.relayout = 1;
  // The frame runs the new layout, so the presses below meet the tiny button and not the old
  // elements.
  view.frame(1);
  // The point is 5 points left of the button, which at 44 points gets no padding; only the touch
  // slop reaches it.
  EXPECT_FALSE(send(kEventPointerDown, 95, 122, kMouse));
  EXPECT_TRUE(send(kEventPointerDown, 95, 122, kTouch));
  EXPECT_EQ(view.pressedId, elementId("tiny"));
}

TEST_F(InputFixture, HoverAndLeaveSetThePointerShape) {
  view.customLayout = [](ElementList& list) {
    list.add(-1, kRoleTextField, "field", "", 10, 10, 200, 40, kActionFocus);
  };
  view.relayout = 1;
  view.frame(1);
  EXPECT_TRUE(send(kEventHover, 20, 20));
  // The shape is reported with the frame, so one has to run after each event before it can be
  // checked.
  EXPECT_EQ(view.frame(2)->pointerShape, 2);
  EXPECT_FALSE(send(kEventPointerLeft, 0, 0));
  EXPECT_EQ(view.frame(3)->pointerShape, 0);
  EXPECT_EQ(view.hoverId, 0u);
}

// Touch taps and pans: each case is a press, a path and a release, and what came of it.
struct TouchCase {
  const char* what;
  float pressX, pressY;
  // Drag positions between press and release. When empty, the release position alone decides.
  std::vector<std::pair<float, float>> moves;
  float upX, upY;
  size_t actions;
  bool scrolled;
};

// The limit for a tap lies between the 9 and 11 points of the first two cases. In the third the
// finger lifts 9 points below the row's edge at 68, which still counts as near. In the last it
// lifts 200 points from the press and 100 to the right of the row.
TEST_F(InputFixture, TouchTapsAndPans) {
  // Row 0 spans 0..200 x 40..68.
  const TouchCase cases[] = {
      {"a tap that wanders 9 points still presses, once", 20, 50, {{29, 50}}, 29, 50, 1, false},
      {"a touch that moves 11 points scrolls instead", 20, 100, {{20, 89}}, 20, 89, 0, true},
      {"lifting 30 points away but near the row taps it", 20, 50, {}, 20, 77, 1, false},
      {"lifting far from both does nothing", 100, 50, {}, 300, 77, 0, false},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.what);
    view.actions.clear();
    view.scrollTo(0);
    send(kEventPointerDown, c.pressX, c.pressY, kTouch, 1);
    EXPECT_TRUE(view.actions.empty());
    for (auto [x, y] : c.moves) send(kEventPointerDrag, x, y, kTouch, 1.01);
    send(kEventPointerUp, c.upX, c.upY, kTouch, 1.02);
    EXPECT_EQ(view.actions.size(), c.actions);
    // A pan counts as scrolled if the offset has moved or an animation is still running.
    EXPECT_EQ(view.scrollY > 0 || view.scroll.animating(), c.scrolled);
    EXPECT_EQ(view.tapPending, 0);
    EXPECT_EQ(view.panning, 0);
    // All cases share one view. A glide left over from a pan would make the next touch stop the
    // glide instead of starting a tap.
    view.scroll.stop();
  }
}

class ScrollRecorder : public TestView {
 public:
  std::vector<KLUEvent> scrolls;
  // Records the scroll events a pan produces, then passes every event on so that the view still
  // scrolls.
  bool onInput(const KLUEvent* e) override {
    if (e->type == kEventScroll) scrolls.push_back(*e);
    return TestView::onInput(e);
  }
};

TEST(TouchPan, APanThatNeverMovedSendsOneEndWithoutDelta) {
  ScrollRecorder v;
  readyView(v);
  KLUEvent down = pointerEvent(kEventPointerDown, 300, 200, kTouch);
  EXPECT_TRUE(v.handleEvent(&down));  // empty space of a tall view starts a pan
  // Empty space has nothing to tap, so the pan starts at the press without waiting for movement.
  EXPECT_EQ(v.panning, 1);
  KLUEvent up = pointerEvent(kEventPointerUp, 300, 200, kTouch);
  EXPECT_TRUE(v.handleEvent(&up));
  ASSERT_EQ(v.scrolls.size(), 1u);
  EXPECT_EQ(v.scrolls[0].scrollPhase, 3);
  EXPECT_EQ(v.scrolls[0].dx, 0);
  EXPECT_EQ(v.scrolls[0].dy, 0);
}

TEST(TouchPan, PanMovesBecomeScrollEventsWithPhases) {
  ScrollRecorder v;
  readyView(v);
  KLUEvent down = pointerEvent(kEventPointerDown, 300, 200, kTouch, 1.0);
  v.handleEvent(&down);
  KLUEvent m1 = pointerEvent(kEventPointerDrag, 300, 180, kTouch, 1.01);
  KLUEvent m2 = pointerEvent(kEventPointerDrag, 300, 150, kTouch, 1.02);
  KLUEvent lp = pointerEvent(kEventLongPress, 300, 150, kTouch, 1.03);
  KLUEvent up = pointerEvent(kEventPointerUp, 300, 140, kTouch, 1.04);
  v.handleEvent(&m1);
  v.handleEvent(&m2);
  EXPECT_TRUE(v.handleEvent(&lp));  // swallowed during a pan
  v.handleEvent(&up);
  // Three pointer events give four scrolls. The release is 10 points beyond the last drag, so that
  // distance goes out as a move of 140 - 150 = -10 before the end, which carries no delta.
  ASSERT_EQ(v.scrolls.size(), 4u);
  EXPECT_EQ(v.scrolls[0].scrollPhase, 1);
  EXPECT_EQ(v.scrolls[0].dy, -20);
  EXPECT_EQ(v.scrolls[0].y, 200);  // at the press point
  EXPECT_EQ(v.scrolls[1].scrollPhase, 2);
  EXPECT_EQ(v.scrolls[2].scrollPhase, 2);
  EXPECT_EQ(v.scrolls[2].dy, -10);
  EXPECT_EQ(v.scrolls[3].scrollPhase, 3);
  EXPECT_EQ(v.scrolls[3].dy, 0);
  EXPECT_GT(v.scrollY, 0);
}

TEST(TouchPan, TouchingAGlidingViewStopsItWithoutPressing) {
  TestView v;
  readyView(v);
  // Puts the view into a glide directly. The press lands on row 0, where a touch on a resting view
  // would start a pending tap.
  v.scroll.modeY = ScrollState::kMomentum;
  v.scroll.velocityY = 500;
  KLUEvent down = pointerEvent(kEventPointerDown, 20, 50, kTouch);
  EXPECT_TRUE(v.handleEvent(&down));
  EXPECT_FALSE(v.isScrolling());
  EXPECT_EQ(v.pressedId, 0u);
  EXPECT_EQ(v.panning, 1);
  KLUEvent up = pointerEvent(kEventPointerUp, 20, 50, kTouch);
  v.handleEvent(&up);
  EXPECT_TRUE(v.actions.empty());
}

TEST(TouchPan, ALongPressDuringAPendingTapCancelsItAndGoesOn) {
  TestView v;
  readyView(v);
  KLUEvent down = pointerEvent(kEventPointerDown, 20, 50, kTouch);
  v.handleEvent(&down);
  EXPECT_EQ(v.tapPending, 1);
  KLUEvent lp = pointerEvent(kEventLongPress, 20, 50, kTouch);
  // Not consumed, unlike during a pan, so the long press can still be used elsewhere. Clearing the
  // pressed id keeps the later lift from acting as a tap.
  EXPECT_FALSE(v.handleEvent(&lp));
  EXPECT_EQ(v.tapPending, 0);
  EXPECT_EQ(v.pressedId, 0u);
}

TEST(TouchPan, AMousePressIsNeverDeferred) {
  TestView v;
  readyView(v);
  KLUEvent down = pointerEvent(kEventPointerDown, 20, 50, kMouse);
  v.handleEvent(&down);
  EXPECT_EQ(v.tapPending, 0);
  EXPECT_EQ(v.pressedInside, 1);
  // Forty points would be far enough for a touch to pan, but a mouse drag neither pans nor
  // scrolls.
  KLUEvent far = pointerEvent(kEventPointerDrag, 20, 90, kMouse);
  v.handleEvent(&far);
  EXPECT_EQ(v.panning, 0);
  EXPECT_EQ(v.scrollY, 0);
}

TEST(WheelScroll, StepsAndClampsWithoutSpring) {
  TestView v;
  readyView(v);
  KLUEvent wheel = scrollEvent(0, -36, 0, 1);  // content moves by minus the delta
  EXPECT_TRUE(v.handleEvent(&wheel));
  EXPECT_EQ(v.scrollY, 36);
  KLUEvent far = scrollEvent(0, -10000, 0, 2);
  v.handleEvent(&far);
  // The content is 640 points high and the view 300, so the offset stops at 340 at once, with no
  // overshoot left to animate.
  EXPECT_EQ(v.scrollY, 640 - 300);
  EXPECT_FALSE(v.isScrolling());
  // Two rows fit into the view, so the largest offset becomes 0 and the old 340 must not survive
  // the relayout.
  v.rows = 2;
  v.relayout = 1;
  v.frame(3);
  EXPECT_EQ(v.scrollY, 0);  // clamped by the relayout
  EXPECT_FALSE(v.handleEvent(&wheel));  // short content takes no wheel
}

}  // namespace
}  // namespace klu::test
