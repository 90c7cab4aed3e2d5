// Damage: only what a frame changes is redrawn, and the redrawn picture
// equals a whole redraw.
#include "shells/cpu_render/frame_damage.h"

#include <gtest/gtest.h>

#include "ui/kit/kit_board_view.h"

namespace klshell {
namespace {

// Checks that FrameDamage finds the rectangles that differ between successive frames, and that
// redrawing just those gives the same pixels as drawing everything. Small hand-built frames are
// noted, altered and noted again; each note compares with the frame noted before it, so the order
// of steps within a test matters. The fixtures hold pointers into themselves, from frame to
// entries to command buffers, so an entry is rebuilt after its buffer changes and the fixtures are
// not copied. The later tests feed the damage to redrawDamaged and compare with a second renderer;
// the last one covers the target's fill and read-back.
struct TwoLayers {
  klu::CommandBuffer a, b;
  KLULayerEntry entries[2]{};
  KLUFrame frame{};
  TwoLayers() {
    a.init(nullptr);
    b.init(nullptr);
    a.rect(0, 0, 50, 50, 4, 0x3060A0FF);
    b.rect(60, 10, 90, 40, 0, 0xA03030FF);
    frame.width = 100;
    frame.height = 60;
    frame.background = 0xF0F0F0FF;
    entries[0] = {1, 1, 0, a.count(), {0, 0, 50, 50}, a.commands(), nullptr, 0, 0, 0, 0.0};
    entries[1] = {2, 1, 0, b.count(), {55, 5, 95, 45}, b.commands(), nullptr, 0, 0, 0, 0.0};
    frame.layers = entries;
    frame.layerCount = 2;
  }
};

// Serves both whole and partial redraws, so the two can be compared pixel by pixel. The
// background's alpha is forced to 255, which makes the target opaque before the layers are blended
// over it.
void paint(CpuRenderer& r, const KLUFrame* f) {
  r.fill(0, 0, r.width(), r.height(), f->background | 0xFF);
  r.drawList(f, 0, 0, 1);
}

TEST(FrameDamage, AStillFrameDamagesNothingAndAChangedLayerOnlyItsRectangle) {
  TwoLayers t;
  FrameDamage d;
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  EXPECT_EQ(d.bounds().right, 100) << "first sight: the whole frame";
  // Clearing drops the collected rectangles but not the memory of the last frame; otherwise the
  // next note would damage the whole frame again.
  d.clear();
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  EXPECT_TRUE(d.empty());
  // The version is raised while the commands stay the same. The empty result shows that a changed
  // version leads to a comparison of commands rather than to damage by itself.
  t.entries[1].version = 2;  // a new version that draws the same: nothing to redraw
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  EXPECT_TRUE(d.empty());
  t.b.clear();
  t.b.rect(60, 10, 90, 40, 0, 0xA03030FF);
  t.b.rect(70, 20, 80, 30, 0, 0x000000FF);  // one command more
  // The entry is written anew because the buffer now holds two commands, and its count and command
  // pointer must match. Version 3 marks the change.
  t.entries[1] = {2, 3, 0, t.b.count(), {55, 5, 95, 45}, t.b.commands(), nullptr, 0, 0, 0, 0.0};
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  ASSERT_EQ(d.rects().size(), 1u);
  // The damage is the new command's box with a margin, not the whole layer: 70 to 80 becomes 68 to
  // 83, which is 2 more on the left and 3 on the right.
  EXPECT_EQ(d.bounds().left, 68);
  EXPECT_EQ(d.bounds().right, 83);
  d.clear();
  t.b.clear();
  t.b.rect(60, 10, 90, 40, 0, 0xA03030FF);
  t.entries[1] = {2, 4, 0, t.b.count(), {55, 5, 95, 45}, t.b.commands(), nullptr, 0, 0, 0, 0.0};
  d.clear();
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  EXPECT_EQ(d.bounds().left, 68) << "the gone command's box";
  d.clear();
  // A moved layer is damaged by its whole rectangle. The right edge is therefore exactly 50,
  // without the margin that single commands get.
  t.entries[0].offsetY = 3;  // panned
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  EXPECT_EQ(d.bounds().right, 50);
  d.clear();
  t.frame.layerCount = 1;  // layer 2 went away
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  // The left edge is the departed layer's own 55, not 58, which its command's box starting at 60
  // would give with the margin.
  EXPECT_EQ(d.bounds().left, 55);
  d.clear();
  d.note(&t.frame, 0, 0, 2, 1, 100, 60);
  EXPECT_EQ(d.bounds().right, 100) << "a new scale redraws the frame";
}

TEST(FrameDamage, AnotherViewInTheSamePlaceIsRedrawnThoughItsLayersLookAlike) {
  // Two views of one pane slot whose layers share ids, versions and rectangles.
  TwoLayers first, second;
  second.b.clear();
  second.b.rect(60, 10, 90, 40, 0, 0x30A030FF);
  // Id, version, count and rectangle all match the first frame's entry; the colour inside the
  // command is the one difference. Comparing ids and versions alone would miss it.
  second.entries[1] = {2, 1, 0, second.b.count(), {55, 5, 95, 45}, second.b.commands(), nullptr, 0, 0, 0, 0.0};
  // The values are not used. Their addresses serve as two distinct view identities.
  int viewA = 0, viewB = 0;
  FrameDamage d;
  d.note(&first.frame, 0, 0, 1, 2, 100, 60, &viewA);
  d.clear();
  d.note(&first.frame, 0, 0, 1, 2, 100, 60, &viewA);
  EXPECT_TRUE(d.empty()) << "the same view, unchanged";
  d.note(&second.frame, 0, 0, 1, 2, 100, 60, &viewB);
  ASSERT_FALSE(d.empty()) << "a workspace switch put another view in the slot";
  EXPECT_EQ(d.bounds().left, 0);
  EXPECT_EQ(d.bounds().right, 100);
  d.clear();
  // The second view has replaced the first as the remembered one, so its own unchanged frame now
  // adds nothing.
  d.note(&second.frame, 0, 0, 1, 2, 100, 60, &viewB);
  EXPECT_TRUE(d.empty());
}

// One picture, drawn in two layers; the lookup answers its generation.
struct PictureFrame {
  klu::CommandBuffer a, b;
  KLULayerEntry entries[2]{};
  KLUFrame frame{};
  uint32_t pixel = 0xFF0000FFu;
  // Generation 1 with a single red pixel. The image points at the member above it, so the fixture
  // has to stay in place.
  CpuImage image{1, &pixel, 1, 1};
  PictureFrame() {
    a.init(nullptr);
    b.init(nullptr);
    a.image(10, 10, 30, 30, 7);
    b.rect(40, 0, 100, 60, 0, 0x202020FF);
    b.image(60, 20, 70, 30, 7);
    b.image(80, 20, 90, 30, 8);
    frame.width = 100;
    frame.height = 60;
    entries[0] = {1, 1, 0, a.count(), {0, 0, 40, 60}, a.commands(), nullptr, 0, 0, 0, 0.0};
    entries[1] = {2, 1, 0, b.count(), {40, 0, 100, 60}, b.commands(), nullptr, 0, 0, 0, 0.0};
    frame.layers = entries;
    frame.layerCount = 2;
  }
  // Picture 7 is known and picture 8 is not, so the frame also shows a picture for which the
  // lookup answers null.
  static const CpuImage* lookup(void* user, uint32_t id) {
    return id == 7 ? &static_cast<PictureFrame*>(user)->image : nullptr;
  }
};

TEST(FrameDamage, APicturesNewPixelsDamageEveryPlaceItShowsThoughNoLayerChanged) {
  PictureFrame t;
  FrameDamage d;
  d.note(&t.frame, 0, 0, 1, 1, 100, 60, nullptr, PictureFrame::lookup, &t);
  d.clear();
  d.note(&t.frame, 0, 0, 1, 1, 100, 60, nullptr, PictureFrame::lookup, &t);
  EXPECT_TRUE(d.empty()) << "the same generation";
  // The layer versions stay at 1, so the generation reported by the lookup is the one sign that
  // something changed.
  t.image.generation = 2;
  d.note(&t.frame, 0, 0, 1, 1, 100, 60, nullptr, PictureFrame::lookup, &t);
  // Picture 7 shows once in each layer and gives two separate rectangles: 10 to 30 grows to 8 to
  // 33, and 60 to 70 grows to 58 to 73. Picture 8 at 80 to 90 adds none.
  ASSERT_EQ(d.rects().size(), 2u);
  EXPECT_EQ(d.rects()[0].left, 8);
  EXPECT_EQ(d.rects()[0].right, 33);
  EXPECT_EQ(d.rects()[1].left, 58);
  EXPECT_EQ(d.rects()[1].right, 73) << "picture 8 kept its pixels";
  d.clear();
  d.note(&t.frame, 0, 0, 1, 1, 100, 60, nullptr, PictureFrame::lookup, &t);
  EXPECT_TRUE(d.empty());
  t.image.generation = 3;
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  EXPECT_TRUE(d.empty()) << "without a lookup pictures are not asked";
}

TEST(FrameDamage, RedrawingTheDamageGivesTheWholeRedrawsPicture) {
  TwoLayers t;
  CpuRenderer partial, whole;
  FrameDamage d;
  ASSERT_TRUE(partial.beginTarget(100, 60, 0));
  // Nothing was noted before, so this damages the whole frame and the first redraw fills the
  // complete target.
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  redrawDamaged(partial, d, [&] { paint(partial, &t.frame); });
  d.clear();
  t.b.clear();
  t.b.rect(62, 12, 80, 30, 6, 0x20A020FF);
  t.entries[1] = {2, 2, 0, t.b.count(), {55, 5, 95, 45}, t.b.commands(), nullptr, 0, 0, 0, 0.0};
  d.note(&t.frame, 0, 0, 1, 1, 100, 60);
  uint64_t written = partial.counters().pixelsWritten;
  // Keeps the pixels of the first redraw. Starting with beginTarget instead would wipe the parts
  // outside the damage, and the final comparison would fail there.
  ASSERT_TRUE(partial.keepTarget(100, 60));
  redrawDamaged(partial, d, [&] { paint(partial, &t.frame); });
  // The changed layer is 40 by 40, and the allowance is two writes for each of its pixels, 3200 in
  // all. Filling the whole 100 by 60 background would already take 6000.
  EXPECT_LE(partial.counters().pixelsWritten - written, uint64_t(2 * 40 * 40));
  ASSERT_TRUE(whole.beginTarget(100, 60, 0));
  paint(whole, &t.frame);
  EXPECT_EQ(partial.pixels(), whole.pixels());
}

TEST(FrameDamage, TheKitBoardStillDamagesNothingAndRedrawsWhatChangedExactly) {
  klu::KitBoardView kit;
  kit.attach(0, nullptr);
  kit.setSize(800, 900);
  CpuRenderer partial, whole;
  FrameDamage d;
  const KLUFrame* f = kit.frame(0);
  ASSERT_TRUE(partial.beginTarget(800, 900, 0));
  d.note(f, 0, 0, 1, 1, 800, 900);
  redrawDamaged(partial, d, [&] { paint(partial, f); });
  d.clear();
  // Half a second passes with no input, and the board's frame must still compare equal to the one
  // before.
  d.note(kit.frame(0.5), 0, 0, 1, 1, 800, 900);
  EXPECT_TRUE(d.empty()) << "a still frame";
  KLUEvent hover{};
  hover.type = klu::kEventHover;
  hover.x = 180;
  hover.y = 92;
  kit.handleEvent(&hover);
  // The frame is fetched again after the hover so that the board can answer the event before the
  // damage is noted.
  f = kit.frame(1);
  d.clear();
  d.note(f, 0, 0, 1, 1, 800, 900);
  ASSERT_TRUE(partial.keepTarget(800, 900));
  redrawDamaged(partial, d, [&] { paint(partial, f); });
  // The second renderer starts from nothing and paints the same frame in full, as the measure for
  // the partial redraw.
  ASSERT_TRUE(whole.beginTarget(800, 900, 0));
  paint(whole, f);
  EXPECT_EQ(partial.pixels(), whole.pixels());
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

// The colour 0x336699FF comes back as the bytes 99 66 33 FF, blue first. A fill replaces what was
// there instead of blending over it: alpha 0 turns an opaque pixel into four zeros.
TEST(CpuRendererTarget, ReadsBackBlueGreenRedAlphaPremultipliedAndFillsPremultiply) {
  CpuRenderer r;
  EXPECT_FALSE(r.beginTarget(0, 1, 0));
  ASSERT_TRUE(r.beginTarget(2, 1, 0x336699FFu));
  EXPECT_EQ(r.readPixels(), (std::vector<uint8_t>{0x99, 0x66, 0x33, 0xFF, 0x99, 0x66, 0x33, 0xFF}));
  r.fill(1, 0, 1, 1, 0xFFFFFF00u);  // alpha 0 clears to transparent black, whatever the colour
  r.fill(0, 0, 0, 1, 0x000000FFu);  // a width of 0 draws nothing
  EXPECT_EQ(r.readPixels(), (std::vector<uint8_t>{0x99, 0x66, 0x33, 0xFF, 0, 0, 0, 0}));
  // Red 255 at alpha 128 is stored as 255 * 128 / 255 = 128. The alpha is 128 too, although the
  // pixel was opaque before, because the fill replaces it.
  r.fill(0, 0, 1, 1, 0xFF000080u);
  std::vector<uint8_t> half = r.readPixels();
  EXPECT_EQ(half[2], 0x80) << "red times alpha";
  EXPECT_EQ(half[3], 0x80);
}

}  // namespace
}  // namespace klshell
