// The shelf packer, the glyph atlas and text drawn through them.
#include "shells/cpu_render/glyph_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/one_layer_frame.h"

namespace klshell {
namespace {

// Checks how glyphs get their places in the atlas and how text looks when drawn from it.
// ShelfPacker hands out cells row by row and starts a new page when one is full; GlyphCache keeps
// an entry per glyph and size and raises its generation when old cells stop being valid. Shaped
// text from a TextSystem supplies the placements. The renderer tests then draw whole lines and
// judge them by their pixels, and the last ones check how draw commands become renderer instances.
// The system's installed fonts are used, so glyph sizes are checked within tolerances.
TEST(ShelfPacker, PlacesCellsOnShelvesAndStartsOverWhenFull) {
  ShelfPacker p;
  p.size = 64;
  PlacedCell c{};
  EXPECT_FALSE(p.place(61, 10, c));  // 61 + 4 passes the side
  EXPECT_FALSE(p.place(-1, 10, c));
  ASSERT_TRUE(p.place(59, 10, c));
  EXPECT_EQ(c.x, 1);
  EXPECT_EQ(c.y, 1);
  // The cell is the glyph plus a border pixel on either side: 59 + 2 = 61 wide and 10 + 2 = 12
  // high.
  EXPECT_EQ(c.width, 61);
  EXPECT_EQ(c.height, 12);
  EXPECT_FALSE(c.newPage);
  // The next cell would start after this one and a gap of one pixel: 1 + 61 + 1 = 63.
  EXPECT_EQ(p.x, 63);
  ASSERT_TRUE(p.place(5, 4, c));  // the row is full: a new row one pixel below the tallest cell
  EXPECT_EQ(c.x, 1);
  // A 7-pixel cell at 63 would pass the side of 64, so the row closes. The new one starts at 1 +
  // 12 + 1 = 14.
  EXPECT_EQ(c.y, 14);
  // The cell is 52 high, and 14 + 52 = 66 passes the side. Cells placed earlier lose their meaning
  // at this point, which newPage tells the caller.
  ASSERT_TRUE(p.place(5, 50, c));  // does not fit below: a new page
  EXPECT_TRUE(c.newPage);
  EXPECT_EQ(c.x, 1);
  EXPECT_EQ(c.y, 1);
  EXPECT_EQ(p.pages, 1);
  ShelfPacker big;
  // Four pixels of the side are kept back for borders and gaps. At the default side of 2048 the
  // widest glyph is therefore 2044.
  EXPECT_FALSE(big.place(2045, 1, c));
  EXPECT_TRUE(big.place(2044, 1, c));
}

struct Text {
  TextSystem system;
  Text() { EXPECT_TRUE(system.init(makeSystemFontLookup())); }
  // Returns the first placement by value, so a test can alter its size without touching the shaped
  // run. The length is in bytes, which matters for the emoji. An empty run would throw at at(0).
  GlyphPlacement first(const char* text, float size = 13) {
    const ShapedRun* run = system.shape(0, size, text, static_cast<unsigned>(std::strlen(text)));
    return run->glyphs.at(0);
  }
};

TEST(GlyphCache, TheFirstGlyphLandsInTheFirstCellWithABorder) {
  Text text;
  GlyphCache cache;
  const GlyphEntry* e = cache.glyph(text.first("H"));
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->empty);
  EXPECT_EQ(e->cellX, 1);
  EXPECT_EQ(e->cellY, 1);
  // Texture coordinates are the cell's pixel position divided by the atlas side, here 1 / 2048.
  EXPECT_FLOAT_EQ(e->u0, 1.0f / 2048);
  const GlyphAtlas& atlas = *cache.atlas();
  auto alpha = [&](int x, int y) { return atlas.rgba[(size_t(y) * 2048 + x) * 4 + 3]; };
  int inside = 0;
  for (int y = 1; y < 1 + e->cellH; ++y) {
    EXPECT_EQ(alpha(1, y), 0) << "the left border is clear";
    // Counts well covered pixels inside the border. This shows that the glyph was really drawn and
    // not just given a cell.
    for (int x = 2; x < e->cellX + e->cellW - 1; ++x) inside += alpha(x, y) > 128;
  }
  EXPECT_GT(inside, 10);
  // The cell's top sits above the baseline by the glyph's height and a border pixel.
  EXPECT_LT(e->topOffset, -8);
  EXPECT_FLOAT_EQ(e->top, e->topOffset);
}

TEST(GlyphCache, SpacesAreEmptySizesShareInSixtyFourthsAndScaleEmptiesTheMap) {
  Text text;
  GlyphCache cache;
  const GlyphEntry* space = cache.glyph(text.first(" "));
  ASSERT_NE(space, nullptr);
  EXPECT_TRUE(space->empty);
  // A glyph without ink is remembered like any other, so asking again gives the same entry.
  EXPECT_EQ(cache.glyph(text.first(" ")), space);
  GlyphPlacement a = text.first("A", 12);
  const GlyphEntry* twelve = cache.glyph(a);
  // Sizes are rounded to sixty-fourths: 12.005 * 64 = 768.32 gives 768, the same key as 12. At
  // 12.01 the product is 768.64, which gives 769 and a new entry.
  a.emSize = 12.005f;
  EXPECT_EQ(cache.glyph(a), twelve);
  a.emSize = 12.01f;
  EXPECT_NE(cache.glyph(a), twelve);
  // The height is copied now because setScale(2) empties the map, after which the entry must not
  // be read.
  int twelveHeight = twelve->cellH;
  size_t entries = cache.size();
  int32_t generation = cache.generation();
  // Setting the scale already in use keeps the entries; just a real change empties the map and
  // raises the generation.
  cache.setScale(1.0f);
  EXPECT_EQ(cache.size(), entries);
  cache.setScale(2.0f);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.generation(), generation + 1);
  a.emSize = 12;
  const GlyphEntry* doubled = cache.glyph(a);
  // Just the glyph doubles, not its two border pixels, so they are taken off before doubling and
  // added back after. A cell 11 high would become 2 * 9 + 2 = 20.
  EXPECT_NEAR(doubled->cellH, 2 * (twelveHeight - 2) + 2, 3);
}

