// The starters catalogue read from the shell's JSON text and the labels of
// a starter's codes.
#include "ui/home/starters.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ui/home/home_model.h"

namespace klu::home {
namespace {

// Parses a catalogue that is expected to be valid. A failure is reported with the text but doesn't
// stop the test, so callers check the size before they index.
std::vector<Starter> parsed(const char* text) {
  std::vector<Starter> out;
  EXPECT_TRUE(parseStarters(text, std::strlen(text), out)) << text;
  return out;
}

TEST(Starters, ReadsEveryMemberOfAnEntry) {
  const auto s = parsed(R"([{"id":"StarterPlatformer","title":"Platformer","description":"Run and jump.",
    "category":"Action","version":"1.2","license":"CC0-1.0","covers":[{"resourceName":"cover-a"},{"resourceName":"b"}],
    "verb":"jump","controls":"keys","guide":"platformer","counterpart":"Platformer","runtime":"kelto-script",
    "lines":12.9,"goodFirst":true,"mechanics":["score",3,"","follow"],"include":["health"],
    "screens":["title","play"],"guideSteps":["Move","Jump"],"art":[{"role":"hero", "size":16}]}])");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].id, "StarterPlatformer");
  EXPECT_EQ(s[0].title, "Platformer");
  EXPECT_EQ(s[0].description, "Run and jump.");
  EXPECT_EQ(s[0].category, "Action");
  EXPECT_EQ(s[0].version, "1.2");
  EXPECT_EQ(s[0].license, "CC0-1.0");
  // The first of the covers is the one taken.
  EXPECT_EQ(s[0].cover, "cover-a");
  EXPECT_EQ(s[0].verb, "jump");
  EXPECT_EQ(s[0].controls, "keys");
  EXPECT_EQ(s[0].guide, "platformer");
  EXPECT_EQ(s[0].counterpart, "Platformer");
  EXPECT_EQ(s[0].runtime, "kelto-script");
  // A fraction is cut off, not rounded: 12.9 lines become 12.
  EXPECT_EQ(s[0].lines, 12);
  EXPECT_TRUE(s[0].goodFirst);
  // The number 3 isn't a string and is skipped, while the empty string is kept.
  EXPECT_EQ(s[0].mechanics, (std::vector<std::string>{"score", "", "follow"}));
  EXPECT_EQ(s[0].include, (std::vector<std::string>{"health"}));
  EXPECT_EQ(s[0].screens, (std::vector<std::string>{"title", "play"}));
  EXPECT_EQ(s[0].guideSteps, (std::vector<std::string>{"Move", "Jump"}));
  // The art list is kept as JSON text, not taken apart. It is written anew on the way, which
  // removes the space after the comma in the source.
  EXPECT_EQ(s[0].art, R"([{"role":"hero","size":16}])");
}

// A member of the wrong type doesn't cost the entry its place: the member takes its default and
// the rest is read as usual.
TEST(Starters, MalformedMembersTakeTheirDefaults) {
  const auto s = parsed(R"([{"id":"a","runtime":"","lines":-3,"goodFirst":1,"covers":{"resourceName":"x"},"art":{}},
    {"id":"b","lines":"12","mechanics":"score"},{"id":"c","lines":true,"covers":[7]},{"id":"d","lines":1e12}])");
  ASSERT_EQ(s.size(), 4u);
  // An empty runtime here and a missing one in the next entry both become "both".
  EXPECT_EQ(s[0].runtime, "both");
  EXPECT_EQ(s[1].runtime, "both");
  // A negative number, a number inside a string and a boolean each count as 0 lines.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s[i].lines, 0) << i;
  // 1e12 doesn't fit an int and is held at the largest one.
  EXPECT_EQ(s[3].lines, 2147483647);
  // The number 1 isn't accepted for true.
  EXPECT_FALSE(s[0].goodFirst);
  EXPECT_EQ(s[0].cover, "");
  EXPECT_EQ(s[2].cover, "");
  EXPECT_EQ(s[0].art, "");
  EXPECT_TRUE(s[1].mechanics.empty());
}

// An id must be a string that isn't empty. Repeated ids are both kept, so a lookup has to settle
// which one counts.
TEST(Starters, ElementsWithoutAnIdAreLeftOut) {
  const auto s = parsed(R"([{"id":5},{"id":""},"text",{"title":"none"},{"id":"keep"},{"id":"keep","title":"2"}])");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].id, "keep");
  EXPECT_TRUE(parsed("[]").empty());
}

TEST(Starters, TextsThatAreNoArrayFail) {
  // The list starts with one entry, so the first failure shows that a failed parse clears what was
  // there before.
  std::vector<Starter> out = parsed(R"([{"id":"x"}])");
  for (const char* bad : {"", "{\"id\":\"x\"}", "[{\"id\":", "nonsense"}) {
    EXPECT_FALSE(parseStarters(bad, std::strlen(bad), out)) << bad;
    EXPECT_TRUE(out.empty());
  }
  // A null text fails whatever length comes with it.
  EXPECT_FALSE(parseStarters(nullptr, 4, out));
}

TEST(Starters, TheModelTakesTheCatalogueOverAndFindsTheFirstOfAnId) {
  HomeModel model;
  std::vector<Starter> starters = parsed(R"([{"id":"a","title":"one"},{"id":"a","title":"two"},{"id":"b"}])");
  model.setStarters(starters);
  // The model empties the caller's list as it takes the entries, so the list can't be used as a
  // copy afterwards.
  EXPECT_TRUE(starters.empty());
  ASSERT_NE(model.findStarter("a"), nullptr);
  EXPECT_EQ(model.findStarter("a")->title, "one");
  // Ids are compared with their case, and the empty id finds nothing.
  EXPECT_EQ(model.findStarter("A"), nullptr);
  EXPECT_EQ(model.findStarter(""), nullptr);
}

TEST(Starters, Labels) {
  const struct {
    const char* verb;
    const char* label;
  } verbs[] = {{"walk-catch", "walk and catch"}, {"empty", "just main.py"}, {"tap-beat", "tap the beat"},
               {"plant-grow", "plant and grow"}, {"fly", ""},                {"", ""}};
  // A code without a label, such as "fly", gives an empty text and not the code itself.
  for (const auto& v : verbs) EXPECT_EQ(verbLabel(v.verb), v.label) << v.verb;
  EXPECT_EQ(controlsLabel("touch"), "Touch");
  EXPECT_EQ(controlsLabel("one-button"), "One button");
  EXPECT_EQ(controlsLabel("Touch"), "");
  EXPECT_EQ(goodFirstLabel(), "Good first game");
  Starter blank;
  blank.id = "StarterBlank";
  blank.title = "Blank";
  // The title shown for StarterBlank goes by its id and overrides the catalogue's own. Under
  // another id the same starter shows "Blank" again.
  EXPECT_EQ(starterTitle(blank), "Simple");
  blank.id = "Other";
  EXPECT_EQ(starterTitle(blank), "Blank");
  for (const char* id : {"score", "health", "follow", "screens"}) EXPECT_TRUE(isOptionalMechanic(id)) << id;
  // The check is case-sensitive, and neither unlisted names nor the empty text pass.
  for (const char* id : {"Score", "gravity", ""}) EXPECT_FALSE(isOptionalMechanic(id)) << id;
}

}  // namespace
}  // namespace klu::home
