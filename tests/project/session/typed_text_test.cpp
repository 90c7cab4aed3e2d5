#include "project/session/typed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TypedText, ACharacterThatDoesNotFitWholeIsLeftOut) {
  InputSnapshot input;
  klu::game::appendTypedText(input, std::string(29, 'a').c_str());
  klu::game::appendTypedText(input, "\u20ac");  // three bytes: 29 + 3 > 31
  EXPECT_EQ(std::string(input.text), std::string(29, 'a'));
  klu::game::appendTypedText(input, "\u00e9z");  // two bytes fit, then one does not
  EXPECT_EQ(input.textLength, 31);
  EXPECT_EQ(std::string(input.text), std::string(29, 'a') + "\u00e9");
}

TEST(TypedText, BrokenBytesAreSkippedAndNullAddsNothing) {
  InputSnapshot input;
  klu::game::appendTypedText(input, nullptr);
  EXPECT_EQ(input.textLength, 0);
  klu::game::appendTypedText(input, "a\xC3(b\xE2\x82");
  EXPECT_EQ(std::string(input.text), "a(b");
  EXPECT_EQ(input.textLength, 3);
}

}  // namespace
