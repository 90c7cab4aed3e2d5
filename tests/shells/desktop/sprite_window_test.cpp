// A line drawn in the real kelto window's sprite editor as a person draws
// it: the Line tool's key, a press on the picture, a move and a release
// through the X server, then Ctrl+S; the saved picture holds the line that
// python3's reference rasteriser draws between the two pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_image.h"
#include "tests/shells/desktop/real_window.h"

namespace klshell {
namespace {

constexpr uint32_t kPaper = 0xC040A0FFu, kInk = 0x000000FFu;
constexpr int kSide = 16;

std::string paperPng() {
  std::vector<uint32_t> pixels(kSide * kSide, kPaper);
  std::vector<uint8_t> png = klu::encodePng(pixels.data(), kSide, kSide);
  return std::string(png.begin(), png.end());
}

// The rows of the picture the reference draws: 'C' where the line goes.
std::vector<std::string> referenceLine(const std::string& path) {
  std::ifstream in(std::string(KELTO_TEST_DATA_DIR) + "/../ui/sprite/stroke_reference.py");
  std::stringstream script;
  script << in.rdbuf();
  klu::testing::TempDir dir;
  std::optional<std::string> out =
      klu::testing::runPython(dir, script.str(), {"line", std::to_string(kSide), std::to_string(kSide), path});
  std::vector<std::string> rows;
  std::istringstream lines(out.value_or(""));
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return rows;
}

// Where the picture shows in the window: its left and top pixel and the size of one of its pixels.
struct Shown {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  float zoom() const { return float(right - left + 1) / kSide; }
  test::WindowPoint centre(int x, int y) const {
    return {float(left) + (float(x) + 0.5f) * zoom(), float(top) + (float(y) + 0.5f) * zoom()};
  }
};

// The canvas is the one large patch of paper; the layer's thumbnail is a small one.
Shown findPaper(const test::Picture& p) {
  Shown s;
  if (p.empty()) return s;
  std::vector<int> columns(size_t(p.width), 0), rows(size_t(p.height), 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) == kPaper) {
        ++columns[size_t(x)];
        ++rows[size_t(y)];
      }
  const int tallest = *std::max_element(columns.begin(), columns.end());
  const int widest = *std::max_element(rows.begin(), rows.end());
  for (int x = 0; x < p.width; ++x)
    if (tallest > 0 && columns[size_t(x)] > tallest / 2) {
      s.left = std::min(s.left, x);
      s.right = std::max(s.right, x);
    }
  for (int y = 0; y < p.height; ++y)
    if (widest > 0 && rows[size_t(y)] > widest / 2) {
      s.top = std::min(s.top, y);
      s.bottom = std::max(s.bottom, y);
    }
  return s;
}

TEST(SpriteWindow, ALineDrawnWithTheMouseIsSaved) {
  if (klu::testing::python3().empty()) GTEST_SKIP() << "python3 is missing";
  const std::vector<std::string> expected = referenceLine("1,2;14,9");
  ASSERT_EQ(expected.size(), size_t(kSide));
  test::ProjectWindow w(1200, 800);
  ASSERT_TRUE(test::writeProject(w.project(), "Paint", {{"hero.png", paperPng()}}));
  ASSERT_TRUE(w.start());
  ASSERT_EQ(w.qa("open hero.png 5"), 1);
  Shown shown;
  ASSERT_TRUE(test::waitUntil([&] {
    shown = findPaper(w.capture("opened.png"));
    return shown.right > shown.left;
  })) << "the picture never showed";
  EXPECT_EQ(shown.right - shown.left, shown.bottom - shown.top);
  ASSERT_GE(shown.zoom(), 4.0f);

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
  ASSERT_EQ(saved.width, kSide);
  ASSERT_EQ(saved.height, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      EXPECT_EQ(saved.at(x, y), expected[size_t(y)][size_t(x)] == 'C' ? kInk : kPaper) << x << ", " << y;

  // Undo changes only the picture's pixels; the screen shows it gone.
  ASSERT_TRUE(w.keys({"ctrl+z"}));
  EXPECT_TRUE(test::waitUntil([&] { return w.capture("undone.png").at(int(end.x), int(end.y)) == kPaper; }));
  if (!screen.empty()) EXPECT_EQ(w.onScreen("undone-screen.png").at(int(end.x), int(end.y)), kPaper);
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