TEST(GlyphCache, EmojiAreColourAndOutlineGlyphsAreCoverage) {
  Text text;
  GlyphCache cache;
  const GlyphEntry* smile = cache.glyph(text.first("\U0001F600", 20));
  ASSERT_NE(smile, nullptr);
  EXPECT_EQ(smile->colour, 1);
  // The strike is 136 pixels wide, so the expected cell is 20 * 136 / 109 + 2, about 27 pixels.
  EXPECT_NEAR(smile->cellW, 20 * 136.0 / 109 + 2, 3);  // the 109-pixel strike scaled to 20 pixels
  const GlyphEntry* letter = cache.glyph(text.first("g", 20));
  EXPECT_EQ(letter->colour, 0);
  // A colour glyph's atlas texels hold colours, not white.
  const GlyphAtlas& atlas = *cache.atlas();
  bool tinted = false;
  for (int y = smile->cellY; y < smile->cellY + smile->cellH; ++y) {
    for (int x = smile->cellX; x < smile->cellX + smile->cellW; ++x) {
      const uint8_t* t = &atlas.rgba[(size_t(y) * 2048 + x) * 4];
      tinted |= t[3] > 200 && t[2] < t[0] - 60;  // yellow: far more red than blue
    }
  }
  EXPECT_TRUE(tinted);
}

TEST(GlyphCache, AFullAtlasStartsOverWithOnlyTheNewGlyph) {
  Text text;
  GlyphCache cache;
  // Shrinks the atlas so that sixteen letters of size 20 cannot all fit, which forces a restart
  // within the loop.
  cache.setAtlasSize(64);
  const ShapedRun* run = text.system.shape(0, 20, "ABCDEFGHIJKLMNOP", 16);
  // Read after the size is set, so a later difference can come from the glyphs alone.
  int32_t generation = cache.generation();
  size_t placed = 0;
  for (const GlyphPlacement& g : run->glyphs) {
    const GlyphEntry* e = cache.glyph(g);
    ASSERT_NE(e, nullptr);
    ++placed;
    if (cache.generation() != generation) {
      // The glyph that found no room is the sole survivor and sits in the first cell of the
      // cleared atlas. Entries fetched before the restart are no longer valid.
      EXPECT_EQ(cache.size(), 1u);
      EXPECT_EQ(e->cellX, 1);
      EXPECT_EQ(e->cellY, 1);
      break;
    }
  }
  EXPECT_EQ(cache.generation(), generation + 1);
  // The count includes the glyph that caused the restart, so at least three had been placed before
  // it.
  EXPECT_GT(placed, 3u);
}

