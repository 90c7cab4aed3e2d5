// A test program whose suites end every way a suite can: CTest must show
// each as the suite's tests ended, and one that hangs must be told with its
// backtrace and killed.
#include <gtest/gtest.h>
#include <unistd.h>

TEST(AllSkip, First) { GTEST_SKIP() << "no peer here"; }
TEST(AllSkip, Second) { GTEST_SKIP(); }
TEST(AllFail, Only) { FAIL() << "expected to fail"; }
TEST(SkipAndFail, Skips) { GTEST_SKIP(); }
TEST(SkipAndFail, Fails) { FAIL() << "expected to fail"; }
TEST(PassAndSkip, Skips) { GTEST_SKIP(); }
TEST(PassAndSkip, Passes) { SUCCEED(); }
// Run only by another test, as its child: never listed on its own.
TEST(StartedByAnotherChild, Only) { FAIL() << "ran alone"; }

class Numbers : public testing::TestWithParam<int> {};
TEST_P(Numbers, AreNotNegative) { EXPECT_GE(GetParam(), 0); }
INSTANTIATE_TEST_SUITE_P(Small, Numbers, testing::Values(1, 2));

// Waits for ever, as a test waiting on a child that never answers does.
void waitsForAnAnswerThatNeverComes() {
  for (;;) pause();
}
TEST(Hangs, ForEver) { waitsForAnAnswerThatNeverComes(); }
