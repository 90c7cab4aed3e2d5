// The tile picker in the real kelto window, driven through the X server as a
// person uses it: the thumbnail before a sprite's tile tuple shows that tile
// of the project's picture; a click on it opens the picker over the whole
// picture; a range dragged over its cells writes a rectangle that Return
// keeps and Ctrl+S saves; one Ctrl+Z takes the whole opening back.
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

// What a loaded two-core machine may take to show or save.
constexpr int kPatience = 20000;
// tiles.png: two rows of four 16-pixel tiles, each a colour nothing else in the window has.
constexpr uint32_t kTiles[2][4] = {{0xC81E64FFu, 0x1EC85AFFu, 0x3C28D2FFu, 0xD2B41EFFu},
                                   {0x8C1EB4FFu, 0x1EB4B4FFu, 0x784628FFu, 0xE6E6D2FFu}};
const std::string kLine = "s = Sprite(\"tiles\", tile=(16, 0, 16, 16))\n";

std::string tiles() {
  std::vector<uint32_t> pixels(64 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) pixels[size_t(y * 64 + x)] = kTiles[y / 16][x / 16];
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 64, 32);
  return std::string(png.begin(), png.end());
}

TEST(TilePickerWindow, TheChipOpensThePickerAndADraggedRangeIsWrittenKeptSavedAndUndoneInOneStep) {
  test::ProjectWindow w{test::kWindowWidth, test::kWindowHeight};
  KLUChrome* model = klu_chrome_create(nullptr);
  klu_chrome_resize(model, test::kWindowWidth, test::kWindowHeight);
  klu_chrome_frame(model, 0);
  const KLUPaneFrame code = chrome_probe::paneOfKind(model, klu::kPaneCode);
  klu_chrome_destroy(model);
  ASSERT_GT(code.width, 0);
  ASSERT_TRUE(test::writeProject(w.project(), "Tiles", {{"tiles.png", tiles()}, {"play.py", kLine}}));
  ASSERT_TRUE(w.start());
  ASSERT_EQ(w.qa("open play.py 2"), 1);

  // The chip is the only patch of the second tile's colour: its thumbnail, smaller than a line.
  test::Patch chip;
  ASSERT_TRUE(test::waitUntil([&] {
    chip = test::largestPatch(w.capture("chip.png"), kTiles[0][1]);
    return chip.found();
  }, kPatience)) << "no thumbnail of the tile in the line";
  w.onScreen("chip-screen.png");
  EXPECT_LE(chip.right - chip.left + 1, 16);
  EXPECT_GE(chip.left, int(code.x));
  ASSERT_TRUE(w.click(chip.centre(0, 0)));

  // The picker shows the whole picture enlarged: its first tile is a large patch.
  test::Patch first;
  ASSERT_TRUE(test::waitUntil([&] {
    first = test::largestPatch(w.capture("picker.png"), kTiles[0][0]);
    return first.found() && first.right - first.left + 1 >= 32;
  }, kPatience)) << "the picker never showed the picture";
  w.onScreen("picker-screen.png");
  const float cell = float(first.right - first.left + 1);
  auto centre = [&](int column, int row) {
    return test::WindowPoint{float(first.left) + (float(column) + 0.5f) * cell,
                             float(first.top) + (float(row) + 0.5f) * cell};
  };
  // From the first tile to the third of the second row: three by two tiles.
  ASSERT_TRUE(w.drag({centre(0, 0), centre(1, 0), centre(2, 1)}));
  ASSERT_TRUE(w.keys({"Return", "ctrl+s"}));
  const std::string picked = "s = Sprite(\"tiles\", tile=(0, 0, 48, 32))\n";
  std::string saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readText(w.project() + "/play.py");
    return saved == picked;
  }, kPatience)) << "play.py holds:\n" << saved;
  w.onScreen("picked-screen.png");

  ASSERT_TRUE(w.keys({"ctrl+z", "ctrl+s"}));
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readText(w.project() + "/play.py");
    return saved == kLine;
  }, kPatience)) << "one Ctrl+Z leaves play.py holding:\n" << saved;
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