// Renders one line of text with the given atlas side.
std::vector<uint32_t> renderLine(TextSystem& text, const char* line, int atlasSize, const GlyphAtlas** atlasUsed) {
  test::OneLayer l(400, 40);
  l.list.text(4, 28, 0u, 20, 0, line, 0x202020FF);
  CpuRenderer r;
  r.setTextSystem(&text);
  // The side is chosen before anything is drawn, so the whole line goes through an atlas of that
  // size.
  r.glyphCache().setAtlasSize(atlasSize);
  EXPECT_TRUE(r.beginTarget(400, 40, 0xFFFFFFFF));
  r.drawList(l.done(), 0, 0, 1);
  if (atlasUsed) *atlasUsed = r.glyphCache().atlas().get();
  return r.pixels();
}

TEST(CpuRendererText, ALayerConvertedAcrossAnAtlasRestartDrawsEveryGlyphFromTheNewAtlas) {
  TextSystem text;
  ASSERT_TRUE(text.init(makeSystemFontLookup()));
  const char* line = "The quick brown fox jumps";
  std::vector<uint32_t> roomy = renderLine(text, line, 2048, nullptr);
  std::vector<uint32_t> tight = renderLine(text, line, 160, nullptr);
  // The atlas side must not show in the picture: glyph quads pointing at cells since given to
  // other glyphs would differ here.
  EXPECT_EQ(tight, roomy);
  int inked = 0;
  // Pixels hold red in the top byte, so a low value there is dark text on the white target. The
  // count rules out two equally blank pictures.
  for (uint32_t p : roomy) inked += (p >> 24) < 0x80;
  EXPECT_GT(inked, 300);
}

TEST(CpuRendererText, AlignmentsStartAtHalfAndWholeWidthsAndTheTextFlagHidesText) {
  TextSystem text;
  ASSERT_TRUE(text.init(makeSystemFontLookup()));
  float width = text.measure(0, 20, "Kelto", 5).width;
  // Scans column by column from the left and answers the first column with a dark pixel, or -1
  // when there is none.
  auto leftmostInk = [&](uint8_t flags, bool textOn) {
    test::OneLayer l(300, 40);
    l.list.text(150, 28, 0u, 20, flags, "Kelto", 0x000000FF);
    CpuRenderer r;
    r.setTextSystem(&text);
    r.setTextEnabled(textOn);
    EXPECT_TRUE(r.beginTarget(300, 40, 0xFFFFFFFF));
    r.drawList(l.done(), 0, 0, 1);
    std::vector<uint32_t> px = r.pixels();
    for (int x = 0; x < 300; ++x) {
      for (int y = 0; y < 40; ++y) {
        if ((px[size_t(y) * 300 + x] >> 24) < 0x80) return x;
      }
    }
    return -1;
  };
  int left = leftmostInk(0, true);
  // Comparing with the left-aligned ink cancels the blank space in front of the letter K, leaving
  // the shift by half the width. The 1.5 pixels allow for rounding and soft edges.
  EXPECT_NEAR(leftmostInk(klu::kDrawCentreX, true), left - width / 2, 1.5);
  EXPECT_NEAR(leftmostInk(klu::kDrawAlignRight, true), left - width, 1.5);
  EXPECT_EQ(leftmostInk(0, false), -1);
}

