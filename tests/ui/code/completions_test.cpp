// The completion list as a person meets it in the code view: typed text
// opens it, its rows are the popup's elements, a click or Tab takes one.
// Names with the language's keywords and builtins, an engine object's
// members, another script's functions and settings, and inside a call the
// values, the project's assets and the keyword arguments still free.
#include <gtest/gtest.h>

#include <algorithm>

#include "code_view_support.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"

namespace klu::code {
namespace {

using testing::clickCompletion;
using testing::key;
using testing::marked;
using testing::setMarked;
using testing::shownCompletions;
using testing::type;
using Labels = std::vector<std::string>;

// Matches the whole label, quotes and trailing "=" included, and says nothing about position. The
// tests use it where a row must be present or absent, and compare the full list or index into it
// where the order matters.
bool shows(const Labels& rows, const std::string& label) {
  return std::find(rows.begin(), rows.end(), label) != rows.end();
}

const char* kEnemies =
    "speed: tune(1, 10) = 4  # How fast bats fly\n"
    "def start():\n    world.spawn(name='boss', health=9)\n"
    "def jump(e, power=1.5):\n    \"\"\"Makes an enemy jump.\"\"\"\n    e.y -= power\n";

TEST(Completions, TypingANameOffersTheBuiltinsAndKeywords) {
  testing::ViewFixture f;
  setMarked(f.view, "def update():\n    |\n");
  type(f.view, "pri");
  const Labels rows = shownCompletions(f.view);
  ASSERT_FALSE(rows.empty());
  // Only the first row is fixed for "pri", since other names may match it too. One more letter
  // must narrow the list to print alone.
  EXPECT_EQ(rows[0], "print");
  type(f.view, "n");
  EXPECT_EQ(shownCompletions(f.view), (Labels{"print"}));
  KLUEvent tab = key(kKeyTab);
  EXPECT_TRUE(f.view.handleEvent(&tab));
  // Taking a function replaces the typed "prin" and adds both brackets, with the caret left
  // between them.
  EXPECT_EQ(marked(f.view), "def update():\n    print(|)\n");

  setMarked(f.view, "def update():\n    |\n");
  type(f.view, "whi");
  ASSERT_FALSE(shownCompletions(f.view).empty());
  EXPECT_EQ(shownCompletions(f.view)[0], "while");
}

// A "(" typed out of habit after print was taken with its brackets goes past
// the one already there; a second one is typed as itself.
TEST(Completions, AnOpeningBracketTypedAfterAnAcceptedCallStepsOver) {
  testing::ViewFixture f;
  setMarked(f.view, "def update():\n    |\n");
  type(f.view, "prin");
  KLUEvent tab = key(kKeyTab);
  ASSERT_TRUE(f.view.handleEvent(&tab));
  ASSERT_EQ(marked(f.view), "def update():\n    print(|)\n");
  // The text stays the same and no second bracket appears. This works once per accepted call, so
  // the next "(" inserts a pair of its own.
  type(f.view, "(");
  EXPECT_EQ(marked(f.view), "def update():\n    print(|)\n");
  type(f.view, "(");
  EXPECT_EQ(marked(f.view), "def update():\n    print((|))\n");
}

TEST(Completions, AnEngineObjectListsItsMembers) {
  testing::ViewFixture f;
  setMarked(f.view, "|");
  type(f.view, "world.");
  // Right after the dot nothing filters the list, so this pins every member and their order, which
  // is not alphabetical.
  EXPECT_EQ(shownCompletions(f.view), (Labels{"spawn", "destroy", "all", "get", "near", "pick"}));
  type(f.view, "ge");
  ASSERT_FALSE(shownCompletions(f.view).empty());
  EXPECT_EQ(shownCompletions(f.view)[0], "get");
  ASSERT_TRUE(clickCompletion(f.view, "get"));
  // The "ge" already typed is replaced rather than added to, so the result is not "world.geget".
  EXPECT_EQ(marked(f.view), "world.get(|)");

  setMarked(f.view, "|");
  type(f.view, "input.mouse.left.");
  EXPECT_EQ(shownCompletions(f.view)[0], "down") << "the path names a mouse button";
}

TEST(Completions, AnotherScriptsFunctionsAndSettingsAfterItsName) {
  testing::ViewFixture f;
  // The other script must be known to the view before its name is typed, because its rows come
  // from this text.
  f.view.setProjectFile("enemies.py", kEnemies);
  setMarked(f.view, "import enemies\n|\n");
  type(f.view, "enemies.");
  EXPECT_EQ(shownCompletions(f.view), (Labels{"jump", "speed"})) << "start is a hook, not a member";
  ASSERT_FALSE(f.view.completions.empty());
  // Row 1 is speed. Its detail is the setting's source line with the trailing "# How fast bats
  // fly" left off.
  EXPECT_EQ(f.view.completions[1].detail, "speed: tune(1, 10) = 4");
  type(f.view, "j");
  KLUEvent tab = key(kKeyTab);
  EXPECT_TRUE(f.view.handleEvent(&tab));
  EXPECT_EQ(marked(f.view), "import enemies\nenemies.jump(|)\n");
  // The card shows that script's signature and docstring.
  EXPECT_TRUE(f.view.parameterCardVisible());
  EXPECT_EQ(signatureText(f.view.parameterSignature, ~0u), "jump(e, power=1.5)");
  EXPECT_EQ(f.view.parameterSignature.summary, "Makes an enemy jump.");
  // The line is counted from zero within enemies.py, not within the script being edited.
  EXPECT_EQ(f.view.parameterSignature.line, 3);

  // A changed script offers its new members at once.
  f.view.setProjectFile("enemies.py", "def dive():\n    pass\n");
  // Setting a file under the same name replaces its old contents, so jump and speed must both be
  // gone. This text has no import line, and the members are still offered.
  setMarked(f.view, "|");
  type(f.view, "enemies.");
  EXPECT_EQ(shownCompletions(f.view), (Labels{"dive"}));
}

TEST(Completions, AnOpeningParenthesisOffersTheKeywordArguments) {
  testing::ViewFixture f;
  setMarked(f.view, "e = |");
  // The list opens on the bracket itself, before any letter of an argument. The closing bracket
  // comes from the editor.
  type(f.view, "world.spawn(");
  EXPECT_EQ(marked(f.view), "e = world.spawn(|)");
  const Labels rows = shownCompletions(f.view);
  // Stops the test here if the list is too short, before rows are read by index.
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "name=");
  EXPECT_EQ(rows[1], "sprite=");
  ASSERT_TRUE(clickCompletion(f.view, "sprite="));
  EXPECT_EQ(marked(f.view), "e = world.spawn(sprite=|)");
  EXPECT_TRUE(f.view.parameterCardVisible());
  // activeParameter is an index into params, so this checks that the card follows the caret to the
  // keyword just inserted.
  EXPECT_EQ(f.view.parameterSignature.params[size_t(f.view.activeParameter)].name, "sprite");
  // The comma starts a new argument. A keyword already used in the call is dropped from the list,
  // while unused ones such as name= stay.
  type(f.view, "1, ");
  const Labels after = shownCompletions(f.view);
  EXPECT_FALSE(shows(after, "sprite=")) << "given already";
  EXPECT_TRUE(shows(after, "name="));
}

TEST(Completions, ValuesFromTheProjectsScripts) {
  testing::ViewFixture f;
  f.view.setProjectFile("enemies.py", kEnemies);
  setMarked(f.view, "def start():\n    world.spawn(name='player', score=0)\n    |\n");
  type(f.view, "world.get(");
  // Names spawned in this script come before those of other scripts, and the keyword argument
  // comes last. Values are offered in double quotes even though both scripts write them in single
  // quotes.
  EXPECT_EQ(shownCompletions(f.view), (Labels{"\"player\"", "\"boss\"", "name="}));
  ASSERT_TRUE(clickCompletion(f.view, "\"boss\""));
  // The caret lands after the closing quote but still inside the call, ready for a comma or the
  // bracket.
  EXPECT_EQ(marked(f.view), "def start():\n    world.spawn(name='player', score=0)\n    world.get(\"boss\"|)\n");

  setMarked(f.view, "def start():\n    world.spawn(name='player', score=0)\n    |\n");
  type(f.view, "world.all(");
  // Component names are gathered from several places: sprite appears in neither script, score is a
  // spawn keyword here and health is one in enemies.py.
  const Labels components = shownCompletions(f.view);
  EXPECT_TRUE(shows(components, "\"sprite\""));
  EXPECT_TRUE(shows(components, "\"score\"")) << "this script's spawn keyword";
  EXPECT_TRUE(shows(components, "\"health\"")) << "another script's";
}

TEST(Completions, AnAssetParameterOffersTheProjectsAssets) {
  // Declared before the fixture, so it is destroyed after it. The view is handed a pointer to this
  // session and must not outlive it.
  game::Session session;
  // Sixteen pixels fill the 4 by 4 images encoded below.
  const std::vector<uint32_t> pixels(16, 0xFF0000FFu);
  ASSERT_TRUE(session.putFile("hero.png", klu::encodePng(pixels.data(), 4, 4)));
  ASSERT_TRUE(session.putFile("coin.png", klu::encodePng(pixels.data(), 4, 4)));
  testing::ViewFixture f;
  f.view.setProject(&session);
  setMarked(f.view, "s = |");
  type(f.view, "Sprite(");
  const Labels rows = shownCompletions(f.view);
  ASSERT_GE(rows.size(), 2u);
  // Assets are offered as quoted names without the .png ending, next to the keyword arguments.
  EXPECT_TRUE(shows(rows, "\"hero\""));
  EXPECT_TRUE(shows(rows, "\"coin\""));
  EXPECT_TRUE(shows(rows, "tile="));
  ASSERT_TRUE(clickCompletion(f.view, "\"hero\""));
  EXPECT_EQ(marked(f.view), "s = Sprite(\"hero\"|)");
  // Inside the quotes only the matching assets remain.
  setMarked(f.view, "s = Sprite('co|')");
  // setMarked only places the text and caret, and nothing is typed before the list is read. With
  // "co" before the caret, hero and the keyword arguments must both drop out.
  f.view.editAction(11);
  EXPECT_EQ(shownCompletions(f.view), (Labels{"\"coin\""}));
}

TEST(Completions, AWordInsideACallMixesArgumentsAndNames) {
  testing::ViewFixture f;
  setMarked(f.view, "e = world.spawn(|)");
  type(f.view, "na");
  const Labels rows = shownCompletions(f.view);
  ASSERT_FALSE(rows.empty());
  // Inside a call a matching keyword argument ranks ahead of the general names that start the same
  // way.
  EXPECT_EQ(rows[0], "name=");
  // The mixed list is kept to at most 16 rows.
  EXPECT_LE(f.view.completions.size(), 16u);
  setMarked(f.view, "draw.rect(1, 2, 3, 4, |)");
  // "Tr" is a prefix of True, so a constant let in among the general names would show up here.
  type(f.view, "Tr");
  for (const CompletionItem& i : f.view.completions) {
    EXPECT_NE(i.label, "True") << "no constants among the general names";
    EXPECT_NE(i.label, "return");
  }
}

TEST(Completions, TheScriptsOwnDefinitions) {
  testing::ViewFixture f;
  setMarked(f.view, "SPEED = 3\n\ndef move_player(e, by=SPEED):\n    pass\n\n|");
  type(f.view, "mo");
  ASSERT_FALSE(shownCompletions(f.view).empty());
  EXPECT_EQ(shownCompletions(f.view)[0], "move_player");
  // With the list open, Return takes the first row instead of breaking the line.
  KLUEvent enter = key(kKeyReturn);
  EXPECT_TRUE(f.view.handleEvent(&enter));
  EXPECT_EQ(marked(f.view), "SPEED = 3\n\ndef move_player(e, by=SPEED):\n    pass\n\nmove_player(|)");
  EXPECT_TRUE(f.view.parameterCardVisible());
  // The default is shown as written, SPEED, and not as its value 3.
  EXPECT_EQ(signatureText(f.view.parameterSignature, ~0u), "move_player(e, by=SPEED)");
}

}  // namespace
}  // namespace klu::code
