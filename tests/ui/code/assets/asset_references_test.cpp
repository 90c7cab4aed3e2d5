// The check of asset names in a script's strings: missing assets with their
// closest names and what could be made, missing animations, and a tile given
// together with an animation.
#include <gtest/gtest.h>

#include "tests/ui/code/assets/asset_project.h"
#include "ui/code/assets/asset_references.h"
#include "ui/code/text_buffer.h"

namespace klu::code {
namespace {

// Holds the project, its catalogue and one script buffer, so that the check can run without a code
// view.
struct Checked : ::testing::Test, testing::AssetProject {
  AssetCatalogue catalogue;
  TextBuffer text;
  std::vector<ScriptProblem> problemsOf(const std::string& script) {
    // The catalogue is read again from the session on each call, before the check that looks names
    // up in it.
    catalogue.refresh(&session);
    text.setText(script);
    return assetReferenceProblems(text, catalogue);
  }
};

TEST_F(Checked, AnExistingPictureGivesNothingAMisspeltOneItsClosestName) {
  EXPECT_TRUE(problemsOf("s = Sprite(\"hero\")\n").empty());
  const std::vector<ScriptProblem> p = problemsOf("s = Sprite(\"heor\")\n");
  ASSERT_EQ(p.size(), 1u);
  // The code tells the problems apart: -511 is a missing asset, -510 a missing animation, and -509
  // a tile given together with an animation.
  EXPECT_EQ(p[0].code, -511);
  EXPECT_FALSE(p[0].isError);
  EXPECT_EQ(p[0].start, (TextPos{0, 11}));
  // The range takes in both quotes: they are at columns 11 and 16, and the end is exclusive.
  EXPECT_EQ(p[0].end, (TextPos{0, 17}));
  EXPECT_EQ(p[0].englishMessage, "Nothing in the project is called \xE2\x80\x9C" "heor\xE2\x80\x9D.");
  EXPECT_EQ(p[0].suggestion, "hero");
  EXPECT_EQ(p[0].assetKind, "image");
  EXPECT_EQ(p[0].assetName, "heor");
  const std::vector<ScriptProblem> folder = problemsOf("s = Sprite('art/heor')\n");
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_EQ(folder[0].assetKind, "") << "a name with a folder cannot be made";
}

TEST_F(Checked, SoundsOfBanksMusicAndFonts) {
  struct Case {
    const char* script;
    const char* suggestion;
    const char* kind;
    const char* name;
  };
  // assetKind and assetName are filled where a new asset could be made under that name. For a
  // missing bank that is the bank and not the sound, so zap/boom gives zap. Where the bank exists,
  // only the closest sound is suggested.
  const Case cases[] = {
      {"Sound('sfx/coim')\n", "sfx/coin", "", ""},         // the bank exists
      {"Sound('zap/boom')\n", "", "sound-bank", "zap"},    // it does not; no name is close
      {"Sound('boom')\n", "", "", ""},                           // no bank written
      {"Music('theem')\n", "theme", "", ""},
      {"Text('hi', font='pixle')\n", "pixel", "font", "pixle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::vector<ScriptProblem> p = problemsOf(c.script);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].code, -511);
    EXPECT_EQ(p[0].suggestion, c.suggestion);
    EXPECT_EQ(p[0].assetKind, c.kind);
    EXPECT_EQ(p[0].assetName, c.name);
  }
}

TEST_F(Checked, AnimationsOfTheNamedPicture) {
  EXPECT_TRUE(problemsOf("Sprite('hero', animation='run')\n").empty());
  std::vector<ScriptProblem> p = problemsOf("Sprite('hero', animation='rnu')\n");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].code, -510);
  EXPECT_EQ(p[0].englishMessage, "\xE2\x80\x9Chero\xE2\x80\x9D has no animation called \xE2\x80\x9Crnu\xE2\x80\x9D.");
  EXPECT_EQ(p[0].suggestion, "run");
  EXPECT_EQ(p[0].assetKind, "");
  // Without the picture there is no list of animations to check against, so the wrong animation
  // name is not reported as a second problem.
  p = problemsOf("Sprite('villain', animation='rnu')\n");
  ASSERT_EQ(p.size(), 1u) << "only the missing picture";
  EXPECT_EQ(p[0].code, -511);
}

TEST_F(Checked, ATileAndAnAnimationTogether) {
  std::vector<ScriptProblem> p = problemsOf("s = Sprite('hero', tile=(0, 0, 16, 16), animation='run')\n");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].code, -509);
  EXPECT_EQ(p[0].start.column, 40) << "from the keyword";
  // The range runs over the whole keyword argument, from the a of animation at column 40 to just
  // past the closing quote at 54.
  EXPECT_EQ(p[0].end.column, 55);
  // A tile of None counts as no tile, so there is no conflict.
  EXPECT_TRUE(problemsOf("Sprite('hero', tile=None, animation='run')\n").empty());
}

TEST_F(Checked, OnlyPlainLiteralsAreChecked) {
  // None of these has a name to look up: a variable, an f-string, a literal with a backslash in
  // it, and an empty literal.
  EXPECT_TRUE(problemsOf("name = 'heor'\nSprite(name)\nSprite(f'heor')\nSprite('he\\\\or')\nSprite('')\n").empty());
  // Both calls sit inside a list, so the check must find calls nested in other expressions.
  const std::vector<ScriptProblem> p = problemsOf("a = [Sprite('heor'), Sound('jmup')]\n");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_LT(p[0].start.column, p[1].start.column) << "in column order";
  // Two unclosed quotes on different lines of an unclosed call hold no name to check.
  EXPECT_TRUE(problemsOf("Sprite(\"her\n\na\n\"\n").empty());
}

TEST_F(Checked, TheCodeViewShowsThemAsWarnings) {
  testing::ViewFixture f;
  f.view.setProject(&session);
  f.view.setText("s = Sprite('heor')\n");
  // The problems are read after a frame has run, with the project and the text already set.
  f.view.frame(0);
  ASSERT_EQ(f.view.problems.size(), 1u);
  EXPECT_EQ(f.view.problems[0].code, -511);
  EXPECT_FALSE(f.view.problems[0].isError);
}

}  // namespace
}  // namespace klu::code
