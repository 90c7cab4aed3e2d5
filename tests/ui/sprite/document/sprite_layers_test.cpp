// Layers, compositing against a python3 reference of the blend, the layer
// operations and the reference layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"
#include "tests/ui/sprite/sprite_test_support.h"
#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {
namespace {

using testing::documentState;
using testing::loadPicture;

// The blend in 32-bit floats (numpy), one "s a d" case a line.
constexpr const char* kBlend = R"(
import sys
import numpy as np
f = np.float32
def ch(v):
    return 255 if v >= f(255) else (int(v) if v > 0 else 0)
for line in open(sys.argv[1]):
    s, a, d = line.split()
    s, d, a = int(s, 16), int(d, 16), f(float.fromhex(a))
    if a <= 0:
        print('%08x' % d); continue
    da = f(d & 255) / f(255); k = f(1) - a; oa = k * da + a
    if oa <= 0:
        print('%08x' % d); continue
    if da == 0:
        print('%08x' % ((s & 0xFFFFFF00) | ch(f(255) * oa))); continue
    out = 0
    for shift in (24, 16, 8):
        dc = f((d >> shift) & 255); sc = f((s >> shift) & 255)
        out |= ch((dc * da * k + sc * a) / oa) << shift
    print('%08x' % (out | ch(f(255) * oa)))
)";

// Channels are cut off, not rounded. Half-opaque red over opaque blue gives 127.5 for red and for
// blue, and both become 0x7F. Over a fully transparent pixel the source colour stays whole and
// just the alpha is scaled, 127.5 to 0x7F.
TEST(SpriteLayers, BlendingMatchesThePythonReference) {
  EXPECT_EQ(blendOver(0xFF0000FF, 0.5f, 0x0000FFFF), 0x7F007FFFu);
  EXPECT_EQ(blendOver(0xFF0000FF, 0.5f, 0), 0xFF00007Fu);
  std::mt19937 rng(3);
  std::ostringstream cases;
  std::vector<uint32_t> results;
  for (int i = 0; i < 2000; ++i) {
    // The fixed seed makes the cases repeat from run to run. Every seventh destination is fully
    // transparent, to reach the branch that keeps the source colour, and it draws no random
    // number, so changing the 7 shifts all later cases.
    const uint32_t s = rng(), d = (i % 7 == 0) ? 0 : uint32_t(rng());
    const float a = i % 11 == 0 ? 1.0f : float(rng() % 1001) / 1000.0f;
    char line[64];
    // %a writes the float in hexadecimal, so Python reads back exactly the same value. A rounded
    // decimal could differ in the last bit and tip a truncated channel by one.
    std::snprintf(line, sizeof line, "%08x %a %08x\n", s, double(a), d);
    cases << line;
    results.push_back(blendOver(s, a, d));
  }
  klu::testing::TempDir dir;
  const std::string path = dir.write("cases.txt", cases.str());
  const auto answer = klu::testing::runPython(dir, kBlend, {path});
  ASSERT_TRUE(answer.has_value());
  std::istringstream lines(*answer);
  for (size_t i = 0; i < results.size(); ++i) {
    std::string expected;
    ASSERT_TRUE(lines >> expected);
    char got[9];
    // Eight hex digits and the closing zero fill the nine bytes.
    std::snprintf(got, sizeof got, "%08x", results[i]);
    ASSERT_EQ(got, expected) << "case " << i;
  }
}

TEST(SpriteLayers, TranslucentPixelsOfOneLayerSaveAsTheyAre) {
  std::vector<uint32_t> pixels;
  // Grey c with an alpha from 1 to 254: c = 0 gets 1, c = 253 gets 254, and c = 254 starts again
  // at 1. Neither fully transparent nor opaque pixels occur, so a blend or a premultiplied round
  // trip on the way to the PNG would show up as changed values.
  for (uint32_t c = 0; c < 256; ++c) pixels.push_back(c * 0x01010100u | (c % 254 + 1));
  SpriteDocument d;
  loadPicture(d, 16, 16, pixels);
  const std::vector<uint8_t> png = d.png();
  SharedPixels back;
  int w = 0, h = 0;
  ASSERT_TRUE(decodePng(png.data(), int(png.size()), back, &w, &h));
  EXPECT_EQ(*back, pixels);
}

TEST(SpriteLayers, CompositingBlendsOnlyWhatIsNotOpaque) {
  SpriteDocument d;
  loadPicture(d, 2, 1, {0x0000FFFF, 0x0000FFFF});
  d.addLayer();
  d.beginChange();
  d.putPixel(0, 0, 0xFF0000FF);
  d.putPixel(1, 0, 0xFF0000FF);
  d.endChange();
  // By the blend's arithmetic red falls to 254.745 and is cut to 254, so even this opacity must
  // not be treated as opaque.
  d.setLayerOpacity(1, 0.999f);
  EXPECT_NE(d.compositePixel(0, 0), 0xFF0000FFu);
  d.setLayerOpacity(1, 1);
  EXPECT_EQ(d.compositePixel(0, 0), 0xFF0000FFu);
  d.toggleLayerVisible(1);
  EXPECT_EQ(d.compositePixel(1, 0), 0x0000FFFFu);
}

