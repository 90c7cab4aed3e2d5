#include "ui/scroll/scroll_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/test_support/test_view.h"

namespace klu {
namespace {

// A list 500 points high over 5000 points of content, as the view base passes it.
const ScrollBounds kFixedX{0, 0, 0, 0, 1};
const ScrollBounds kList{0, 4500, 500, 1, 1};

struct Pan {
  ScrollState s;
  float x = 0, y = 0;
  bool send(float dx, float dy, int phase, double t, const ScrollBounds& bx = kFixedX,
            const ScrollBounds& by = kList) {
    return s.handleEvent(test::scrollEvent(dx, dy, phase, t), &x, &y, bx, by);
  }
  // Steps at 60 frames a second until the state rests; returns the steps taken.
  int settle(double t, const ScrollBounds& bx = kFixedX, const ScrollBounds& by = kList) {
    int n = 0;
    while (s.animating() && n < 100000) {
      t += 1.0 / 60;
      s.step(t, &x, &y, bx, by);
      ++n;
    }
    return n;
  }
};

TEST(RubberBand, HundredPointsPastTheTopOfAFiveHundredPointView) {
  EXPECT_NEAR(rubberBand(100, 500), (1 - 1 / 1.11) * 500, 1e-3);
  EXPECT_NEAR(rubberBand(100, 500), 49.55, 0.01);
  EXPECT_EQ(rubberBand(-5, 500), 0);
  EXPECT_EQ(rubberBand(5, 0), 0);
  EXPECT_NEAR(rubberBandInverse(rubberBand(100, 500), 500), 100, 1e-2);
  // The inverse caps what it is given just short of the page.
  EXPECT_NEAR(rubberBandInverse(600, 500), (1 / (1 - 0.999) - 1) * 500 / 0.55, 908181.8 * 1e-4);
}

TEST(ScrollDrag, OverscrollStretchesAndSpringsBackToExactlyZero) {
  Pan p;
  EXPECT_TRUE(p.send(0, 50, 1, 1.0));
  EXPECT_TRUE(p.send(0, 50, 2, 1.1));
  EXPECT_NEAR(p.y, -49.55f, 0.01);
  // Letting go after resting: no speed, a spring back.
  EXPECT_TRUE(p.send(0, 0, 3, 1.3));
  EXPECT_EQ(p.s.modeY, ScrollState::kSpring);
  EXPECT_EQ(p.s.springSideY, -1);
  p.settle(1.3);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.s.modeY, ScrollState::kIdle);
}

TEST(ScrollDrag, TheAxisLockWaitsForFourPointsAndFollowsTheDominantAxis) {
  const ScrollBounds both{0, 1000, 500, 1, 1};
  struct Locked {
    const char* what;
    float dx2, dy2;
    float x, y;
    uint8_t lock;
  };
  const Locked table[] = {
      {"mostly horizontal locks to x", -5, -0.5f, 7, 0, ScrollState::kLockX},
      {"mostly vertical locks to y", -0.5f, -5, 0, 7, ScrollState::kLockY},
      {"diagonal moves both", -3, -3, 5, 5, ScrollState::kLockBoth},
  };
  for (const Locked& c : table) {
    SCOPED_TRACE(c.what);
    Pan p;
    p.x = p.y = 0;
    // A first move of 2 points in each axis moves nothing: under 4 points in all.
    EXPECT_TRUE(p.send(-2, -2, 1, 1.0, both, both));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.s.axisLock, ScrollState::kLockUndecided);
    p.send(c.dx2, c.dy2, 2, 1.01, both, both);
    EXPECT_EQ(p.s.axisLock, c.lock);
    EXPECT_NEAR(p.x, c.x, 1e-4);
    EXPECT_NEAR(p.y, c.y, 1e-4);
  }
}

TEST(ScrollDrag, AFreeAxisHasNoThresholdAndNoLock) {
  const ScrollBounds free{0, 0, 0, 0, 0};
  Pan p;
  p.send(-1, -1, 1, 1.0, free, free);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 1);
  EXPECT_EQ(p.s.axisLock, ScrollState::kLockNone);
}

TEST(ScrollFlick, AThousandPointsASecondCoastsAbout493Points) {
  Pan p;
  p.y = 1000;
  p.s.writtenY = 1000;
  p.send(0, 0, 1, 1.0);
  // Content moving down the list at 1000 points a second: 10 points every 10 ms.
  for (int i = 1; i <= 10; ++i) p.send(0, -10, 2, 1.0 + i * 0.01);
  float released = p.y;
  EXPECT_FLOAT_EQ(released, 1100);
  p.send(0, 0, 3, 1.1);
  ASSERT_EQ(p.s.modeY, ScrollState::kMomentum);
  EXPECT_NEAR(p.s.velocityY, 1000, 1);
  p.settle(1.1);
  EXPECT_NEAR(p.y - released, (1000 - 12) / 2.001976869865251, 1.0);
}

