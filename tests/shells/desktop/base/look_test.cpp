// The window's look: the desktop's light or dark, accent and high contrast,
// merged with the environment's and the command line's overrides.
#include <gtest/gtest.h>

#include "shells/desktop/base/look.h"
#include "tests/shells/desktop/base/env_table.h"

namespace klshell {
namespace {

// Expects the option to be recognised and returns what it set. The count starts at 9, which no
// case here expects, so a count that was never written shows up.
LookOverrides fromOption(const char* argument, const char* next, uint8_t* taken = nullptr) {
  LookOverrides o;
  uint8_t t = 9;
  EXPECT_TRUE(readLookOption(argument, next, o, t));
  if (taken) *taken = t;
  return o;
}

TEST(Look, AccentOverrides) {
  // The six digits move up one byte and full alpha fills the lowest: ff0000 becomes 0xFF0000FF.
  LookOverrides o = fromOption("--accent", "#ff0000");
  EXPECT_EQ(o.accent, 0xFF0000FFu);
  Look merged = mergeLook(Look{}, o);
  EXPECT_EQ(merged.accentOnLight, 0xFF0000FFu);
  EXPECT_EQ(merged.accentOnDark, 0xFF0000FFu);
  EXPECT_TRUE(fromOption("--accent", "SYSTEM").systemAccent);
  // Not hexadecimal: read as 0, so black with full alpha.
  EXPECT_EQ(fromOption("--accent", "zz").accent, 0xFFu);
  EXPECT_TRUE(fromOption("--system-accent", nullptr).systemAccent);
  uint8_t taken = 9;
  LookOverrides none = fromOption("--accent", nullptr, &taken);
  // With no value after it, the option is still recognised but takes no further argument and sets
  // no accent. 0 can stand for "none" because black is 0x000000FF.
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(none.accent, 0u);
  LookOverrides unused;
  // The theme options are not read here; false leaves them to the caller.
  EXPECT_FALSE(readLookOption("--dark", nullptr, unused, taken));
}

TEST(Look, HighContrastOverrides) {
  Look systemOn;
  systemOn.highContrast = true;
  // A marker colour, so the checks below can tell the system's palette from one that was replaced
  // or cleared.
  systemOn.palette[0] = 0x111111FF;
  Look dusk = mergeLook(Look{}, fromOption("--high-contrast", "Dusk"));
  EXPECT_TRUE(dusk.highContrast);
  EXPECT_EQ(dusk.palette[0], 0x2D3236FFu);
  EXPECT_EQ(dusk.palette[7], 0xB6F6F0FFu);
  // "off" beats a system that has high contrast on, and clears its palette too.
  Look off = mergeLook(systemOn, fromOption("--high-contrast", "off"));
  EXPECT_FALSE(off.highContrast);
  EXPECT_EQ(off.palette[0], 0u);
  uint8_t taken = 0;
  LookOverrides unknown = fromOption("--high-contrast", "neon", &taken);
  // An unknown name is still consumed, so it is not taken for the next option. It leaves -1, which
  // means no override.
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(unknown.highContrast, -1);
  EXPECT_EQ(mergeLook(systemOn, LookOverrides{}).palette[0], 0x111111FFu);
  EXPECT_EQ(mergeLook(systemOn, fromOption("--high-contrast", nullptr)).palette[0], 0x111111FFu);
  // A character outside ASCII is one "?", so no palette matches.
  EXPECT_EQ(fromOption("--high-contrast", "d\xC3\xBCsk").highContrast, -1);
}

TEST(Look, ThemeAndEnvironment) {
  Look dark;
  dark.dark = true;
  LookOverrides light;
  // 1 forces light; left at its default, the desktop's choice stands, as the second check shows.
  light.theme = 1;
  EXPECT_FALSE(mergeLook(dark, light).dark);
  EXPECT_TRUE(mergeLook(dark, LookOverrides{}).dark);
  LookOverrides env;
  readLookEnvironment(env, test::tableEnvironment({{"KELTO_SHELL_ACCENT", "3366ff"},
                                                   {"KELTO_SHELL_HIGH_CONTRAST", "night-sky"}}));
  // The leading "#" may be left out.
  EXPECT_EQ(env.accent, 0x3366FFFFu);
  EXPECT_EQ(env.highContrast, 1);
  EXPECT_EQ(env.palette[2], 0xD6B4FDFFu);
  LookOverrides tooLong;
  // 64 digits are refused and leave no accent, unlike "zz" above, which is read as black.
  readLookEnvironment(tooLong, test::tableEnvironment({{"KELTO_SHELL_ACCENT", std::string(64, 'f')}}));
  EXPECT_EQ(tooLong.accent, 0u);
}

}  // namespace
}  // namespace klshell
