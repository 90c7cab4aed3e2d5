// Typing while the game runs, in the real kelto window through the X server:
// the game prints a console line every frame, another program saves another
// file of the folder now and then, the autosave writes as it goes, and after
// Ctrl+S main.py holds exactly what the person typed, where they typed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/window/real_window.h"
#include "tests/shells/test_support/child_process.h"

namespace klshell {
namespace {

constexpr char kMain[] = "def update():\n    print(\"tick\", time.frame)\n";
constexpr size_t kTypedLength = 300, kKeysBetweenSaves = 50;

// A comment line of `length` characters: words of letters and digits between spaces.
std::string typedLine(size_t length) {
  std::string text = "# ";
  const char* words[] = {"jump", "higher", "when", "the", "bat", "flies", "past", "level", "2"};
  for (size_t i = 0; text.size() < length; ++i) {
    text += words[i % 9];
    text += ' ';
  }
  text.resize(length);
  if (text.back() == ' ') text.back() = 'x';
  return text;
}

TEST(TypingWindow, ThreeHundredKeysTypedWhileTheGamePrintsAndAnotherFileSavesAreWhatCtrlSWrites) {
  const KLUPaneFrame code = test::codePaneFrame();
  ASSERT_GT(code.width, 0);

  test::ProjectWindow w(test::kWindowWidth, test::kWindowHeight);
  ASSERT_TRUE(test::writeProject(w.project(), "Typing", {{"enemies.py", "SPEED = 1\n"}}));
  ASSERT_TRUE(writeFileSafely(w.project() + "/main.py", kMain, sizeof kMain - 1, nullptr));
  ASSERT_TRUE(w.start());
  ASSERT_EQ(w.qa("open main.py 2"), 1);
  ASSERT_EQ(w.qa("perform run.run"), 1);
  // Below the script's lines: the caret goes to its end.
  ASSERT_TRUE(w.click({code.x + code.width / 2, code.y + 200}));
  ASSERT_TRUE(w.keys({"ctrl+End"}));

  const std::string line = typedLine(kTypedLength);
  const std::vector<std::string> keys = test::keysOf(line);
  ASSERT_EQ(keys.size(), kTypedLength);
  for (size_t at = 0, save = 2; at < keys.size(); at += kKeysBetweenSaves, ++save) {
    const std::vector<std::string> some(keys.begin() + long(at),
                                        keys.begin() + long(std::min(keys.size(), at + kKeysBetweenSaves)));
    ASSERT_TRUE(w.keys(some));
    // Another program saves the other script, as another window would.
    const std::string other = "SPEED = " + std::to_string(save) + "\n";
    ASSERT_TRUE(writeFileSafely(w.project() + "/enemies.py", other.data(), other.size(), nullptr));
  }
  EXPECT_FALSE(w.capture("typed.png").empty());
  ASSERT_TRUE(w.keys({"ctrl+s"}));
  const std::string expected = std::string(kMain) + line;
  std::string saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readText(w.project() + "/main.py");
    return saved.rfind(expected, 0) == 0 && saved.size() <= expected.size() + 1;
  })) << "Ctrl+S wrote:\n" << saved;
  EXPECT_FALSE(pathExists(w.project() + "/main 2.py")) << "nothing of the person's was kept aside";
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
