/*
 * Checks that clockSeconds gives whole seconds since 1970, by bracketing it between two readings
 * of std::time, and that deterministicSeed returns its argument unchanged while isDeterministic is
 * false.
 */
#include "project/session/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

TEST(Clock, CountsWholeSecondsOfCalendarTime) {
  const double before = double(std::time(nullptr));
  const double now = klu::clockSeconds();
  const double after = double(std::time(nullptr));
  EXPECT_EQ(now, std::floor(now));
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  // Well after 2020-01-01: the epoch is 1970, not the program's start.
  EXPECT_GT(now, 1577836800.0);
}

TEST(Clock, SeedsPassThroughAndTheSwitchIsOff) {
  EXPECT_EQ(klu::deterministicSeed(12345), 12345u);
  EXPECT_EQ(klu::deterministicSeed(~0ull), ~0ull);
  EXPECT_FALSE(klu::isDeterministic());
}

}  // namespace
