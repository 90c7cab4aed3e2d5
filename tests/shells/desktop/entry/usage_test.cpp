// The program on the command line as a Linux user meets it: --help lists how
// it starts, its window options and every mode this build has, --version its
// version, and without a display it says so in one line and ends.
#include "shells/desktop/entry/usage_text.h"

#include <gtest/gtest.h>

#include <string>

#include "shells/desktop/entry/mode_table.h"
#include "shells/platform/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(Usage, HelpAndVersionAnswerAndEndWithoutAWindow) {
  klu::testing::TempDir home;
  for (const char* asked : {"--help", "-h"}) {
    SCOPED_TRACE(asked);
    test::ChildOptions options;
    // No display either: help needs none, and a first start is not used up.
    options.environment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "HOME=" + home.path(),
                           "XDG_CONFIG_HOME=" + home.path() + "/config"};
    const test::ChildResult r = test::runChild({test::keltoProgram(), asked}, options);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, usageText());
    EXPECT_EQ(r.err, "");
  }
  const test::ChildResult v = test::runChild({test::keltoProgram(), "--version"}, {{"DISPLAY"}});
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out, "kelto 26.7\n");
  // After the window's options too.
  const test::ChildResult late = test::runChild({test::keltoProgram(), "--dark", "Game.kelto", "--help"}, {{"DISPLAY"}});
  EXPECT_EQ(late.exitCode, 0);
  EXPECT_EQ(late.out, usageText());
  EXPECT_FALSE(pathExists(home.path() + "/config/kelto")) << "nothing of the person's was touched";
}

TEST(Usage, TheHelpListsEveryModeThisBuildHasAndNoOther) {
  const std::string help = usageText();
  unsigned count = 0;
  const ModeRow* rows = modeRows(&count);
  for (unsigned i = 0; i < count; ++i) {
    const ModeRow& row = rows[i];
    SCOPED_TRACE(row.argument);
    const char* usage = modeUsage(row.argument, row.second);
    const bool developmentOnly = std::string(row.argument) == "--capture" || std::string(row.argument) == "--audit-walk";
    if (row.entry == nullptr || developmentOnly) {
      EXPECT_EQ(help.find(std::string("  ") + row.argument + " "), std::string::npos) << "not in this build";
      continue;
    }
    ASSERT_NE(usage, nullptr) << "a mode of this build without its usage line";
    EXPECT_NE(help.find(usage), std::string::npos);
  }
  for (const char* option : {"--home", "--library DIR", "--prefs DIR", "--locale CODE", "--light, --dark",
                             "--scale S", "--size W,H", "--no-audio", "--new-instance", "--kit", "--quit-after MS",
                             "-h, --help", "--version", "--perf code|sprite|game", "--perf-csv FILE"}) {
    EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
  }
}

TEST(Usage, WithoutADisplayTheWindowSaysSoAndEnds) {
  klu::testing::TempDir home;
  test::ChildOptions options;
  options.environment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR", "HOME=" + home.path(),
                         "XDG_CONFIG_HOME=" + home.path() + "/config", "KELTO_LIBRARY_DIR=" + home.path() + "/lib"};
  options.timeoutMs = 20000;
  const test::ChildResult r = test::runChild({test::keltoProgram()}, options);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "kelto: there is no display to open the window on (DISPLAY is not set); kelto --help lists the modes that "
            "need none\n")
      << "one line, and nothing about XDG_RUNTIME_DIR";
}

}  // namespace
}  // namespace klshell
