// Signatures read from their text, written back for signature help, and the
// arguments of a call mapped to their parameters.
#include <gtest/gtest.h>

#include "ui/code/api_signature.h"

namespace klu::code {
namespace {

TEST(ApiSignature, KeywordOnlyAndStarredParametersKeepTheirKinds) {
  ApiDoc d;
  // The leading def is dropped. The bare star is no parameter itself, but makes those after it
  // keyword-only, so three parameters remain.
  ASSERT_TRUE(parseSignature("def spawn(*, name=None, x=0.0, **components)", d));
  EXPECT_EQ(d.name, "spawn");
  ASSERT_EQ(d.params.size(), 3u);
  EXPECT_EQ(d.params[0].name, "name");
  EXPECT_EQ(d.params[0].kind, kParamKeywordOnly);
  EXPECT_EQ(d.params[0].defaultText, "None");
  EXPECT_EQ(d.params[1].defaultText, "0.0");
  EXPECT_EQ(d.params[2].name, "components");
  EXPECT_EQ(d.params[2].kind, kParamStarKeywords);
  // The text written back has no bare star, so parsing it again would not give the same kinds.
  EXPECT_EQ(signatureText(d, ~0u), "spawn(name=None, x=0.0, **components)");
}

TEST(ApiSignature, ArgumentsMapToParameters) {
  ApiDoc tween, all;
  ASSERT_TRUE(parseSignature("tween(property, *, to, by, start, duration=1.0, ease=\"linear\", delay=0.0)", tween));
  EXPECT_EQ(paramIndexForArgument(tween, 0, ""), 0);
  // A second positional argument has nowhere to go, since everything after property is
  // keyword-only. A keyword is looked up by name whatever its position, and ease is the sixth
  // parameter, index 5.
  EXPECT_EQ(paramIndexForArgument(tween, 1, ""), -1);
  EXPECT_EQ(paramIndexForArgument(tween, 0, "ease"), 5);
  EXPECT_EQ(paramIndexForArgument(tween, 0, "speed"), -1);
  EXPECT_EQ(tween.params[5].defaultText, "\"linear\"");
  ASSERT_TRUE(parseSignature("all(*components, without=None)", all));
  // A starred parameter takes every positional argument, so positions 0, 1 and 7 all map to index
  // 0.
  for (unsigned p : {0u, 1u, 7u}) EXPECT_EQ(paramIndexForArgument(all, p, ""), 0);
  EXPECT_EQ(all.params[1].kind, kParamKeywordOnly);
}

TEST(ApiSignature, CommasInsideDefaultsDoNotSplit) {
  ApiDoc d;
  ASSERT_TRUE(parseSignature("line(x1, y1, x2, y2, *, color=(1,1,1,1), width=1)", d));
  // Four coordinates, color and width make six. Splitting at the commas inside the brackets would
  // give nine.
  ASSERT_EQ(d.params.size(), 6u);
  EXPECT_EQ(d.params[4].defaultText, "(1,1,1,1)");
  ApiDoc annotated;
  ASSERT_TRUE(parseSignature("f(a: int = 2) -> bool", annotated));
  // The annotation and the return type are read past and kept out of both name and default.
  EXPECT_EQ(annotated.params[0].name, "a");
  EXPECT_EQ(annotated.params[0].defaultText, "2");
}

TEST(ApiSignature, MalformedTextsAreNoSignature) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Spaces between the brackets still count as an empty list, but an empty slot fails, even after
  // a trailing comma. Stars or a default without a name fail too. In the last case the first
  // closing bracket is inside quotes and does not end the list.
  const Case cases[] = {{"f()", true},   {"f( )", true},  {"f(a,)", false},    {"f(a,,b)", false}, {"(a)", false},
                        {"f(a", false},  {"my-func(a)", false}, {"", false},    {"def ", false},    {"f(**)", false},
                        {"f(=1)", false}, {"f('a)', b)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ApiDoc d;
    EXPECT_EQ(parseSignature(c.text, d), c.ok);
  }
}

TEST(ApiSignature, ActiveParameterRangeCoversItsText) {
  ApiDoc d;
  ASSERT_TRUE(parseSignature("Color(r, g, b, a=1.0)", d));
  size_t start = 0, end = 0;
  const std::string s = signatureText(d, 3, &start, &end);
  // The range is half open and counts bytes in the returned text; it covers the default as well as
  // the name.
  EXPECT_EQ(s.substr(start, end - start), "a=1.0");
}

TEST(ApiSignature, PickerNamesMatchExactly) {
  EXPECT_EQ(pickerKindFromName("colour"), kPickerColour);
  EXPECT_EQ(pickerKindFromName("tile_cell"), kPickerTileCell);
  for (const char* name : {"Colour", "color", "tile", ""}) EXPECT_EQ(pickerKindFromName(name), kPickerNone) << name;
  EXPECT_TRUE(pickerListsNames(kPickerEase));
  EXPECT_FALSE(pickerListsNames(kPickerColour));
  EXPECT_FALSE(pickerListsNames(16));
  EXPECT_EQ(easeNames().size(), 19u);
  // The position in the list is checked as well as the size, so inserting or reordering names
  // shows up here.
  EXPECT_EQ(easeNames()[9], "out_expo");
}

}  // namespace
}  // namespace klu::code
