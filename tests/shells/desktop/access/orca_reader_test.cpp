// Debian's Orca reads the real kelto window as a person hears it: Orca runs
// first on a desktop of its own with its speech written to its debug log
// (orca_log.py), kelto opens there, and the window is driven with the
// keyboard alone. Each step waits, with a deadline, for what Orca says.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/access/reader_desktop.h"

namespace klshell::test {
namespace {

constexpr const char* kOrca = "/usr/bin/orca";
constexpr const char* kSpoken = "SPEECH OUTPUT: '";

// What Orca said so far, one utterance a line of its log, in order.
std::vector<std::string> utterances(const std::string& log) {
  std::vector<std::string> said;
  for (const std::string& line : linesOf(readText(log))) {
    const size_t at = line.find(kSpoken);
    if (at == std::string::npos) continue;
    // The utterance ends at its closing quote, before the voice's settings ("{'established': False}").
    std::string text = line.substr(at + std::char_traits<char>::length(kSpoken));
    const size_t voice = text.rfind("{'");
    if (voice != std::string::npos) text.resize(voice);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty() && text.back() == '\'') text.pop_back();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    said.push_back(text);
  }
  return said;
}

// An utterance is what was expected, or begins with it as a sentence or words of its own.
bool says(const std::string& utterance, const std::string& expected) {
  return utterance == expected || utterance.rfind(expected + " ", 0) == 0;
}

// Orca on the desktop, and what it said since the last thing heard.
struct OrcaSpeech {
  std::string log;
  size_t heardUpTo = 0;

  // Waits until Orca said these, in this order, after what was heard before; then they are heard.
  bool heard(const std::vector<std::string>& expected, int milliseconds) {
    return waitUntil(
        [&] {
          const std::vector<std::string> said = utterances(log);
          size_t next = 0, at = heardUpTo;
          for (; at < said.size() && next < expected.size(); ++at)
            if (says(said[at], expected[next])) ++next;
          if (next < expected.size()) return false;
          heardUpTo = at;
          return true;
        },
        milliseconds);
  }
  // The last things Orca said, for a failure's message.
  std::string lately() const {
    const std::vector<std::string> said = utterances(log);
    std::string out;
    for (size_t i = said.size() > 12 ? said.size() - 12 : 0; i < said.size(); ++i) out += "\n  '" + said[i] + "'";
    return out;
  }
};

struct Step {
  const char* keys;  // as xdotool names them
  std::vector<std::string> heard;
};

TEST(OrcaReader, SpeaksTheCodeLinesTheSheetsTheMenuTheHomeAndNewProjectAsTheKeyboardMoves) {
  // Under tools/test every prerequisite is installed: a missing Orca fails.
  ASSERT_EQ(access(kOrca, X_OK), 0) << "Orca is missing (tools/install-deps installs it)";
  ReaderDesktop desktop;
  ASSERT_EQ(desktop.startDesktop(), "");
  ASSERT_TRUE(writeFileSafely(desktop.project + "/main.py", "SPEED = 1\nlives = 3\nscore = 0\n", 30, nullptr));
  // Orca and kelto keep their settings in the test's own home.
  const std::string home = desktop.dir.path() + "/home";
  ASSERT_TRUE(ensureFolder(home));
  desktop.environment.push_back("HOME=" + home);
  desktop.environment.push_back("GSETTINGS_BACKEND=memory");

  // Orca first, until it listens; then the window opens and comes to the front.
  OrcaSpeech orca{desktop.dir.path() + "/orca.log"};
  Started reader;
  reader.child = startChild({"/usr/bin/python3", std::string(KELTO_TEST_DATA_DIR) + "/desktop/access/orca_log.py",
                             orca.log},
                            desktop.environment);
  ASSERT_GT(reader.child.pid, 0);
  ASSERT_TRUE(waitUntil([&] { return readText(orca.log).find("ORCA: Starting registry") != std::string::npos; },
                        60000))
      << "Orca never got ready";
  ASSERT_EQ(desktop.startKelto(), "");
  const std::vector<std::string> display = {desktop.x->displayVariable()};
  std::string window;
  ASSERT_TRUE(waitUntil(
      [&] {
        const ChildResult found =
            runChild({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "Kelto"}, {display, false, 5000});
        window = found.exitCode == 0 && !linesOf(found.out).empty() ? linesOf(found.out)[0] : "";
        return !window.empty();
      },
      30000));
  ASSERT_EQ(runChild({"/usr/bin/xdotool", "windowfocus", "--sync", window}, {display, false, 10000}).exitCode, 0);
  ASSERT_TRUE(orca.heard({"Project \xE2\x80\x94 Kelto frame.", "Code text.", "SPEED = 1."}, 30000))
      << "Orca reads the window, the code where the focus is and its line" << orca.lately();

  const std::vector<Step> steps = {
      // The code: each line the arrow keys move to.
      {"Down", {"lives = 3"}},
      {"Down", {"score = 0"}},
      {"Up", {"lives = 3"}},
      // Project Settings: a dialog by its title, with its first section's words; Done closes it.
      {"ctrl+alt+comma", {"Project Settings dialog This project didn't start from another one."}},
      {"Tab", {"Done push button."}},
      {"Return", {"Code text."}},
      // The menu bar and the File menu's rows.
      {"F6", {"File collapsed."}},
      {"Return", {"expanded", "New Project\xE2\x80\xA6"}},
      {"Down", {"Open\xE2\x80\xA6"}},
      {"Escape", {"File collapsed."}},
      {"Escape", {"Code text."}},
      // The home: Tab through its bands.
      {"alt+Home", {"Kelto Home panel."}},
      {"Tab", {"Open\xE2\x80\xA6 push button."}},
      {"Tab", {"New Project push button."}},
      {"Tab", {"Continue panel.", "All Projects link."}},
      // New Project: the name field, a starter chosen with Space, Create.
      {"ctrl+n", {"New Project dialog", "Name entry My Game."}},
      {"Tab", {"Simple.", "selected radio button", "just main.py."}},
      {"Tab", {"Runner.", "not selected radio button", "one button."}},
      {"space", {"space"}},
      {"shift+Tab", {"Simple.", "not selected radio button"}},
      {"Tab", {"Runner.", "selected radio button"}},
      {"shift+Tab", {"Simple."}},
      {"shift+Tab", {"Name entry My Game."}},
      {"shift+Tab", {"Close push button."}},
      {"shift+Tab", {"Create push button."}},
      {"Return", {"Code text.", "# An endless runner to build on: the hero runs by itself, Space or Up."}},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(runChild({"/usr/bin/xdotool", "key", step.keys}, {display, false, 10000}).exitCode, 0) << step.keys;
    ASSERT_TRUE(orca.heard(step.heard, 15000)) << "after " << step.keys << ", Orca said:" << orca.lately();
  }
  desktop.closeCleanly();
}

}  // namespace
}  // namespace klshell::test
