/*
 * Checks the form, repeatability and spread of the identifiers that makeUuid draws, then compares
 * some with a separate Python calculation. The caller holds the 64-bit state and each call
 * advances it, so equal states give equal sequences.
 */
#include "support/uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/outside_oracle.h"

namespace {

TEST(Uuid, HasTheVersion4FormInUpperCase) {
  uint64_t state = 12345;
  for (int i = 0; i < 200; ++i) {
    const std::string id = klu::makeUuid(state);
    SCOPED_TRACE(id);
    ASSERT_EQ(id.size(), 36u);
    for (size_t at : {8, 13, 18, 23}) EXPECT_EQ(id[at], '-');
    std::string digits = id;
    std::erase(digits, '-');
    EXPECT_EQ(digits.size(), 32u);
    EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(id[14], '4');
    // The top two bits of this digit are fixed at 10, which leaves only 8, 9, A and B.
    EXPECT_NE(std::string("89AB").find(id[19]), std::string::npos);
  }
}

TEST(Uuid, SameStateGivesTheSameSequence) {
  uint64_t a = 0, b = 0;
  const std::string first = klu::makeUuid(a);
  EXPECT_EQ(klu::makeUuid(b), first);
  EXPECT_EQ(a, b);
  // One identifier takes two generator steps, each adding the constant; the sum wraps modulo 2^64.
  EXPECT_EQ(a, 2 * 0x9E3779B97F4A7C15ull);
  const std::string second = klu::makeUuid(a);
  EXPECT_NE(second, first);
  EXPECT_EQ(klu::makeUuid(b), second);
}

TEST(Uuid, ManyDrawsDoNotRepeat) {
  uint64_t state = 0;
  std::set<std::string> seen;
  for (int i = 0; i < 10000; ++i) EXPECT_TRUE(seen.insert(klu::makeUuid(state)).second);
}

TEST(Uuid, AgreesWithSplitMix64InPython) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 not found; the SplitMix64 cross-check needs it";
  // Python integers do not wrap, so the script masks to 64 bits. Adding 0x8000 to 14 random bits
  // gives at most 0xBFFF, which keeps the variant digit within 8 to B.
  const char* script = R"(
import sys
M = (1 << 64) - 1
G = 0x9E3779B97F4A7C15
def final(z):
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & M
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & M
    return z ^ (z >> 31)
for arg in sys.argv[1:]:
    s = int(arg)
    for _ in range(3):
        x1, x2 = final((s + G) & M), final((s + 2 * G) & M)
        s = (s + 2 * G) & M
        print('%08X-%04X-%04X-%04X-%012X' % (x1 >> 32, (x1 >> 16) & 0xFFFF, (x1 & 0xFFF) + 0x4000,
                                             ((x2 >> 48) & 0x3FFF) + 0x8000, x2 & 0xFFFFFFFFFFFF))
)";
  // The state of all ones makes the very first addition wrap.
  const uint64_t states[] = {0, 1, 0xFFFFFFFFFFFFFFFFull, 0x0123456789ABCDEFull};
  std::vector<std::string> args;
  std::string expected;
  for (uint64_t s : states) {
    // The state must be recorded before the loop below, as makeUuid changes it.
    args.push_back(std::to_string(s));
    for (int i = 0; i < 3; ++i) expected += klu::makeUuid(s) + "\n";
  }
  klu::testing::TempDir dir;
  const auto output = klu::testing::runPython(dir, script, args);
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, expected);
}

}  // namespace
