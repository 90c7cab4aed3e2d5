// A line drawn in the real kelto window's sprite editor as a person draws
// it: the Line tool's key, a press on the picture, a move and a release
// through the X server, then Ctrl+S; the saved picture holds the line that
// python3's reference rasteriser draws between the two pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shells/desktop/window/real_window.h"
#include "tests/shells/desktop/window/window_test_support.h"

namespace klshell {
namespace {

using test::kPaper;
using test::kPaperSide;
using test::paperPng;

constexpr uint32_t kInk = 0x000000FFu;

// The rows of the picture the reference draws: 'C' where the line goes.
std::vector<std::string> referenceLine(const std::string& path) {
  std::ifstream in(std::string(KELTO_TEST_DATA_DIR) + "/../ui/sprite/stroke_reference.py");
  std::stringstream script;
  script << in.rdbuf();
  klu::testing::TempDir dir;
  std::optional<std::string> out =
      klu::testing::runPython(dir, script.str(), {"line", std::to_string(kPaperSide), std::to_string(kPaperSide), path});
  std::vector<std::string> rows;
  std::istringstream lines(out.value_or(""));
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return rows;
}

TEST(SpriteWindow, ALineDrawnWithTheMouseIsSaved) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  const std::vector<std::string> expected = referenceLine("1,2;14,9");
  ASSERT_EQ(expected.size(), size_t(kPaperSide));
  test::ProjectWindow w(1200, 800);
  ASSERT_TRUE(test::writeProject(w.project(), "Paint", {{"hero.png", paperPng()}}));
  ASSERT_TRUE(w.start());
  ASSERT_EQ(w.qa("open hero.png 5"), 1);
  // The canvas is the large patch of paper; the layer's thumbnail a small one.
  test::Patch shown;
  ASSERT_TRUE(test::waitUntil([&] {
    shown = test::largestPatch(w.capture("opened.png"), kPaper, kPaperSide, kPaperSide);
    return shown.found();
  })) << "the picture never showed";
  EXPECT_EQ(shown.cellWidth(), shown.cellHeight());
  ASSERT_GE(shown.cellWidth(), 4.0f);

  ASSERT_TRUE(w.keys({"l"}));
  ASSERT_TRUE(w.drag({shown.centre(1, 2), shown.centre(6, 4), shown.centre(11, 8), shown.centre(14, 9)}));
  // The window shows the line before it is saved, on the screen too.
  const test::WindowPoint end = shown.centre(14, 9), clear = shown.centre(14, 2);
  const test::Picture drawn = w.capture("drawn.png");
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.at(int(end.x), int(end.y)), kInk);
  EXPECT_EQ(drawn.at(int(clear.x), int(clear.y)), kPaper);
  const test::Picture screen = w.onScreen("screen.png");
  if (!screen.empty()) {
    EXPECT_EQ(screen.at(int(end.x), int(end.y)), kInk);
    EXPECT_EQ(screen.at(int(clear.x), int(clear.y)), kPaper);
  }

  ASSERT_TRUE(w.keys({"ctrl+s"}));
  test::Picture saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readPng(w.project() + "/hero.png");
    return !saved.empty() && saved.at(14, 9) != kPaper;
  })) << "Ctrl+S wrote no change";
  ASSERT_EQ(saved.width, kPaperSide);
  ASSERT_EQ(saved.height, kPaperSide);
  for (int y = 0; y < kPaperSide; ++y)
    for (int x = 0; x < kPaperSide; ++x)
      EXPECT_EQ(saved.at(x, y), expected[size_t(y)][size_t(x)] == 'C' ? kInk : kPaper) << x << ", " << y;

  // Undo changes only the picture's pixels; the screen shows it gone.
  ASSERT_TRUE(w.keys({"ctrl+z"}));
  EXPECT_TRUE(test::waitUntil([&] {
    const test::Picture undone = w.capture("undone.png");
    return !undone.empty() && undone.at(int(end.x), int(end.y)) == kPaper;
  }));
  if (!screen.empty()) {
    const test::Picture undone = w.onScreen("undone-screen.png");
    ASSERT_FALSE(undone.empty());
    EXPECT_EQ(undone.at(int(end.x), int(end.y)), kPaper);
  }
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
