// The code view's completions in the real kelto window, typed as a person
// types through the X server: a builtin for "pri", the world's members after
// "world.", the keyword arguments after "(", a spawned entity's name and the
// project's picture as argument values, and another script's setting and
// function after its name; Ctrl+S writes what the chosen rows inserted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/picture/png_image.h"
#include "tests/shells/desktop/window/real_window.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/ui/c_interface/workspace/chrome_probe.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klshell {
namespace {

std::string picture() {
  const std::vector<uint32_t> pixels(16 * 16, 0xD03030FFu);
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 16, 16);
  return std::string(png.begin(), png.end());
}

TEST(CodeWindow, CompletionsTypedThroughTheXServerAreWhatCtrlSWrites) {
  KLUChrome* model = klu_chrome_create(nullptr);
  klu_chrome_resize(model, test::kWindowWidth, test::kWindowHeight);
  klu_chrome_frame(model, 0);
  const KLUPaneFrame code = chrome_probe::paneOfKind(model, klu::kPaneCode);
  klu_chrome_destroy(model);
  ASSERT_GT(code.width, 0);

  test::ProjectWindow w(test::kWindowWidth, test::kWindowHeight);
  ASSERT_TRUE(test::writeProject(w.project(), "Code",
                                 {{"hero.png", picture()},
                                  {"enemies.py", "speed: tune(1, 10) = 4  # How fast bats fly\n"
                                                 "def jump(e, power=1.5):\n    e.y -= power\n"}}));
  ASSERT_TRUE(w.start());
  ASSERT_EQ(w.qa("open main.py 2"), 1);
  // Below the script's lines: the caret goes to its end.
  ASSERT_TRUE(w.click({code.x + code.width / 2, code.y + 200}));
  EXPECT_FALSE(w.capture("opened.png").empty());

  struct Step {
    const char* typed;
    std::vector<std::string> then;
  };
  const Step steps[] = {
      {"pri", {"Tab", "End", "Return"}},                          // print() is offered first
      {"world.", {"Down", "Down", "Tab", "End", "Return"}},       // the third member is all
      {"world.spawn(", {"Tab"}},                                   // the first keyword argument
      {"\"player\"", {"End", "Return"}},
      {"world.get(", {"Tab", "End", "Return"}},                    // the entity spawned above
      {"Sprite(", {"Tab", "End", "Return"}},                       // the project's picture
      {"enemies.", {"Down", "Tab", "Return"}},                     // its setting, second
      {"enemies.", {"Tab"}},                                       // its function, first
  };
  ASSERT_TRUE(w.keys({"ctrl+End"}));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    std::vector<std::string> keys = test::keysOf(s.typed);
    keys.insert(keys.end(), s.then.begin(), s.then.end());
    ASSERT_TRUE(w.keys(keys));
  }
  EXPECT_FALSE(w.capture("typed.png").empty());
  ASSERT_TRUE(w.keys({"ctrl+s"}));
  const std::string expected =
      "SPEED = 1\n"
      "print()\n"
      "world.all()\n"
      "world.spawn(name=\"player\")\n"
      "world.get(\"player\")\n"
      "Sprite(\"hero\")\n"
      "enemies.speed\n"
      "enemies.jump()";
  std::string saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readText(w.project() + "/main.py");
    return saved.rfind(expected, 0) == 0;
  })) << "Ctrl+S wrote:\n" << saved;
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
