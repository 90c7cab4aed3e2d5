// The window options from the environment and the command line, the option
// winning over the variable.
#include <gtest/gtest.h>

#include "shells/desktop/entry/option_reading.h"
#include "tests/shells/desktop/base/env_table.h"

namespace klshell {
namespace {

// Runs readWindowOptions on a made-up command line and a table in place of the real environment,
// so the variables of the machine running the tests play no part. A caller that wants the values
// beside the options passes its own run; otherwise they land in scratch and are dropped.
WindowOptions read(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                   RunValues* run = nullptr) {
  RunValues scratch;
  test::Args a(std::move(args));
  return readWindowOptions(a.argc(), a.argv(), false, test::tableEnvironment(std::move(env)), run ? run : &scratch,
                           "/tmp/");
}

// The words are compared exactly: capitals, a trailing space or a shortened word leave the switch
// off.
TEST(WindowOptions, TruthyVariablesAreExactWords) {
  struct Case {
    const char* value;
    bool on;
  };
  const Case cases[] = {{"1", true}, {"on", true}, {"yes", true}, {"true", true},
                        {"TRUE", false}, {"y", false}, {"", false}, {"yes ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(read({}, {{"KELTO_SHELL_WARP", c.value}}).warp, c.on);
    EXPECT_EQ(read({}, {{"KELTO_SHELL_TOUCH", c.value}}).touch, c.on);
  }
  // This variable follows another rule than the two above: "00" is none of the four words and
  // still turns it on, while "0" turns it off.
  EXPECT_TRUE(read({}, {{"KELTO_SHELL_MICA", "00"}}).mica);
  EXPECT_FALSE(read({}, {{"KELTO_SHELL_MICA", "0"}}).mica);
}

// Three states: -1 when nothing usable is set, 0 for off and 1 for on. A word in the wrong case,
// "Off", counts as not set, not as off.
TEST(WindowOptions, TheAccountFeatureIsLeftToTheCoreUnlessSwitched) {
  EXPECT_EQ(read({}).accountFeature, -1);
  EXPECT_EQ(read({}, {{"KELTO_ACCOUNT", "off"}}).accountFeature, 0);
  EXPECT_EQ(read({}, {{"KELTO_ACCOUNT", "0"}}).accountFeature, 0);
  EXPECT_EQ(read({}, {{"KELTO_ACCOUNT", "on"}}).accountFeature, 1);
  EXPECT_EQ(read({}, {{"KELTO_ACCOUNT", "Off"}}).accountFeature, -1);
}

TEST(WindowOptions, OptionsWinOverTheEnvironmentAndTheLastOneWins) {
  EXPECT_EQ(read({"--dark"}, {{"KELTO_SHELL_THEME", "light"}}).theme, 2);
  EXPECT_EQ(read({"--light", "--dark"}).theme, 2);
  // Theme 2 is dark; the capital makes the word unknown, which leaves 0.
  EXPECT_EQ(read({}, {{"KELTO_SHELL_THEME", "Dark"}}).theme, 0);
  EXPECT_FLOAT_EQ(read({"--scale", "150%"}).scale, 1.5f);
  // The option counts even with its value missing: the result is 0, not the 2 from the variable.
  EXPECT_FLOAT_EQ(read({"--scale"}, {{"KELTO_SHELL_SCALE", "2"}}).scale, 0);
  EXPECT_FLOAT_EQ(read({}, {{"KELTO_SHELL_SCALE", "125%"}}).scale, 1.25f);
  EXPECT_EQ(read({"--prefs", "/p"}, {{"KELTO_SHELL_PREFS", "/e"}}).prefsFolder, "/p");
  EXPECT_EQ(read({}, {{"KELTO_SHELL_PREFS", "/e"}}).prefsFolder, "/e");
}

TEST(WindowOptions, SizesPositionsAndProjectPaths) {
  // One number sets the width only, and the height stays at 860.
  WindowOptions o = read({"--size", "800"});
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 860);
  o = read({"--at", "10,20"});
  EXPECT_EQ(o.x, 10);
  EXPECT_EQ(o.y, 20);
  // "de" is used up as the value of --locale. Of the two arguments left over, the later one
  // becomes the project.
  o = read({"first.kelto", "--locale", "de", "second"});
  EXPECT_EQ(o.projectPath, "second");
  o = read({"--kit", "--no-audio", "--touch", "--qa-channel"});
  EXPECT_FALSE(o.mainWindow);
  EXPECT_FALSE(o.audio);
  EXPECT_TRUE(o.touch);
  EXPECT_TRUE(o.qaChannel);
  // "--mcp" with another argument is no mode: the other argument is the project.
  EXPECT_EQ(read({"--mcp", "game.kelto"}).projectPath, "game.kelto");
}

// Covers the values that go into RunValues instead of WindowOptions. An option at the end of the
// line without its value, like --tag here, leaves its field empty.
TEST(WindowOptions, RunValuesBesideTheOptions) {
  RunValues run;
  read({"--quit-after", "2000", "--capture-dir", "/d", "--tag", "t", "--log", "/l", "--new-instance"}, {}, &run);
  EXPECT_EQ(run.quitAfter, 2000);
  EXPECT_EQ(run.captureDir, "/d");
  EXPECT_EQ(run.tag, "t");
  EXPECT_EQ(run.logPath, "/l");
  EXPECT_TRUE(run.newInstance);
  RunValues missing;
  read({"--tag"}, {}, &missing);
  EXPECT_EQ(missing.tag, "");
  // A self test also changes the window options: no main window, and the window is not activated.
  RunValues self;
  WindowOptions o = read({"--selftest"}, {}, &self);
  EXPECT_TRUE(self.selfTest);
  EXPECT_FALSE(o.activate);
  EXPECT_FALSE(o.mainWindow);
}

// One option fills in a whole set of values. The paths are built from the folder that read passes
// in: "/tmp/" and the scenario "sprite" give /tmp/kelto-perf-sprite.kelto, and the preferences and
// library get folders of their own there. The frame counts are those used when the command line
// gives none.
TEST(WindowOptions, PerformanceRunTakesItsFilesAndSize) {
  RunValues run;
  WindowOptions o = read({"--perf", "sprite"}, {}, &run);
  EXPECT_EQ(run.perf.scenario, "sprite");
  EXPECT_EQ(o.projectPath, "/tmp/kelto-perf-sprite.kelto");
  EXPECT_FALSE(o.audio);
  EXPECT_FALSE(o.activate);
  EXPECT_EQ(o.width, 1440);
  EXPECT_EQ(o.height, 900);
  EXPECT_EQ(o.x, 40);
  EXPECT_EQ(o.y, 40);
  EXPECT_EQ(o.prefsFolder, "/tmp/kelto-perf-prefs");
  EXPECT_EQ(o.libraryFolder, "/tmp/kelto-perf-library");
  EXPECT_EQ(run.perf.warmupFrames, 120);
  EXPECT_EQ(run.perf.measuredFrames, 600);
}

}  // namespace
}  // namespace klshell