TEST(SpriteLayers, MovesFollowTheGapTheyNameAndTheCurrentLayerFollows) {
  SpriteDocument d;
  loadPicture(d, 2, 2);
  d.addLayer();
  d.addLayer();
  auto ids = [&] { return std::vector<uint32_t>{d.layers[0].id, d.layers[1].id, d.layers[2].id}; };
  d.selectLayer(0);
  // The second argument names a gap counted before the layer is taken out: gap 3 lies past the
  // last of three layers, so layer 1 ends at index 2. Gap 0 below lies before the first.
  d.moveLayer(0, 3);
  EXPECT_EQ(ids(), (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_EQ(d.currentLayer, 2u);
  d.moveLayer(2, 0);
  EXPECT_EQ(ids(), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(d.currentLayer, 0u);
}

TEST(SpriteLayers, MergeDownIgnoresOpacityAndFlattenBakesItAndUndoes) {
  SpriteDocument d;
  loadPicture(d, 1, 1, {0x0000FFFF});
  d.addLayer();
  d.beginChange();
  d.putPixel(0, 0, 0xFF0000FF);
  d.endChange();
  d.setLayerOpacity(1, 0.25f);
  // The upper layer's red replaces the blue at full strength although its opacity is 0.25.
  // Flattening further down does apply the opacity.
  d.mergeDown();
  ASSERT_EQ(d.layers.size(), 1u);
  EXPECT_EQ((*d.layers[0].pixels)[0], 0xFF0000FFu);
  EXPECT_TRUE(d.undo());
  d.addLayer();
  d.beginChange();
  d.putPixel(0, 0, 0x00FF00FF);
  d.endChange();
  d.toggleLayerVisible(2);
  // Taken after the new layer is hidden, so that a single undo of the flattening has to bring back
  // exactly this state, hidden layer included.
  const std::string before = documentState(d);
  d.flattenLayers();
  ASSERT_EQ(d.layers.size(), 1u);
  // The hidden green adds nothing. Red at a quarter over blue is 63.75 and 191.25, cut to
  // 0x3F00BFFF.
  EXPECT_EQ((*d.layers[0].pixels)[0], blendOver(0xFF0000FF, 0.25f, 0x0000FFFF));
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(documentState(d), before);
}

TEST(SpriteLayers, TheReferenceFillsTheEmptyCellsOfTheSavedPicture) {
  SpriteDocument d;
  // Three cells of 16 x 16 side by side, all opaque grey.
  std::vector<uint32_t> guide(48 * 16, 0x808080FF);
  loadPicture(d, 48, 16, guide);
  EXPECT_TRUE(d.makeReference(16, 16));
  ASSERT_EQ(d.layers.size(), 2u);
  EXPECT_EQ(d.layers[0].name, "Reference");
  EXPECT_EQ(d.layers[0].opacity, 0.25f);
  EXPECT_TRUE(d.layers[0].locked);
  EXPECT_EQ(d.layers[1].name, "Drawing");
  EXPECT_EQ(d.currentLayer, 1u);
  EXPECT_EQ(d.referenceLayer, d.layers[0].id);
  EXPECT_FALSE(d.makeReference(16, 16));
  // The grey has moved to the reference layer, so all three cells of the drawing are empty.
  EXPECT_EQ(d.countEmptiedCells(), 3);
  d.beginChange();
  // x = 20 lies in the middle cell (20 / 16 = 1), so one pixel is enough to take that cell away
  // from the reference.
  d.setPixel(20, 3, 0xFF0000FF);
  d.endChange();
  EXPECT_EQ(d.countEmptiedCells(), 2);
  const std::vector<uint32_t> flat = d.flattened();
  // The reference enters the saved picture at full strength, not at the 0.25 it is shown with.
  EXPECT_EQ(flat[0], 0x808080FFu);
  EXPECT_EQ(flat[20 + 3 * 48], 0xFF0000FFu);
  // A cell with something drawn in it takes nothing from the reference, so the pixel beside the
  // red one stays transparent.
  EXPECT_EQ(flat[21 + 3 * 48], 0u);
  EXPECT_EQ(flat[47 + 15 * 48], 0x808080FFu);
  const std::string meta = d.metaJson();
  // The "layer" value is the layer's id, which is 1, not its index, which is 0.
  EXPECT_NE(meta.find(R"("reference":{"cell":[16,16],"layer":1})"), std::string::npos) << meta;
  // Undo takes back the reference with the layers.
  d.undo();
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(d.referenceLayer, 0u);
  EXPECT_EQ(d.layers.size(), 1u);
  EXPECT_TRUE(d.redo());
  EXPECT_EQ(d.referenceLayer, 1u);
  EXPECT_TRUE(d.removeReference());
  EXPECT_EQ(d.referenceLayer, 0u);
  EXPECT_EQ(d.layers.size(), 1u);
  // A whole-width cell with reference cell width 0.
  SpriteDocument wide;
  loadPicture(wide, 8, 2, std::vector<uint32_t>(16, 0x808080FF));
  wide.makeReference(0, 1);
  wide.beginChange();
  // The cell is 8 x 1 here, so a pixel at the far right claims all of row 0, while row 1 still
  // shows the reference.
  wide.setPixel(7, 0, 0xFF0000FF);
  wide.endChange();
  const std::vector<uint32_t> rows = wide.flattened();
  EXPECT_EQ(rows[0], 0u);
  EXPECT_EQ(rows[8], 0x808080FFu);
}

TEST(SpriteLayers, MakingAReferenceNeedsExactlyOneLayer) {
  SpriteDocument d;
  loadPicture(d, 4, 4);
  d.addLayer();
  const int32_t generation = d.generation;
  EXPECT_FALSE(d.makeReference(2, 2));
  // A refusal must leave the generation as it was, since nothing in the document changed.
  EXPECT_EQ(d.generation, generation);
}

}  // namespace
}  // namespace klu::sprite
