/*
 * Checks the font lookup, the colour tables and the contrast arithmetic, with colours written as
 * red, green, blue and alpha bytes. The high contrast and accent tests change state shared by the
 * whole process, and compare themeGeneration before and after to see which calls took effect.
 * Their fixture clears both settings again.
 */
#include "ui/theme/theme_colours.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ui/theme/ui_fonts.h"

namespace klu {
namespace {

// TearDown also runs after a failed ASSERT, so neither setting can leak into a later test.
struct ThemeFixture : ::testing::Test {
  void TearDown() override {
    setHighContrastColours(nullptr);
    setAccentColours(0, 0);
  }
};

TEST(UiFonts, RolesAndMetrics) {
  EXPECT_EQ(uiFont(9, false), uiFont(3, false));
  EXPECT_EQ(fontSize(uiFont(9, false)), 13);
  EXPECT_EQ(fontStyle(uiFont(9, false)), 0u);
  EXPECT_EQ(fontSize(uiStrongFont(true)), 15);
  EXPECT_EQ(fontStyle(uiStrongFont(true)), 1u);
  EXPECT_EQ(fontSize(uiFont(0, true)), 34);
  EXPECT_EQ(fontStyle(uiFont(7, false)), 10u);
  EXPECT_EQ(uiMetrics(false)[1], 22);
  EXPECT_EQ(uiMetrics(true)[14], 44);
  EXPECT_EQ(uiMetrics(false)[13], 0);
}

TEST(ThemeTables, TheRoleNamesFollowTheTableOrder) {
  const ThemeRoleName* names = themeRoleNames();
  EXPECT_STREQ(names[kGround].name, "ground");
  EXPECT_STREQ(names[kShadow].name, "shadow");
  // Offsets are in bytes, four for each colour: the role with index 3 sits at 12.
  for (unsigned i = 0; i < kThemeRoleCount; ++i) EXPECT_EQ(names[i].offset, i * 4u);
  EXPECT_EQ(themeColours(false)[kAccent], 0x5A7000FFu);
  EXPECT_EQ(themeColours(true)[kTextSelection], 0x9BBC0F4Du);
  EXPECT_TRUE(isDarkColour(themeColours(true)));
  EXPECT_FALSE(isDarkColour(themeColours(false)));
}

TEST(ColourArithmetic, ContrastAndBlending) {
  // Black on white is the largest possible ratio, (1 + 0.05) / (0 + 0.05) = 21, and equal colours
  // give the smallest, 1.
  EXPECT_FLOAT_EQ(contrastRatio(0x000000FF, 0xFFFFFFFF), 21);
  EXPECT_FLOAT_EQ(contrastRatio(0x336699FF, 0x336699FF), 1);
  // Alpha 0x80 is 128 of 255, so red keeps 128 (0x80) and the blue beneath keeps 127 (0x7F); the
  // result is opaque.
  EXPECT_EQ(blendOver(0xFF000080, 0x0000FFFF), 0x80007FFFu);
  // Against white a pale grey is darkened until it reads at 4.5:1.
  uint32_t fixed = ensureContrast(0xDDDDDDFF, 0xFFFFFFFF, 4.5f);
  EXPECT_GE(contrastRatio(fixed, 0xFFFFFFFF), 4.5f);
  EXPECT_EQ(ensureContrast(0x000000FF, 0xFFFFFFFF, 4.5f), 0x000000FFu);
  EXPECT_EQ(ensureContrast(0x202020FF, 0x101010FF, 30), 0xFFFFFFFFu);  // unreachable: the target itself
}

TEST_F(ThemeFixture, HighContrastOnceAndTheSameTableForLightAndDark) {
  KLUContrastColours c{0x000000FF, 0xFFFFFFFF, 0x1AEBFFFF, 0x000000FF, 0xFFFF00FF, 0x3FF23FFF, 0x202020FF, 0xFFFFFFFF};
  // Counts are taken relative to this value, because earlier tests in the same process may have
  // moved the generation.
  int g = themeGeneration();
  setHighContrastColours(&c);
  setHighContrastColours(&c);
  EXPECT_EQ(themeGeneration(), g + 1);
  // These are pointers, so this checks for one shared table, not just for equal colours.
  EXPECT_EQ(themeColours(true), themeColours(false));
  const uint32_t* t = themeColours(false);
  EXPECT_TRUE(isHighContrast(t));
  EXPECT_EQ(t[kGround], 0x000000FFu);
  EXPECT_EQ(t[kText], 0xFFFFFFFFu);
  EXPECT_EQ(t[kAccent], 0x1AEBFFFFu);
  EXPECT_EQ(t[kHairline], 0x3FF23FFFu);
  EXPECT_EQ(t[kSegmentSelected], 0x202020FFu);
  EXPECT_EQ(t[kShadow], 0u);
  EXPECT_EQ(t[kAccentTint], 0u);
  ASSERT_NE(highContrastColours(), nullptr);
  // While high contrast is set the colour comes back untouched, although this pair reaches only
  // about 1.1:1.
  EXPECT_EQ(ensureContrast(0x111111FF, 0x000000FF, 4.5f), 0x111111FFu);
  setHighContrastColours(nullptr);
  setHighContrastColours(nullptr);
  EXPECT_EQ(themeGeneration(), g + 2);
  EXPECT_EQ(highContrastColours(), nullptr);
  EXPECT_FALSE(isHighContrast(themeColours(false)));
}

TEST_F(ThemeFixture, AccentTablesDeriveFromTheBuiltInOnes) {
  int g = themeGeneration();
  // The alpha byte given here is 00, yet the table holds FF: an accent is made opaque.
  setAccentColours(0x3366CC00, 0);
  EXPECT_EQ(themeGeneration(), g + 1);
  const uint32_t* light = themeColours(false);
  const uint32_t* dark = themeColours(true);
  EXPECT_EQ(light[kAccent], 0x3366CCFFu);
  EXPECT_EQ(dark[kAccent], 0x3366CCFFu);  // the light accent serves both
  // Each channel is scaled and rounded: 0x33 is 51, 45.9 becomes 46 (0x2E), and 0xCC is 204, 183.6
  // becomes 184 (0xB8).
  EXPECT_EQ(light[kAccentHover], 0x2E5CB8FFu);  // × 0.9
  EXPECT_EQ(light[kAccentPressed], 0x2952A3FFu);  // × 0.8
  EXPECT_EQ(light[kAccentTint], 0x3366CC1Fu);
  EXPECT_EQ(dark[kAccentOutline], 0x3366CC80u);
  EXPECT_EQ(dark[kTextSelection], 0x3366CC4Du);
  EXPECT_EQ(light[kOnAccent], 0xFFFFFFFFu);
  EXPECT_GE(contrastRatio(dark[kAccentInk], dark[kGround]), 4.5f);
  EXPECT_EQ(light[kText], builtinTheme(false)[kText]);
  // These arguments differ from the first call's 0x3366CC00 and 0 but lead to the same accents, so
  // sameness is judged on the resulting colours, not on the raw arguments.
  setAccentColours(0x3366CCFF, 0x3366CCFF);
  EXPECT_EQ(themeGeneration(), g + 1);  // the same accents change nothing
  setAccentColours(0, 0);
  EXPECT_EQ(themeGeneration(), g + 2);
  EXPECT_EQ(themeColours(false), builtinTheme(false));
}

}  // namespace
}  // namespace klu
