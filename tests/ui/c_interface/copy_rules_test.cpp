// The three ways the C interface copies into a shell's buffer: whole or
// nothing, truncate and terminate, cut at a character; each returns the
// full length, so a call without a buffer asks for the size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/c_interface/c_boundary.h"

namespace {

using klu::capi::copyCutAtCharacter;
using klu::capi::copyTerminated;
using klu::capi::copyWhole;

enum Rule { kWhole, kTerminated, kCut };

uint32_t copyBy(Rule rule, const std::string& text, char* buffer, uint32_t size) {
  switch (rule) {
    case kWhole:
      return copyWhole(text.data(), text.size(), buffer, size);
    case kTerminated:
      return copyTerminated(text.data(), text.size(), buffer, size);
    case kCut:
      return copyCutAtCharacter(text.data(), text.size(), buffer, size);
  }
  return 0;
}

struct Case {
  Rule rule;
  const char* text;
  uint32_t size;
  const char* expected;  // the buffer afterwards, '#' standing for an untouched byte
};

TEST(CInterfaceCopyRules, EachRuleCopiesWhatItPromisesAndReportsTheFullLength) {
  // "é" is C3 A9 and "€" E2 82 AC.
  const Case cases[] = {
      {kWhole, "abc", 3, "abc#####"},
      {kWhole, "abc", 2, "########"},  // one byte too small: nothing
      {kWhole, "", 8, "########"},
      {kTerminated, "abc", 8, "abc\0####"},
      {kTerminated, "abcdef", 4, "abc\0####"},
      {kTerminated, "abc", 1, "\0#######"},  // only the terminator
      {kTerminated, "", 3, "\0#######"},
      {kCut, "abc", 8, "abc#####"},
      {kCut, "a\xC3\xA9", 2, "a#######"},  // never half of "é"
      {kCut, "a\xC3\xA9", 3, "a\xC3\xA9#####"},
      {kCut, "\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC#####"},
      {kCut, "\xE2\x82\xAC", 2, "########"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " size " + std::to_string(c.size) + " rule " + std::to_string(c.rule));
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    const std::string text = c.text;
    EXPECT_EQ(copyBy(c.rule, text, buffer, c.size), text.size());
    std::string expected(c.expected, 8);
    EXPECT_EQ(std::string(buffer, 8), expected);
  }
}

TEST(CInterfaceCopyRules, ASizeQueryGivesTheLengthOfTheFollowingCopy) {
  const std::string text = "kept frames";
  for (Rule rule : {kWhole, kTerminated, kCut}) {
    SCOPED_TRACE(rule);
    const uint32_t asked = copyBy(rule, text, nullptr, 0);
    EXPECT_EQ(asked, text.size());
    std::string buffer(asked + 1, '#');
    EXPECT_EQ(copyBy(rule, text, buffer.data(), asked + 1), asked);
    EXPECT_EQ(buffer.compare(0, asked, text), 0);
    // A real buffer given size 0 is not written either.
    char untouched = '#';
    EXPECT_EQ(copyBy(rule, text, &untouched, 0), asked);
    EXPECT_EQ(untouched, '#');
  }
}

}  // namespace
