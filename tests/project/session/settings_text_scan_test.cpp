/*
 * Pins how three helpers pull an object, a boolean and a number out of settings text by searching
 * for a key rather than parsing, so broken JSON still has a defined result. Every table row is an
 * independent call, and the trace prints its text when it fails. The last test fixes the exact,
 * case-sensitive set of origin kinds.
 */
#include "project/session/settings_text_scan.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "project/origin/origin_record.h"

namespace {

// The result runs from the first opening brace after the quoted key to the one that balances it.
// No key, or no brace after it, gives empty text.
TEST(ProjectTextHelpers, ObjectTextFollowsBracesNotStrings) {
  struct Case {
    const char* text;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"render":{"bloom":{"enabled":true}},"x":1})", "render", R"({"bloom":{"enabled":true}})"},
      {R"({"render":{"a":{"b":1})", "render", R"({"a":{"b":1})"},  // never closes: to the end
      {R"({"render":5,"other":{"k":2}})", "render", R"({"k":2})"},  // the next object, wherever
      {R"({"note":"a "render" b {1}","render":{"x":1}})", "render", "{1}"},  // found inside a string first
      {R"({"render":{"s":"}"}})", "render", R"({"s":"})"},             // a brace in a string counts
      {R"({"rend":{}})", "render", ""},
      {R"({"render":1})", "render", ""},
      {"", "render", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::findJsonObjectText(c.text, c.key), c.expected);
  }
}

// The fallback is returned when the key, its colon or the value is missing. Any other value that
// doesn't begin with true reads false, even 1 or a cut-off tru.
TEST(ProjectTextHelpers, BooleansReadTheFourBytesTrue) {
  struct Case {
    const char* text;
    bool fallback;
    bool expected;
  };
  const Case cases[] = {
      {R"({"on":true})", false, true},       {R"({"on":  trueish})", false, true},
      {R"({"on":false})", true, false},      {R"({"on":1})", true, false},
      {R"({"on":True})", true, false},       {"{\"on\":\n\r\t true}", false, true},
      {R"({"on":tru)", true, false},         {R"({"on":)", true, true},
      {R"({"on":   )", false, false},        {R"({"on" true})", true, true},
      {R"({"off":true})", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::findJsonBool(c.text, "on", c.fallback), c.expected);
  }
}

// A quoted number or one after a line break counts as missing, so the fallback -1 returns; an
// overflowing 1e999 reads as infinity instead.
TEST(ProjectTextHelpers, NumbersStayOnTheKeysLineInTheCLocale) {
  struct Case {
    const char* text;
    float expected;
  };
  const Case cases[] = {
      {R"({"i":0.25})", 0.25f},  {R"({"i": 	-3e2})", -300.0f}, {R"({"i":+1.5})", 1.5f},
      {"{\"i\":\n0.25}", -1.0f},  {"{\"i\":\r0.25}", -1.0f},  {R"({"i":"0.25"})", -1.0f},
      {R"({"i":)", -1.0f},       {R"({"x":0.25})", -1.0f},  {R"({"i":1e999})", HUGE_VALF},
  };
  // A locale with a decimal comma must not change what is read.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::findJsonNumber(c.text, "i", -1.0f), c.expected);
  }
  // A null result means the locale isn't installed and nothing was switched, so there is nothing
  // to put back.
  if (previous) std::setlocale(LC_NUMERIC, "C");
}

TEST(ProjectTextHelpers, OriginKindsAreTheFiveExactWords) {
  for (const char* kind : {"remix", "sample", "lesson", "starter", "snippet"}) EXPECT_TRUE(klu::isOriginKind(kind));
  for (const char* kind : {"Remix", "remixes", "", "starter ", "snip"}) EXPECT_FALSE(klu::isOriginKind(kind));
}

}  // namespace
