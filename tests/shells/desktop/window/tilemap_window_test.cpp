// A row of tiles painted in the real kelto window's tilemap editor as a
// person paints it: a tile picked in the Tiles panel, a press on the map, a
// drag along a row and a release through the X server, then Ctrl+S; python3
// reads the saved map's cells.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/picture/png_image.h"
#include "tests/shells/desktop/window/real_window.h"

namespace klshell {
namespace {

constexpr int kTile = 16, kColumns = 8, kRows = 6;
// The tileset's four tiles in a row.
constexpr uint32_t kTileColours[4] = {0xC040A0FFu, 0x20B050FFu, 0x2060D0FFu, 0xE0C020FFu};

std::string tilesetPng() {
  std::vector<uint32_t> pixels(size_t(4 * kTile * kTile));
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < 4 * kTile; ++x) pixels[size_t(y * 4 * kTile + x)] = kTileColours[x / kTile];
  std::vector<uint8_t> png = klu::encodePng(pixels.data(), 4 * kTile, kTile);
  return std::string(png.begin(), png.end());
}

// A map of the first tile everywhere.
std::string mapText() {
  std::string cells;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      cells += std::string(cells.empty() ? "" : ",") + "{\"c\": " + std::to_string(c) + ", \"r\": " +
               std::to_string(r) + ", \"tile\": [0, 0]}";
  return "{\"cell\": [16, 16], \"cells\": [" + cells + "], \"columns\": " + std::to_string(kColumns) +
         ", \"image\": \"tiles\", \"rows\": " + std::to_string(kRows) + ", \"version\": 1}\n";
}

// The saved map's cells as python3's json reads them: "column,row=tile column,tile row" each, in order.
std::string savedCells(const std::string& path) {
  klu::testing::TempDir dir;
  std::optional<std::string> out = klu::testing::runPython(dir,
                                                           "import json, sys\n"
                                                           "m = json.load(open(sys.argv[1]))\n"
                                                           "for c in sorted(m['cells'], key=lambda c: (c['r'], c['c'])):\n"
                                                           "    print('%d,%d=%d,%d' % (c['c'], c['r'], *c['tile']))\n",
                                                           {path});
  return out.value_or("");
}

TEST(TilemapWindow, ARowOfTilesPaintedWithTheMouseIsSaved) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  test::ProjectWindow w(1200, 800);
  ASSERT_TRUE(test::writeProject(w.project(), "Level", {{"tiles.png", tilesetPng()}, {"level.tilemap", mapText()}}));
  ASSERT_TRUE(w.start());
  ASSERT_EQ(w.qa("open level.tilemap 6"), 1);
  // The map is the large patch of the first tile; the Tiles panel shows the second tile on its own.
  test::Patch map, green;
  ASSERT_TRUE(test::waitUntil([&] {
    const test::Picture shown = w.capture("opened.png");
    map = test::largestPatch(shown, kTileColours[0], kColumns, kRows);
    green = test::largestPatch(shown, kTileColours[1]);
    return map.found() && green.found();
  })) << "the map or its tileset never showed";
  EXPECT_NEAR(map.cellWidth(), map.cellHeight(), 0.5f);
  ASSERT_GE(map.cellWidth(), 8.0f);

  ASSERT_TRUE(w.click(green.centre(0, 0)));
  ASSERT_TRUE(w.drag({map.centre(1, 2), map.centre(3, 2), map.centre(5, 2), map.centre(6, 2)}));
  const test::Picture painted = w.capture("painted.png");
  ASSERT_FALSE(painted.empty());
  for (int c = 0; c < kColumns; ++c) {
    const test::WindowPoint at = map.centre(c, 2);
    EXPECT_EQ(painted.at(int(at.x), int(at.y)), kTileColours[c >= 1 && c <= 6 ? 1 : 0]) << "the window shows column " << c;
  }
  ASSERT_TRUE(w.keys({"ctrl+s"}));

  std::string expected;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      expected += std::to_string(c) + "," + std::to_string(r) + (r == 2 && c >= 1 && c <= 6 ? "=1,0\n" : "=0,0\n");
  std::string saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = savedCells(w.project() + "/level.tilemap");
    return saved.find("1,2=1,0") != std::string::npos;
  })) << "Ctrl+S wrote no change";
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
