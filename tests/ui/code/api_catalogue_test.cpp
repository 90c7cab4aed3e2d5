// The built-in catalogue's entries: parameters, pickers, summaries and the
// help references each row's doc source leads to.
#include <gtest/gtest.h>

#include "help_fixture.h"
#include "ui/code/api_catalogue.h"

namespace klu::code {
namespace {

TEST(ApiCatalogue, HoldsEveryRowParsed) {
  // The count is exact, so adding or removing a catalogue row means changing it here.
  ASSERT_EQ(apiCatalogue().size(), 43u);
  for (const ApiEntry& e : apiCatalogue()) EXPECT_FALSE(e.api.name.empty()) << e.module;
}

TEST(ApiCatalogue, SpawnTakesKeywordsAndComponents) {
  ApiDoc d;
  ASSERT_TRUE(findApiDoc("World", "spawn", d, false));
  ASSERT_EQ(d.params.size(), 12u);
  // The bound leaves out the last parameter: the first eleven are keyword-only, and the twelfth
  // collects the remaining keywords as components.
  for (size_t i = 0; i + 1 < d.params.size(); ++i) EXPECT_EQ(d.params[i].kind, kParamKeywordOnly);
  EXPECT_EQ(d.params.back().name, "components");
  EXPECT_EQ(d.params.back().kind, kParamStarKeywords);
  for (const ApiParam& p : d.params) EXPECT_EQ(p.picker, kPickerNone);
  EXPECT_FALSE(d.summary.empty()) << "the engine names table documents world.spawn";
}

TEST(ApiCatalogue, PickersComeFromTheRow) {
  ApiDoc tween;
  ASSERT_TRUE(findApiDoc("Entity", "tween", tween, false));
  EXPECT_EQ(tween.params[0].picker, kPickerProperties);
  EXPECT_EQ(tween.params[5].name, "ease");
  EXPECT_EQ(tween.params[5].picker, kPickerEase);
  // A default is kept as source text, so a string default still has its quotes.
  EXPECT_EQ(tween.params[5].defaultText, "\"linear\"");
  ApiDoc colour;
  ASSERT_TRUE(findApiDoc("", "Color", colour, true));
  EXPECT_EQ(colour.resultPicker, kPickerColour);
  // Asking for the reference is no guarantee of one: the lookup succeeds and doc is empty.
  EXPECT_TRUE(colour.doc.empty());
}

TEST(ApiCatalogue, DocSourcesLeadToReferences) {
  testing::FixturePages help;
  // Entity.has gets an entry of its own and so leads to an anchor, whereas the GridMap members
  // below lead to their module's page.
  help.references["Entity.has"] = "reference/kelto/Entity#entityhas";
  ApiDoc d;
  ASSERT_TRUE(findApiDoc("GridMap", "things", d, true));
  EXPECT_EQ(d.doc, "reference/kelto/GridMap");
  ASSERT_TRUE(findApiDoc("GridMap", "get", d, true));
  EXPECT_EQ(d.doc, "reference/kelto/GridMap");
  ASSERT_TRUE(findApiDoc("Entity", "has", d, true));
  EXPECT_EQ(d.doc, "reference/kelto/Entity#entityhas");
  ASSERT_TRUE(findApiDoc("Entity", "all", d, true));
  EXPECT_EQ(d.doc, "") << "the help has no page for it";
  ASSERT_TRUE(findApiDoc("Tweens", "cancel", d, true));
  EXPECT_EQ(d.doc, "reference/kelto/Entity#entitytweenscancel");
  // d still holds the reference from the lookup before, so the empty doc also shows that a
  // successful lookup overwrites what an earlier one left.
  ASSERT_TRUE(findApiDoc("Tweens", "cancel", d, false));
  EXPECT_EQ(d.doc, "") << "without withDoc no reference";
}

TEST(ApiCatalogue, LooksUpByExactModuleAndName) {
  ApiDoc d;
  d.name = "untouched";
  // Lookup is case-sensitive, and an empty module does not search the others. A failed lookup
  // leaves the caller's ApiDoc as it was, which the name set above proves.
  EXPECT_FALSE(findApiDoc("world", "spawn", d, false));
  EXPECT_FALSE(findApiDoc("World", "Spawn", d, false));
  EXPECT_FALSE(findApiDoc("Draw", "text", d, false));
  EXPECT_FALSE(findApiDoc("", "spawn", d, false));
  EXPECT_EQ(d.name, "untouched");
  ApiDoc a, b;
  ASSERT_TRUE(findApiDoc("Entity", "all", a, false));
  ASSERT_TRUE(findApiDoc("World", "all", b, false));
  // ~0u is an index no parameter has, so no parameter is marked as active. The two modules' rows
  // for all must read the same.
  EXPECT_EQ(signatureText(a, ~0u), signatureText(b, ~0u));
}

}  // namespace
}  // namespace klu::code
