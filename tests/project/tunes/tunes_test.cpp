/*
 * Checks how tune declarations in module source are parsed, snapped and written back as literals.
 * parseTunes turns source text into Tune records that hold byte spans into that same text, so a
 * span is good only until the text is edited. snapValue fits a number to a tune's grid, and
 * valueText gives the literal to put in the span. The last two are also run on tunes built by
 * hand, with no source behind them.
 */
#include "project/tunes/tunes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using klu::tunes::parseTunes;
using klu::tunes::snapValue;
using klu::tunes::Tune;
using klu::tunes::valueText;

// Sets no name, label or literal span, which is enough for snapValue and valueText here because no
// source text is involved.
Tune numberTune(double min, double max, double step) {
  Tune t;
  t.kind = klu::tunes::kNumber;
  t.min = min;
  t.max = max;
  t.step = step;
  return t;
}

Tune switchTune() {
  Tune t;
  t.kind = klu::tunes::kSwitch;
  t.min = 0;
  t.max = 1;
  return t;
}

// The rows follow source order. They cover labels with trailing blanks, tabs and a CRLF ending, an
// empty comment, and a negative literal whose span takes in the minus sign. A missing step reads
// as 1.
TEST(Tunes, ParsesEveryValueKindWithItsLiteralSpanAndLabel) {
  const std::string source =
      "SPEED: tune(1, 6) = 2  # Player speed  \n"
      "ON: tune() = True # \n"
      "GRAVITY: tune(0.5, 6, step=0.5) = 2.5\t#\tFall pull\r\n"
      "SHIFT: tune(-3, 3) = -1\n"
      "OFF: tune() = False\n"
      "WIDE: tune(0, 10, step=2) = 4\n";
  const auto tunes = parseTunes(source);
  struct Case {
    const char* name;
    const char* label;
    std::uint8_t kind;
    double min, max, step, value;
    const char* literal;
  };
  const Case cases[] = {
      {"SPEED", "Player speed", klu::tunes::kNumber, 1, 6, 1, 2, "2"},
      {"ON", "", klu::tunes::kSwitch, 0, 1, 1, 1, "True"},
      {"GRAVITY", "Fall pull", klu::tunes::kNumber, 0.5, 6, 0.5, 2.5, "2.5"},
      {"SHIFT", "", klu::tunes::kNumber, -3, 3, 1, -1, "-1"},
      {"OFF", "", klu::tunes::kSwitch, 0, 1, 1, 0, "False"},
      {"WIDE", "", klu::tunes::kNumber, 0, 10, 2, 4, "4"},
  };
  ASSERT_EQ(tunes.size(), std::size(cases));
  for (std::size_t i = 0; i < tunes.size(); ++i) {
    const Case& c = cases[i];
    const Tune& t = tunes[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.label, c.label);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.min, c.min);
    EXPECT_EQ(t.max, c.max);
    EXPECT_EQ(t.step, c.step);
    EXPECT_EQ(t.value, c.value);
    // Cutting the span out of the source proves offset and length together: for SHIFT it must give
    // "-1", not "1".
    EXPECT_EQ(source.substr(t.literalOffset, t.literalLength), c.literal);
  }
}

TEST(Tunes, RewritingTheLiteralChangesOnlyTheValue) {
  std::string source = "A = 1\nSPEED: tune(1, 6) = 2  # Speed\nB = 3\n";
  const auto tunes = parseTunes(source);
  ASSERT_EQ(tunes.size(), 1u);
  // The step is 1, so 5 is written without a decimal point and the line stays a valid whole-number
  // declaration when parsed again.
  source.replace(tunes[0].literalOffset, tunes[0].literalLength, valueText(tunes[0], 5));
  EXPECT_EQ(source, "A = 1\nSPEED: tune(1, 6) = 5  # Speed\nB = 3\n");
  const auto again = parseTunes(source);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].value, 5);
}

