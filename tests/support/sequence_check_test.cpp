/*
 * Checks that a list passes just when it counts 1, 2, 3 up to its length, so an empty list passes,
 * while gaps, repeats, swapped values and other starting numbers fail.
 */
#include "support/sequence_check.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SequenceFromOne, PassesOnlyOneTwoThroughN) {
  struct Case {
    std::vector<int> values;
    bool passes;
  };
  const Case cases[] = {
      {{}, true},         {{1}, true},         {{1, 2, 3}, true},     {{2}, false},
      {{1, 3}, false},    {{1, 2, 2}, false},  {{0}, false},          {{0, 1, 2}, false},
      {{-1}, false},      {{INT_MIN}, false},  {{2, 1}, false},       {{1, 2, 3, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    EXPECT_EQ(klu::isSequenceFromOne(c.values), c.passes);
  }
}

}  // namespace
