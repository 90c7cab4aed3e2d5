// The real kelto window's keyboard as a person on a German layout meets it,
// through the X server: AltGr+E types "€" into the code editor and opens no
// menu, and the click that brings the window back from another one puts the
// caret where it lands, so what is typed next goes there.
#include <gtest/gtest.h>

#include <string>

#include "tests/shells/desktop/window/real_window.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/ui/c_interface/workspace/chrome_probe.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klshell {
namespace {

TEST(KeyboardWindow, AltGrTypesItsCharacterAndTheFocusingClickPlacesTheCaret) {
  // Where the code pane is in a window of this size, from a chrome laid out the same way.
  KLUChrome* model = klu_chrome_create(nullptr);
  klu_chrome_resize(model, test::kWindowWidth, test::kWindowHeight);
  klu_chrome_frame(model, 0);
  const KLUPaneFrame code = chrome_probe::paneOfKind(model, klu::kPaneCode);
  klu_chrome_destroy(model);
  ASSERT_GT(code.width, 0);

  test::ProjectWindow w(test::kWindowWidth, test::kWindowHeight);
  const std::string display = w.server().displayVariable();
  ASSERT_EQ(test::runChild({"/usr/bin/setxkbmap", "de"}, {{display}}).exitCode, 0);
  ASSERT_TRUE(test::writeProject(w.project(), "Keys"));
  ASSERT_TRUE(w.start());
  // Below the script's two lines: the caret goes to the end, on the empty second line.
  ASSERT_TRUE(w.click({code.x + 200, code.y + 300}));
  ASSERT_TRUE(w.keys({"ISO_Level3_Shift+e", "x"}));

  // Another window takes the keyboard; the click on line 1 brings Kelto back and places the caret.
  const test::ChildResult root = test::runChild({"/usr/bin/xwininfo", "-root"}, {{display}});
  const size_t id = root.out.find("Window id: ");
  ASSERT_NE(id, std::string::npos) << root.out;
  const std::string rootId = root.out.substr(id + 11, root.out.find(' ', id + 11) - id - 11);
  ASSERT_EQ(test::runChild({"/usr/bin/xdotool", "windowfocus", "--sync", rootId}, {{display}}).exitCode, 0);
  ASSERT_EQ(test::runChild({"/usr/bin/xdotool", "windowfocus", "--sync", w.window(), "mousemove", "--window", w.window(),
                            std::to_string(int(code.x + 200)), std::to_string(int(code.y + 17)), "click", "1",
                            "sleep", "0.2"},
                           {{display}})
                .exitCode,
            0);
  // A drawn frame after the click: the window has taken it (and its focus back) before the next key.
  ASSERT_FALSE(w.capture("back.png").empty());
  ASSERT_TRUE(w.keys({"q", "ctrl+s"}));
  std::string saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readText(w.project() + "/main.py");
    return saved == "SPEED = 1q\n\xE2\x82\xAC" "x";
  })) << saved;
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
