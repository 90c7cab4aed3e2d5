// The pictures things are drawn with: frames cut by a sprite's grid or by the
// map's cells, the faded copies, what the palette offers and the textures
// the pane serves for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/ui/tilemap/tilemap_pane.h"

namespace klu::tilemap::testing {
namespace {

// A strip of w x h pixels whose every 16-pixel (or `cell`-pixel) column of
// frames has its own red value: frame n is red n + 1.
std::vector<uint8_t> strip(int w, int h, int cell, uint32_t alpha = 0xFF) {
  std::vector<uint32_t> p(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t frame = uint32_t((y / cell) * (w / cell) + x / cell);
      p[size_t(y * w + x)] = ((frame + 1) << 24) | 0x00204000u | alpha;
    }
  }
  return encodePng(p.data(), w, h);
}

struct PicturePane : MapPane {
  game::Session session;
  PicturePane() {
    load(6, 8);
    view.setProject(&session);
  }
  void put(const std::string& path, const std::vector<uint8_t>& bytes) { ASSERT_TRUE(session.putFile(path, bytes)); }
  const ThingPicture& picture(const std::string& reference) { return view.pictures[view.picture(reference)]; }
  // The red byte of the picture's first pixel: its frame number + 1.
  int frameOf(const std::string& reference) {
    const ThingPicture& p = picture(reference);
    return p.pixels.empty() ? -1 : int(p.pixels[0] >> 24) - 1;
  }
};

std::string direct(const std::string& image, const char* frame) {
  return std::string(1, '\x01') + image + (frame ? std::string(1, '\x02') + frame : "");
}

TEST(ThingPictures, FramesAreCutByTheSpritesGridOrTheMapsCells) {
  struct Case {
    const char* what;
    int w, h, cell, cellSize;
    const char* meta;
    std::string reference;
    int frames, width, frame;
  };
  const Case cases[] = {
      {"grid of 16, frame 5 out of range", 64, 16, 16, 16, R"({"gridSize":16})", direct("strip", "5"), 4, 16, 0},
      {"grid of 16, frame 2", 64, 16, 16, 16, R"({"gridSize":16})", direct("strip", "2"), 4, 16, 2},
      {"no meta, 16-pixel cells", 64, 16, 16, 16, nullptr, direct("strip", "3"), 4, 16, 3},
      {"no meta, 24-pixel cells: drawn whole", 64, 16, 16, 24, nullptr, direct("strip", "3"), 1, 64, 0},
      {"16 x 16 on 16-pixel cells: whole", 16, 16, 16, 16, nullptr, direct("strip", "1"), 1, 16, 0},
      {"grid 0 with an animation: 8-pixel frames from its first", 32, 8, 8, 16,
       R"({"gridSize":0,"animations":[{"name":"walk","tiles":[2,3]}]})", "strip", 4, 8, 2},
      {"no frame number after the image", 64, 16, 16, 16, R"({"gridSize":16})", direct("strip", nullptr), 4, 16, 0},
      {"a negative frame number", 64, 16, 16, 16, R"({"gridSize":16})", direct("strip", "-3"), 4, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PicturePane pane;
    pane.view.document.cellWidth = pane.view.document.cellHeight = c.cellSize;
    pane.put("strip.png", strip(c.w, c.h, c.cell));
    if (c.meta) pane.session.putText("strip.meta.json", c.meta);
    pane.view.refreshPalette();
    const ThingPicture& p = pane.picture(c.reference);
    ASSERT_TRUE(p.loaded);
    EXPECT_EQ(p.frames, c.frames);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(pane.frameOf(c.reference), c.frame);
  }
}

TEST(ThingPictures, AKindIsDrawnWithItsSpriteAtItsFrameAndTheFadedCopiesScaleAlpha) {
  PicturePane pane;
  pane.put("chars/hero.png", strip(64, 16, 16, 0xC8));
  ASSERT_TRUE(pane.view.document.addKind("player", "chars/hero", 3));
  pane.view.refreshPalette();
  // An image in a folder is not offered, but a kind may be drawn with it.
  for (const PaletteEntry& e : pane.view.palette) EXPECT_EQ(e.name.find('/'), std::string::npos) << e.name;
  const ThingPicture& p = pane.picture("player");
  ASSERT_TRUE(p.loaded);
  EXPECT_EQ(pane.frameOf("player"), 3);
  // 200 x 0.4 = 80 and 200 x 0.6 = 120; the colour stays.
  EXPECT_EQ(p.faded40[0], (p.pixels[0] & 0xFFFFFF00u) | 80);
  EXPECT_EQ(p.faded60[0], (p.pixels[0] & 0xFFFFFF00u) | 120);
}

TEST(ThingPictures, AMissingImageStaysUnloadedUntilTheNextRebuild) {
  PicturePane pane;
  pane.view.refreshPalette();
  const uint32_t first = pane.view.picture("ghost");
  EXPECT_FALSE(pane.view.pictures[first].loaded);
  EXPECT_EQ(pane.view.picture("ghost"), first);
  EXPECT_EQ(pane.view.texture(kTexturePictureBase + 4 * first), nullptr);
  // A new image moves the project's revision: the palette and the cache are rebuilt.
  const int32_t generation = pane.view.picturesGeneration;
  pane.put("ghost.png", strip(16, 16, 16));
  pane.view.refreshPalette();
  EXPECT_NE(pane.view.picturesGeneration, generation);
  EXPECT_TRUE(pane.picture("ghost").loaded);
  ASSERT_FALSE(pane.view.palette.empty());
  EXPECT_EQ(pane.view.palette.front().name, "ghost");
}

TEST(ThingPictures, ThePaneServesEachVariantAndNothingBeyondTheCache) {
  PicturePane pane;
  pane.put("coin.png", strip(16, 16, 16, 0xFF));
  pane.view.refreshPalette();
  const uint32_t i = pane.view.picture("coin");
  for (unsigned v = 0; v < 3; ++v) {
    const KLUImage* image = pane.view.texture(kTexturePictureBase + 4 * i + v);
    ASSERT_NE(image, nullptr) << v;
    EXPECT_EQ(image->width, 16);
    const uint8_t alpha[3] = {255, 102, 153};
    EXPECT_EQ(image->pixels[3], alpha[v]) << v;
  }
  EXPECT_EQ(pane.view.texture(kTexturePictureBase + 4 * i + 3), nullptr);
  EXPECT_EQ(pane.view.texture(kTexturePictureBase + 4 * (i + 1)), nullptr);
}

TEST(ThingPictures, SwitchingToTheThingsLayerPicksTheFirstImageThatIsNotTheTileset) {
  PicturePane pane;
  pane.put("tiles.png", tilesetPng(4, 6));
  pane.put("bat.png", strip(16, 16, 16));
  pane.view.document.addKind("coin", "coin", 0);
  pane.view.document.tool = 2;
  pane.view.setThingsLayer(true);
  EXPECT_EQ(pane.view.document.currentKind, "bat");
  EXPECT_EQ(pane.view.document.tool, 0);
  ASSERT_EQ(pane.view.palette.size(), 2u);
  EXPECT_TRUE(pane.view.palette[1].isKind);
}

}  // namespace
}  // namespace klu::tilemap::testing
