// The program on the command line as a Linux user meets it: --help lists how
// it starts, its window options and every mode this build has, --version its
// version, and without a display it says so in one line and ends.
#include "shells/desktop/entry/usage_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/entry/mode_table.h"
#include "shells/platform/files/file_posix.h"
#include "support/program_version.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Runs the real program as a child process and compares its whole output. The text must equal what
// usageText() returns inside the test, so no wording is repeated here, and stderr must stay empty.
// Two places for the option are tried: alone, and after window options and a project name.
TEST(Usage, HelpAndVersionAnswerAndEndWithoutAWindow) {
  klu::testing::TempDir home;
  for (const char* asked : {"--help", "-h"}) {
    SCOPED_TRACE(asked);
    // A bare name such as DISPLAY stands for a variable the child runs without, while NAME=value
    // gives it one. HOME and XDG_CONFIG_HOME point into the scratch folder, so that whatever a
    // start would write can be looked for there afterwards.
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
  EXPECT_EQ(v.out, std::string("kelto ") + klu::kProgramVersion + "\n");
  // After the window's options too.
  const test::ChildResult late = test::runChild({test::keltoProgram(), "--dark", "Game.kelto", "--help"}, {{"DISPLAY"}});
  EXPECT_EQ(late.exitCode, 0);
  EXPECT_EQ(late.out, usageText());
  // Looks in the folder the runs of the loop got as XDG_CONFIG_HOME; a start that wrote its
  // settings would have made it.
  EXPECT_FALSE(pathExists(home.path() + "/config/kelto")) << "nothing of the person's was touched";
}

// Checks the help against the mode table in both directions: a row with an entry must have its
// usage line in the text, and a row without one must not appear.
TEST(Usage, TheHelpListsEveryModeThisBuildHasAndNoOther) {
  const std::string help = usageText();
  unsigned count = 0;
  const ModeRow* rows = modeRows(&count);
  for (unsigned i = 0; i < count; ++i) {
    const ModeRow& row = rows[i];
    SCOPED_TRACE(row.argument);
    // May be null for a row that this build leaves out, so it is only looked at after the branch
    // below has skipped those rows.
    const char* usage = modeUsage(row.argument, row.second);
    // These two modes must stay out of the help even when their row has an entry.
    const bool developmentOnly = std::string(row.argument) == "--capture" || std::string(row.argument) == "--audit-walk";
    if (row.entry == nullptr || developmentOnly) {
      // The two spaces before and the one after make this a search for the whole argument at the
      // start of an entry: "  --capture " is not found in "  --capture-dir".
      EXPECT_EQ(help.find(std::string("  ") + row.argument + " "), std::string::npos) << "not in this build";
      continue;
    }
    // Has to be an ASSERT, because std::string::find must not be given a null pointer.
    ASSERT_NE(usage, nullptr) << "a mode of this build without its usage line";
    EXPECT_NE(help.find(usage), std::string::npos);
  }
  // Window options have no row in the mode table, so they are listed by hand; a new one has to be
  // added here to be covered.
  for (const char* option : {"--home", "--library DIR", "--prefs DIR", "--locale CODE", "--light, --dark",
                             "--scale S", "--size W,H", "--no-audio", "--new-instance", "--kit", "--quit-after MS",
                             "-h, --help", "--version", "--perf code|sprite|game", "--perf-csv FILE"}) {
    EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
  }
}

// The exit code is 2 and stdout stays empty. Stderr is compared as a whole, so a second line, for
// example a library's warning about the missing XDG_RUNTIME_DIR, fails the test.
TEST(Usage, WithoutADisplayTheWindowSaysSoAndEnds) {
  klu::testing::TempDir home;
  test::ChildOptions options;
  options.environment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR", "HOME=" + home.path(),
                         "XDG_CONFIG_HOME=" + home.path() + "/config", "KELTO_LIBRARY_DIR=" + home.path() + "/lib"};
  // Bounds the run at 20 seconds, in case the program does not end by itself.
  options.timeoutMs = 20000;
  const test::ChildResult r = test::runChild({test::keltoProgram()}, options);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "kelto: there is no display to open the window on (DISPLAY is not set); kelto --help lists the modes that "
            "need none\n")
      << "one line, and nothing about XDG_RUNTIME_DIR";
}

// Each variable a person may set has one line of its own under Environment,
// beginning with its name and the value it takes.
TEST(Usage, HelpGivesEachEnvironmentVariableALineOfItsOwn) {
  const test::ChildResult r = test::runChild({test::keltoProgram(), "--help"}, {{"DISPLAY"}});
  ASSERT_EQ(r.exitCode, 0);
  const size_t section = r.out.find("\nEnvironment:\n");
  // Without the heading, section + 14 would wrap round to 13 and the loop would split the wrong
  // part of the text.
  ASSERT_NE(section, std::string::npos) << r.out;
  std::vector<std::string> lines;
  // Fourteen is the length of the heading with both its newlines. The rest of the help is split up
  // to its end, so Environment has to be the last section and its last line has to end with a
  // newline.
  for (size_t at = section + 14; at < r.out.size();) {
    const size_t end = r.out.find('\n', at);
    lines.push_back(r.out.substr(at, end - at));
    at = end + 1;
  }
  // The equals sign belongs to the search: KELTO_ACCOUNT alone would also be found in the line of
  // KELTO_ACCOUNT_API and be counted twice.
  const char* const variables[] = {"KELTO_LIBRARY_DIR=", "KELTO_SHELL_PREFS=", "KELTO_LOCALE=", "KELTO_SHELL_THEME=",
                                   "KELTO_SHELL_SCALE=", "KELTO_SHELL_ACCENT=", "KELTO_SHELL_HIGH_CONTRAST=",
                                   "KELTO_SHELL_PACKS=", "KELTO_ACCOUNT=off", "KELTO_ACCOUNT_API=", "KELTO_SHARE_URL=",
                                   "KELTO_SHARE_TEST_KEY=", "KELTO_UPDATES_FEED=", "KELTO_UPDATES_KEY=", "KELTO_MCP_LOG="};
  for (const char* variable : variables) {
    SCOPED_TRACE(variable);
    int named = 0;
    for (const std::string& line : lines) {
      // Searches the whole line, not just its start, so a variable set out in the middle of
      // another one's line is caught by the check below.
      if (line.find(variable) == std::string::npos) continue;
      ++named;
      EXPECT_EQ(line.rfind(std::string("  ") + variable, 0), 0u) << line;
      EXPECT_GT(line.size(), 32u) << "what it does is said on the same line";
    }
    // Zero means the variable is not in the help, two that it is described twice.
    EXPECT_EQ(named, 1);
  }
  // The other direction: no blank line, wrapped text or further heading may follow in this
  // section.
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("  KELTO_", 0), 0u) << "one variable a line: " << line;
}

}  // namespace
}  // namespace klshell
