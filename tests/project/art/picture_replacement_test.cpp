/*
 * Checks how a picture is fitted to a given size and how it takes the place of a PNG in a session.
 * fitPixels is tried alone, on sources whose pixels carry their own position, so the result shows
 * where each pixel came from. For replacePicture a fixture fills a fresh session with files before
 * each test, and the stored bytes are decoded again to see what was written. The session's undo
 * groups tell whether a call committed anything. At the end the JSON file beside a picture decides
 * whether it counts as having several cells.
 */
#include "project/art/picture_replacement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"

namespace klu::art {
namespace {

// Each pixel names its own column and row, so a fitted picture shows which
// source pixel each target pixel took.
std::vector<uint32_t> numbered(int w, int h) {
  std::vector<uint32_t> p(size_t(w) * size_t(h));
  // The column goes into the top byte and the row into the next, so (3,2) is 0x030200FF. Both must
  // stay below 256. The full alpha keeps even pixel (0,0) from being zero, which placed would take
  // for transparent.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[size_t(y) * size_t(w) + size_t(x)] = uint32_t(x) << 24 | uint32_t(y) << 16 | 0xFF;
  return p;
}

// The bounding box of the opaque pixels: x, y, width, height.
std::vector<int> placed(const std::vector<uint32_t>& p, int w, int h) {
  // The box starts inside out, so the first opaque pixel sets all four sides. A blank picture
  // keeps the start values and gives a negative width and height, which matches no case.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (p[size_t(y) * size_t(w) + size_t(x)]) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(FitPixels, GrowsShrinksByExactFactorsOrFitsByAspect) {
  // A source of w by h goes into a target of tw by th; with keep set the target is ignored and the
  // picture retains its own size.
  struct Case {
    int w, h, tw, th;
    bool keep;
    int outW, outH;
    std::vector<int> box;  // where the picture lands
    int firstStep;         // source columns between neighbouring target columns, 0: enlarged
  };
  // A shrink looks for a whole factor that divides both sides and makes them fit. 40x30 is not
  // divisible by 3 or 4 on both sides, so it takes 5 and becomes 8x6, centred at (4,5). 17x13 has
  // no such factor and is fitted by aspect: 13 * 16 / 17 is 12 rounded down, placed at row 2.
  const Case cases[] = {
      {32, 32, 16, 16, false, 16, 16, {0, 0, 16, 16}, 2},
      {48, 48, 16, 16, false, 16, 16, {0, 0, 16, 16}, 3},
      {40, 30, 16, 16, false, 16, 16, {4, 5, 8, 6}, 5},
      {48, 32, 16, 16, false, 16, 16, {2, 4, 12, 8}, 4},
      {17, 13, 16, 16, false, 16, 16, {0, 2, 16, 12}, 1},
      {33, 20, 16, 16, false, 16, 16, {0, 3, 16, 9}, 2},
      {8, 8, 16, 32, false, 16, 32, {0, 8, 16, 16}, 0},
      {5, 7, 16, 16, false, 16, 16, {3, 1, 10, 14}, 0},
      {16, 16, 16, 16, false, 16, 16, {0, 0, 16, 16}, 1},
      {20, 10, 16, 16, true, 20, 10, {0, 0, 20, 10}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " into " + std::to_string(c.tw) + "x" +
                 std::to_string(c.th));
    const std::vector<uint32_t> source = numbered(c.w, c.h);
    int w = 0, h = 0;
    const std::vector<uint32_t> out = fitPixels(source, c.w, c.h, c.tw, c.th, c.keep, &w, &h);
    ASSERT_EQ(w, c.outW);
    ASSERT_EQ(h, c.outH);
    ASSERT_EQ(out.size(), size_t(w) * size_t(h));
    EXPECT_EQ(placed(out, w, h), c.box);
    const std::vector<int> box = placed(out, w, h);
    const uint32_t first = out[size_t(box[1]) * size_t(w) + size_t(box[0])];
    EXPECT_EQ(first, 0x000000FFu);  // the top left source pixel starts it
    // Enlarged cases are skipped, because neighbours then share a source column. They grow by
    // whole factors: 5x7 doubles to 10x14, as 15x21 would be too tall for 16.
    if (c.firstStep > 0 && box[2] > 1) {
      const uint32_t next = out[size_t(box[1]) * size_t(w) + size_t(box[0]) + 1];
      EXPECT_EQ(int(next >> 24), c.firstStep);
    }
  }
}

TEST(FitPixels, TooFewPixelsGiveNothing) {
  int w = 1, h = 1;
  // 4 by 4 needs 16 pixels and gets 15. The sizes start at 1 so that their being set to 0 can be
  // seen.
  EXPECT_TRUE(fitPixels(std::vector<uint32_t>(15, 0xFF), 4, 4, 16, 16, false, &w, &h).empty());
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(fitPixels({}, 0, 4, 16, 16, false, &w, &h).empty());
}

class ReplacePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    s.putFile("hero.png", encodePng(numbered(16, 16).data(), 16, 16));
    s.putFile("knight.PNG", encodePng(numbered(16, 16).data(), 16, 16));
    s.putFile("sprites/hero.png", encodePng(numbered(16, 16).data(), 16, 16));
    s.putText("a.pn", "x");
    s.putText("odd.png", "not a png header");
  }
  // Reads a stored file back as pixels. A missing file and bytes that don't decode both give an
  // empty vector.
  std::vector<uint32_t> decoded(const std::string& file, int* w, int* h) {
    std::shared_ptr<std::vector<uint32_t>> p;
    const std::vector<uint8_t>* bytes = s.fileBytes(file);
    if (!bytes || !decodePng(bytes->data(), int(bytes->size()), p, w, h)) return {};
    return *p;
  }
  game::Session s;
};