TEST(CpuRendererText, EmojiAreDrawnInColourWhateverTheTextColour) {
  TextSystem text;
  ASSERT_TRUE(text.init(makeSystemFontLookup()));
  test::OneLayer l(60, 40);
  l.list.text(4, 30, 0u, 24, 0, "\U0001F600", 0x000000FF);
  CpuRenderer r;
  r.setTextSystem(&text);
  ASSERT_TRUE(r.beginTarget(60, 40, 0xFFFFFFFF));
  r.drawList(l.done(), 0, 0, 1);
  int yellow = 0;
  // Strong red with little blue is yellow. The white ground has blue 255 and black text would have
  // red 0, so neither is counted.
  for (uint32_t p : r.pixels()) yellow += (p >> 24) > 200 && ((p >> 8) & 0xFF) < 120;
  EXPECT_GT(yellow, 50);
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

TEST(DrawInstances, ColoursPixelsAndCommandsConvertAsTheRendererReadsThem) {
  float c[4];
  unpackColour(0x80402010u, c);
  EXPECT_FLOAT_EQ(c[0], 128 / 255.0f);
  EXPECT_FLOAT_EQ(c[1], 64 / 255.0f);
  EXPECT_FLOAT_EQ(c[2], 32 / 255.0f);
  EXPECT_FLOAT_EQ(c[3], 16 / 255.0f);
  uint32_t red = 0xFF000080u;
  uint8_t bgra[4];
  // Red 255 at alpha 128 becomes 128, and the bytes come out blue, green, red, alpha.
  premultiplyToBgra(&red, 1, bgra);
  EXPECT_EQ(bgra[0], 0);
  EXPECT_EQ(bgra[1], 0);
  EXPECT_EQ(bgra[2], 128);
  EXPECT_EQ(bgra[3], 128);
  klu::DrawCommand d{};
  CpuInstance in{};
  // A marker value, so the check after the refused text command can show that the texture was left
  // untouched.
  uint32_t texture = 99;
  d.kind = klu::kDrawText;
  EXPECT_FALSE(instanceForCommand(d, in, &texture)) << "text is drawn by its glyphs";
  EXPECT_EQ(texture, 99u);
  d.kind = klu::kDrawRendererPicture;
  // Picture commands carry their picture id in textOffset, and it comes back as the texture.
  d.textOffset = 7;
  d.radius = 3;
  ASSERT_TRUE(instanceForCommand(d, in, &texture));
  EXPECT_EQ(in.kind, 4);
  EXPECT_EQ(in.radius, 3);
  EXPECT_EQ(texture, 7u);
  d.kind = klu::kDrawRect;
  d.flags = klu::kDrawOutline;
  ASSERT_TRUE(instanceForCommand(d, in, &texture));
  EXPECT_EQ(in.stroke, 1);
  d.kind = 5;
  EXPECT_FALSE(instanceForCommand(d, in, &texture));
  d.x0 = 100;
  d.flags = klu::kDrawCentreX;
  // The origin is x0 moved left by half the width, 100 - 40 / 2 = 80. Right alignment takes off
  // the whole width and gives 60.
  EXPECT_EQ(textOriginX(d, 40), 80);
  d.flags = klu::kDrawAlignRight;
  EXPECT_EQ(textOriginX(d, 40), 60);
}

TEST(CpuRendererText, RendererPicturesAreDrawnWithTheirCorners) {
  std::vector<uint32_t> blue(4 * 4, 0x0000FFFFu);
  CpuImage image{1, blue.data(), 4, 4};
  test::OneLayer l(20, 20);
  klu::DrawCommand* c = l.list.image(2, 2, 18, 18, 5);
  // The list has a plain image command, which is turned into a renderer picture in place before
  // the frame is finished.
  c->kind = klu::kDrawRendererPicture;
  // A radius of 8 on a 16 by 16 rectangle makes a circle around (10, 10). Pixel (2, 2) has its
  // centre about 10.6 away and stays white.
  c->radius = 8;
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(20, 20, 0xFFFFFFFF));
  // The lookup ignores the id and answers the one image passed as its user pointer.
  r.drawList(l.done(), 0, 0, 1, 0, [](void* user, uint32_t) { return static_cast<const CpuImage*>(user); }, &image);
  std::vector<uint32_t> px = r.pixels();
  EXPECT_EQ(px[10 * 20 + 10], 0x0000FFFFu) << "drawn, not skipped";
  EXPECT_EQ(px[2 * 20 + 2], 0xFFFFFFFFu) << "the rounded corner leaves its corner pixel";
}

}  // namespace
}  // namespace klshell