TEST(ScrollFlick, ALastSampleOlderThanFiftyMillisecondsGivesNoMomentum) {
  Pan p;
  p.send(0, 0, 1, 1.0);
  for (int i = 1; i <= 5; ++i) p.send(0, -10, 2, 1.0 + i * 0.01);
  p.send(0, 0, 3, 1.0 + 0.05 + 0.06);
  EXPECT_EQ(p.s.modeY, ScrollState::kIdle);
  EXPECT_FALSE(p.s.animating());
}

TEST(ScrollFlick, SpeedIsCappedAtTwelveThousand) {
  Pan p;
  p.send(0, 0, 1, 1.0);
  p.send(0, -500, 2, 1.001);
  p.send(0, -500, 2, 1.002);
  p.send(0, 0, 3, 1.002);
  EXPECT_NEAR(p.s.velocityY, 12000, 1);
}

TEST(ScrollWheel, AStepPastTheEndClampsWithoutSpring) {
  Pan p;
  p.y = 4400;
  EXPECT_TRUE(p.send(0, -300, 0, 1.0));
  EXPECT_EQ(p.y, 4500);
  EXPECT_FALSE(p.s.animating());
  EXPECT_FALSE(p.send(0, -300, 0, 1.1));  // nothing moved
}

TEST(ScrollStep, AnOutsideMoveStopsTheAnimation) {
  Pan p;
  p.y = 100;
  p.s.writtenY = 100;
  p.send(0, 0, 1, 1.0);
  for (int i = 1; i <= 5; ++i) p.send(0, -10, 2, 1.0 + i * 0.01);
  p.send(0, 0, 3, 1.05);
  ASSERT_TRUE(p.s.animating());
  p.y = 20;  // the view scrolled an element into view
  EXPECT_FALSE(p.s.step(1.06, &p.x, &p.y, kFixedX, kList));
  EXPECT_FALSE(p.s.animating());
  EXPECT_EQ(p.y, 20);
}

TEST(ScrollStep, AfterAPauseAStepAdvancesOneFrameOnly) {
  ScrollState a, b;
  float ax = 0, ay = 100, bx = 0, by = 100;
  for (ScrollState* s : {&a, &b}) {
    s->modeY = ScrollState::kMomentum;
    s->velocityY = 600;
    s->writtenY = 100;
    s->animationTime = 1.0;
  }
  a.step(3.0, &ax, &ay, kFixedX, kList);          // two seconds later
  b.step(1.0 + 1.0 / 60, &bx, &by, kFixedX, kList);  // one frame later
  EXPECT_FLOAT_EQ(ay, by);
  const double k = -1000.0 * std::log(double(0.998f));
  EXPECT_NEAR(ay - 100, 600 * (1 - std::exp(-k / 60)) / k, 1e-3);
}

TEST(ScrollPlatformMomentum, PhaseFourSpringsOnlyAnOverscrolledAxisAndPhaseFiveGlides) {
  Pan p;
  p.y = 200;
  p.s.writtenY = 200;
  p.send(0, 0, 1, 1.0);
  p.send(0, -10, 2, 1.01);
  p.send(0, -10, 2, 1.02);
  p.send(0, 0, 4, 1.02);
  EXPECT_FALSE(p.s.animating());  // inside the bounds the platform drives the momentum
  EXPECT_TRUE(p.send(0, -8, 5, 1.03));
  EXPECT_FLOAT_EQ(p.y, 228);
  // A momentum step across the end hands over to the spring.
  p.y = 4495;
  p.s.writtenY = 4495;
  p.send(0, -20, 5, 1.04);
  EXPECT_EQ(p.y, 4500);
  EXPECT_EQ(p.s.modeY, ScrollState::kSpring);
  EXPECT_EQ(p.s.springSideY, 1);
  EXPECT_EQ(p.s.overscrolledY, 1);
  EXPECT_NEAR(p.s.velocityY, 2000, 1);  // 20 points in 10 ms
  float before = p.y;
  p.send(0, -20, 5, 1.05);  // ignored once overscrolled
  EXPECT_EQ(p.y, before);
  p.settle(1.05);
  EXPECT_EQ(p.y, 4500);
}

TEST(ScrollState, StopClearsEverythingAnimated) {
  ScrollState s;
  s.modeX = ScrollState::kSpring;
  s.modeY = ScrollState::kMomentum;
  s.velocityX = s.velocityY = 5;
  s.dragging = 1;
  s.stop();
  EXPECT_FALSE(s.busy());
  EXPECT_EQ(s.velocityX, 0);
  EXPECT_EQ(s.velocityY, 0);
}

}  // namespace
}  // namespace klu