// The first source holds a good declaration, yet the syntax error after it voids the whole module.
// The others fail on their own: reversed bounds, a zero step, a switch given 1 instead of a bool.
TEST(Tunes, FaultyOrUnparsableModulesYieldNoTunes) {
  const char* sources[] = {
      "SPEED: tune(1, 6) = 2\ndef f(:\n    pass\n",   // a syntax error anywhere
      "SPEED: tune(1, 6) = 7\n",                      // value out of bounds
      "SPEED: tune(0.5, 6) = 2\n",                    // floats need a step
      "SPEED: tune(1.0, 6.0) = 2.0\n",
      "SPEED: tune(6, 1) = 2\n",
      "SPEED: tune(1, 6, step=0) = 2\n",
      "ON: tune() = 1\n",
      "SPEED = tune(1, 6)\n",                         // no annotation: no setting
      "",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    EXPECT_TRUE(parseTunes(source).empty());
  }
}

// A is dropped since 9 is above 6, without taking its neighbours along. B is valid because its
// grid is 1 and 6, and the function between the declarations does not end the search.
TEST(Tunes, OnlyTheValidDeclarationsOfAModuleAreListed) {
  const auto tunes = parseTunes(
      "A: tune(1, 6) = 9\n"
      "B: tune(1, 6, step=5) = 6\n"
      "def f():\n    return 1\n"
      "C: tune() = False\n");
  ASSERT_EQ(tunes.size(), 2u);
  EXPECT_EQ(tunes[0].name, "B");
  EXPECT_EQ(tunes[0].step, 5);
  EXPECT_EQ(tunes[1].name, "C");
}

TEST(Tunes, SnapsToTheGridWithinTheBounds) {
  struct Case {
    double min, max, step, value, snapped;
  };
  // The grid starts at min and halves go up: -1.5 on -3..3 is 1.5 steps from min, taken as 2,
  // giving -1. With step 0.4 the bound 1 stays reachable though the grid has 0.4 and 0.8. The
  // comparison is exact, so 0.3 must not come back as 3 * 0.1, which is slightly more.
  const Case cases[] = {
      {1, 6, 1, 7, 6},       {1, 6, 1, 3.4, 3},     {1, 6, 1, 3.5, 4},
      {1, 6, 1, -2, 1},      {0, 1, 0.4, 1, 1},     {0, 1, 0.4, 0.5, 0.4},
      {0, 1, 0.1, 0.3, 0.3}, {-3, 3, 1, -1.5, -1},  {0.5, 6, 0.5, 2.7, 2.5},
      {0, 1, 0.1, 0.7, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(snapValue(numberTune(c.min, c.max, c.step), c.value), c.snapped);
  }
  const Tune on = switchTune();
  EXPECT_EQ(snapValue(on, 0), 0);
  // A switch is not rounded or clamped: a value other than 0 counts as on, even 0.2 and -5.
  EXPECT_EQ(snapValue(on, 0.2), 1);
  EXPECT_EQ(snapValue(on, -5), 1);
}

TEST(Tunes, WritesTheLiteralThatStandsForAValue) {
  struct Case {
    double step, value;
    const char* text;
  };
  // A fractional step keeps whole values as floats, so 3 with step 0.25 is "3.0" but with step 1
  // is "3". A fractional value keeps its digits even when the step is whole, and 1/3 is cut to
  // nine digits.
  const Case cases[] = {
      {0.5, 2.5, "2.5"},  {1, 3, "3"},        {0.25, 3, "3.0"},   {1, 1e15, "1e+15"},
      {0.1, 0.1, "0.1"},  {1, -2, "-2"},      {0.5, 2, "2.0"},    {0.1, 0.3, "0.3"},
      {1, 2.5, "2.5"},    {0.25, -0.75, "-0.75"}, {2, 0, "0"},    {0.001, 1.0 / 3, "0.333333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(valueText(numberTune(-1e16, 1e16, c.step), c.value), c.text);
  }
  EXPECT_EQ(valueText(switchTune(), 1), "True");
  EXPECT_EQ(valueText(switchTune(), 0), "False");
  EXPECT_EQ(valueText(switchTune(), 0.5), "True");
}

TEST(Tunes, ANewGroupRunsAutomaticallyWithNoTunes) {
  const klu::tunes::Group group;
  EXPECT_TRUE(group.mechanicId.empty());
  EXPECT_TRUE(group.title.empty());
  EXPECT_TRUE(group.updateHook.empty());
  EXPECT_TRUE(group.autoRun);
  EXPECT_TRUE(group.tunes.empty());
}

}  // namespace
