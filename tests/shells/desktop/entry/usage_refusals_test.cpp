// Every line of `kelto --help`, read from the program itself: each window
// option that takes a value refuses to go without it, in one line that names
// the option and what it takes; each mode given without its arguments refuses
// with "FAIL <mode>: …". Both exit 2 and neither opens a window or writes a
// project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

std::vector<std::string> words(const std::string& text, const std::string& by) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(by, start);
    const std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!part.empty()) out.push_back(part);
    if (at == std::string::npos) return out;
    start = at + by.size();
  }
}

// The syntax column of each entry of the section that starts with `heading`:
// "  --size W,H                  the window's size" gives "--size W,H".
std::vector<std::string> syntaxes(const std::string& help, const std::string& heading) {
  std::vector<std::string> out;
  bool inside = false;
  for (const std::string& line : test::linesOf(help)) {
    if (line.rfind(heading, 0) == 0) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (line.empty()) break;
    if (line.rfind("  -", 0) != 0) continue;  // a heading's second line, or a wrapped description
    const size_t gap = line.find("  ", 2);
    out.push_back(line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2));
  }
  return out;
}

struct Refusal {
  std::vector<std::string> argv;
  std::string what;  // what the refusal must name
};

// A run with no display and a home of its own: a window that opened anyway would say there is no display.
test::ChildResult runAlone(const klu::testing::TempDir& home, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {test::keltoProgram()};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::runChild(argv, {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "HOME=" + home.path(),
                                "XDG_CONFIG_HOME=" + home.path() + "/config", "XDG_DATA_HOME=" + home.path() + "/data",
                                "KELTO_LIBRARY_DIR=" + home.path() + "/library", "KELTO_SHELL_PREFS"},
                               false,
                               60000});
}

std::string joined(const std::vector<std::string>& argv) {
  std::string out;
  for (const std::string& a : argv) out += (out.empty() ? "" : " ") + a;
  return out;
}

TEST(UsageRefusals, EveryOptionAndModeOfTheHelpRefusesWithoutItsValueOrArguments) {
  const test::ChildResult help = test::runChild({test::keltoProgram(), "--help"}, {{"DISPLAY"}});
  ASSERT_EQ(help.exitCode, 0);
  const std::vector<std::string> options = syntaxes(help.out, "Window options:");
  const std::vector<std::string> modes = syntaxes(help.out, "Modes (");
  ASSERT_GT(options.size(), 20u);
  ASSERT_GT(modes.size(), 30u);

  // Each spelling of an option with its value: "--frames N, --warmup N".
  std::vector<Refusal> optionCases;
  for (const std::string& syntax : options)
    for (const std::string& spelling : words(syntax, ", ")) {
      const std::vector<std::string> parts = words(spelling, " ");
      if (parts.size() < 2) continue;
      const std::string said = "kelto: " + parts[0] + " takes " + spelling.substr(parts[0].size() + 1) + " (";
      optionCases.push_back({{parts[0]}, said});
      optionCases.push_back({{parts[0], "--home"}, said});
    }
  EXPECT_GE(optionCases.size(), 2 * 15u);
  // Each mode's leading words ("--mcp --project") without the arguments it needs;
  // a mode whose every argument is optional ("--register [...]") runs as it is and is left out.
  std::vector<Refusal> modeCases;
  for (const std::string& syntax : modes)
    for (const std::string& one : words(syntax, " | ")) {
      std::vector<std::string> named;
      bool needsMore = false;
      for (const std::string& w : words(one, " ")) {
        if (w[0] == '[') break;
        if (w.rfind("--", 0) == 0 && !needsMore) {
          named.push_back(w);
        } else {
          needsMore = true;
        }
      }
      if (needsMore) modeCases.push_back({named, "FAIL " + named[0] + ":"});
    }
  EXPECT_GE(modeCases.size(), 40u);

  for (const Refusal& c : optionCases) {
    klu::testing::TempDir home;
    const test::ChildResult run = runAlone(home, c.argv);
    const std::vector<std::string> lines = test::linesOf(run.err);
    EXPECT_EQ(run.exitCode, 2) << joined(c.argv) << ": " << run.out << run.err;
    EXPECT_EQ(run.out, "") << joined(c.argv);
    ASSERT_EQ(lines.size(), 1u) << joined(c.argv) << ": " << run.err;
    EXPECT_EQ(lines[0].rfind(c.what, 0), 0u) << joined(c.argv) << ": " << lines[0];
    EXPECT_FALSE(pathExists(home.path() + "/config/kelto")) << joined(c.argv) << " wrote preferences";
  }
  for (const Refusal& c : modeCases) {
    klu::testing::TempDir home;
    const test::ChildResult run = runAlone(home, c.argv);
    EXPECT_EQ(run.exitCode, 2) << joined(c.argv) << ": " << run.out << run.err;
    EXPECT_EQ(run.out.rfind(c.what, 0), 0u) << joined(c.argv) << ": " << run.out << run.err;
    EXPECT_FALSE(pathExists(home.path() + "/config/kelto/Unsaved")) << joined(c.argv) << " wrote a project";
  }
}

}  // namespace
}  // namespace klshell
