// The code themes a kelto.codeTheme value chooses, the derived "system"
// theme under high contrast, and the colour of each token class.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/code/code_theme.h"
#include "ui/theme/theme_colours.h"

namespace klu::code {
namespace {

// Checks how a setting number, the system's dark flag and the high contrast colours together
// choose a code theme. Settings 1 to 10 name a fixed theme and other values follow the dark flag,
// unless setHighContrastColours has given colours, which override them all. Those colours are
// state shared by the whole process, so a test that sets them must clear them with nullptr before
// it ends.
TEST(CodeThemes, EachSettingChoosesItsTheme) {
  const char* names[] = {"kelto-dark", "kelto-light", "kelto-deep-dark", "kelto-deep-light", "dracula",
                         "github-light", "one-dark", "one-light", "solarized-dark", "solarized-light"};
  std::set<uint32_t> backgrounds;
  for (int s = 1; s <= 10; ++s) {
    const CodeTheme& t = codeThemeFor(s, true);
    EXPECT_EQ(t.id, s);
    EXPECT_STREQ(t.name, names[s - 1]);
    // Odd settings are dark and even ones light, so a theme added to the table has to keep this
    // pairing.
    EXPECT_EQ(t.dark, s % 2 == 1);
    EXPECT_EQ(t.keyword, t.operator_) << "operators share the keyword colour";
    EXPECT_EQ(t.commentStyle, s <= 2 ? 1 : 0);
    backgrounds.insert(t.background);
  }
  // The flag is false here, yet setting 5 still gives its dark theme: the flag counts only for
  // automatic settings.
  EXPECT_EQ(codeThemeFor(5, false).background, 0x282A36FFu);
  EXPECT_EQ(codeThemeFor(10, true).text, 0x475B63FFu);
  // A set drops duplicates, so a size of ten proves that no two themes share a background.
  EXPECT_EQ(backgrounds.size(), 10u);
  for (int automatic : {0, 11, -1}) {
    EXPECT_STREQ(codeThemeFor(automatic, true).name, "kelto-dark") << automatic;
    EXPECT_STREQ(codeThemeFor(automatic, false).name, "kelto-light") << automatic;
  }
  EXPECT_EQ(&darkCodeTheme(), &codeThemeFor(1, false));
  EXPECT_EQ(&lightCodeTheme(), &codeThemeFor(2, true));
}

TEST(CodeThemes, TokenClassesByTheirLowByte) {
  const CodeTheme& t = codeThemeFor(5, true);
  struct Case {
    unsigned tokenClass;
    uint32_t colour;
  };
  // Only the low byte selects the colour: 0x102 gives 2 and so the keyword colour, while 0x10C
  // gives 12, which has no colour of its own and falls back to plain text.
  const Case cases[] = {{0, t.text},       {1, t.text},      {2, t.keyword},   {3, t.number},    {4, t.string},
                        {5, t.comment},    {6, t.operator_}, {7, t.punctuation}, {8, t.function}, {9, t.builtin},
                        {10, t.type},      {11, t.decorator}, {12, t.text},    {200, t.text},    {0x10C, t.text},
                        {0x102, t.keyword}};
  for (const Case& c : cases) EXPECT_EQ(themeColour(t, c.tokenClass), c.colour) << c.tokenClass;
}

TEST(CodeThemes, HighContrastDerivesTheSystemTheme) {
  KLUContrastColours black{0xFFFFFFFF, 0x000000FF, 0x0000FFFF, 0xFFFFFFFF, 0x00FF00FF, 0x808080FF, 0xEEEEEEFF,
                           0x000000FF};
  setHighContrastColours(&black);
  const CodeTheme& t = codeThemeFor(5, true);
  EXPECT_STREQ(t.name, "system") << "every setting while high contrast is on";
  EXPECT_FALSE(t.dark) << "black on white";
  EXPECT_EQ(t.background, 0xFFFFFFFFu);
  EXPECT_EQ(t.text, 0x000000FFu);
  EXPECT_EQ(t.keyword, 0x00FF00FFu);
  // The selection is a given colour with its alpha lowered: 0x0000FFFF becomes 0x0000FF80. The
  // current match does the same with the keyword's green and alpha 0x99.
  EXPECT_EQ(t.selection, 0x0000FF80u);
  EXPECT_EQ(t.currentMatch, 0x00FF0099u);
  EXPECT_EQ(t.comment, 0x808080FFu);
  EXPECT_EQ(t.problemLine, 0u);
  EXPECT_EQ(t.commentStyle, 1);
  // The id is copied as a number because the theme is rebuilt further down, and the copy is what
  // shows whether the record changed.
  const int first = t.id;
  EXPECT_EQ(codeThemeFor(0, false).id, first) << "the same look keeps the record";
  setHighContrastColours(nullptr);
  EXPECT_STREQ(codeThemeFor(5, true).name, "dracula");
  KLUContrastColours white = black;
  white.background = 0x000000FF;
  white.text = 0xFFFFFFFF;
  setHighContrastColours(&white);
  EXPECT_NE(codeThemeFor(0, false).id, first) << "rebuilt after the look changed";
  // The dark flag passed is false, so the answer comes from the colours alone, white text on
  // black.
  EXPECT_TRUE(codeThemeFor(0, false).dark);
  setHighContrastColours(nullptr);
}

}  // namespace
}  // namespace klu::code
