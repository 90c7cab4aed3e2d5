// Easing curves: names, exact ends, and values at known progress points.
// Expected values come from the curves evaluated in double precision
// (python3, once); single-precision results agree to about 1e-6.
#include <gtest/gtest.h>

#include <array>

#include "engine/world/easing.h"
#include "engine/world/easing_names.h"

// The match must be exact: another case, a missing or extra letter, or a trailing space all fall
// back to linear without reporting an error.
TEST(Easing, NamesGiveTheirKindsAndAnythingElseLinear) {
  for (const EasingName& e : kEasingNames) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(easing_from_name(e.name), e.kind);
  }
  const char* unknown[] = {"", "Linear", "in_quadd", "out_bounc", "IN_QUAD", "in-quad", "linear ", "x"};
  for (const char* name : unknown) {
    SCOPED_TRACE(name);
    EXPECT_EQ(easing_from_name(name), kEasingLinear);
  }
}

// The ends are compared exactly, so a finished animation lands on its target. A bare formula is
// not enough for some kinds: kind 7 follows 2 to the power 10t - 10, which at t = 0 would give
// about 0.001 and not 0.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int kind = 0; kind <= 18; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(applyEasing(EasingKind(kind), 0.0f), 0.0f);
    EXPECT_EQ(applyEasing(EasingKind(kind), 1.0f), 1.0f);
  }
}

TEST(Easing, ValuesAtKnownTimes) {
  const float times[] = {0.1f, 0.25f, 0.37f, 0.5f, 0.75f, 0.9f};
  struct Row {
    int kind;
    std::array<float, 6> values;
  };
  // Each row holds a kind and its values at the six times above. Kind 1 is t squared, so 0.37
  // gives 0.1369. Out curves mirror in curves as 1 - in(1 - t): kind 8 at 0.25 is 1 - 0.1767767,
  // from kind 7 at 0.75.
  const Row rows[] = {
      {0, {0.1000000f, 0.2500000f, 0.3700000f, 0.5000000f, 0.7500000f, 0.9000000f}},
      {1, {0.0100000f, 0.0625000f, 0.1369000f, 0.2500000f, 0.5625000f, 0.8100000f}},
      {2, {0.1900000f, 0.4375000f, 0.6031000f, 0.7500000f, 0.9375000f, 0.9900000f}},
      {3, {0.0200000f, 0.1250000f, 0.2738000f, 0.5000000f, 0.8750000f, 0.9800000f}},
      {4, {0.0010000f, 0.0156250f, 0.0506530f, 0.1250000f, 0.4218750f, 0.7290000f}},
      {5, {0.2710000f, 0.5781250f, 0.7499530f, 0.8750000f, 0.9843750f, 0.9990000f}},
      {6, {0.0040000f, 0.0625000f, 0.2026120f, 0.5000000f, 0.9375000f, 0.9960000f}},
      {7, {0.0019531f, 0.0055243f, 0.0126914f, 0.0312500f, 0.1767767f, 0.5000000f}},
      {8, {0.5000000f, 0.8232233f, 0.9230535f, 0.9687500f, 0.9944757f, 0.9980469f}},
      {9, {0.0019531f, 0.0156250f, 0.0824692f, 0.5000000f, 0.9843750f, 0.9980469f}},
      {10, {-0.0143142f, -0.0641366f, -0.0961032f, -0.0876975f, 0.1825903f, 0.5911720f}},
      {11, {0.4088280f, 0.8174097f, 0.9998351f, 1.0876975f, 1.0641366f, 1.0143142f}},
      {12, {-0.0375186f, -0.0996818f, 0.0178856f, 0.5000000f, 1.0996818f, 1.0375186f}},
      {13, {0.0000000f, 0.0039063f, -0.0113082f, -0.0000000f, -0.1250000f, -0.0000000f}},
      {14, {1.0000000f, 1.1250000f, 0.9314401f, 1.0000000f, 0.9960938f, 1.0000000f}},
      {15, {0.0019531f, -0.0000000f, -0.0484742f, 0.5000000f, 1.0000000f, 0.9980469f}},
      {16, {0.0118750f, 0.0273438f, 0.1959437f, 0.2343750f, 0.5273438f, 0.9243750f}},
      {17, {0.0756250f, 0.4726562f, 0.9828062f, 0.7656250f, 0.9726562f, 0.9881250f}},
      {18, {0.0300000f, 0.1171875f, 0.2443875f, 0.5000000f, 0.8828125f, 0.9700000f}},
  };
  for (const Row& r : rows)
    for (size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << "kind " << r.kind << " t " << times[i]);
      // The tolerance leaves room for single-precision error and for the seven decimals of the
      // table.
      EXPECT_NEAR(applyEasing(EasingKind(r.kind), times[i]), r.values[i], 2e-6);
    }
}

TEST(Easing, ShapesAtTheirEdges) {
  // Exact comparison works here because both values are exact in binary: 2 to the power -5, and 1
  // minus that.
  EXPECT_EQ(applyEasing(7, 0.5f), 0.03125f);
  EXPECT_EQ(applyEasing(8, 0.5f), 0.96875f);
  // in_back dips below 0, out_back overshoots, in_out_back does both.
  EXPECT_LT(applyEasing(10, 0.37f), -0.09f);
  // 0.63 is the mirror of 0.37, so the overshoot of about 0.096 above 1 matches the dip of kind 10
  // below 0.
  EXPECT_GT(applyEasing(11, 0.63f), 1.09f);
  EXPECT_LT(applyEasing(12, 0.2f), 0.0f);
  EXPECT_GT(applyEasing(12, 0.8f), 1.0f);
  // out_bounce is clamped at and past 1; in_bounce and in_out_bounce are not.
  for (float t : {1.0f, 1.5f, 7.0f}) EXPECT_EQ(applyEasing(17, t), 1.0f);
  EXPECT_NE(applyEasing(16, 1.5f), 1.0f);
  EXPECT_NE(applyEasing(18, 1.5f), 1.0f);
  // Kinds past the table give t unchanged, also outside 0..1.
  for (int kind : {19, 200, 255})
    for (float t : {-0.5f, 0.3f, 2.0f}) EXPECT_EQ(applyEasing(EasingKind(kind), t), t);
  // t is not clamped for the polynomial curves.
  EXPECT_EQ(applyEasing(1, 2.0f), 4.0f);
}