TEST_F(ReplacePicture, WhichFilesItTakes) {
  struct Case {
    const char* file;
    bool ok;
  };
  // An upper-case ending is accepted, while a file in a folder is refused although it exists, and
  // a missing file is not created. odd.png goes by its name alone: its content is no PNG.
  const Case cases[] = {{"hero.png", true}, {"knight.PNG", true}, {"sprites/hero.png", false}, {"a.pn", false},
                        {"missing.png", false}, {"odd.png", true}};
  const std::vector<uint32_t> picture(32 * 32, 0xFF0000FFu);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(replacePicture(s, c.file, picture, 32, 32, false), c.ok);
  }
  int w = 0, h = 0;
  // The file had 16x16 pixels, so the 32x32 picture was halved to keep that size.
  EXPECT_EQ(decoded("hero.png", &w, &h), std::vector<uint32_t>(16 * 16, 0xFF0000FFu));
  // No header to read a size from: the picture keeps its own.
  decoded("odd.png", &w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
}

TEST_F(ReplacePicture, OneUndoBringsTheOldBytesBackAndTheSameBytesCommitNothing) {
  // A copy of the bytes, not the pointer, because the file is replaced before the comparison.
  const std::vector<uint8_t> before = *s.fileBytes("hero.png");
  const size_t groups = s.assets()->undoGroupCount();
  // The same pixels encode to the same bytes, so the call reports false and must not leave an
  // empty undo step.
  EXPECT_FALSE(replacePicture(s, "hero.png", numbered(16, 16), 16, 16, true));
  EXPECT_EQ(s.assets()->undoGroupCount(), groups);
  ASSERT_TRUE(replacePicture(s, "hero.png", numbered(8, 4), 8, 4, true));
  int w = 0, h = 0;
  EXPECT_EQ(decoded("hero.png", &w, &h), numbered(8, 4));
  EXPECT_EQ(s.assets()->undoGroupCount(), groups + 1);
  ASSERT_TRUE(s.assets()->undo());
  EXPECT_EQ(*s.fileBytes("hero.png"), before);
  EXPECT_FALSE(replacePicture(s, "hero.png", std::vector<uint32_t>(15, 0xFF), 4, 4, false));
}

TEST_F(ReplacePicture, CellsComeFromTheMetadata) {
  struct Case {
    const char* meta;
    bool cells;
  };
  // An empty animation list counts for nothing; one animation or an enabled grid is enough. Text
  // that is no JSON is treated like missing metadata.
  const Case cases[] = {{nullptr, false},
                        {R"({"animations":[]})", false},
                        {R"({"animations":[{"name":"walk","tiles":[0,1]}]})", true},
                        {R"({"gridEnabled":true})", true},
                        {R"({"gridEnabled":false})", false},
                        {"not json", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meta ? c.meta : "no meta");
    if (c.meta) s.putText("hero.meta.json", c.meta);
    else s.putFile("hero.meta.json", nullptr, 0);
    EXPECT_EQ(hasSeveralCells(s, "hero.png"), c.cells);
  }
}

}  // namespace
}  // namespace klu::art
