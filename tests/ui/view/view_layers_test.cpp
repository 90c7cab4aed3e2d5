/*
 * Checks that a view keeps its drawn layers and draws one again when something it depends on has
 * changed, the layer's version going up by one each time. Most tests settle the view with a first
 * frame, change one input, then compare needsFrame, layerRedraws and the layer entries of the next
 * frame. Settings, accent colours and the view generation are shared outside the view, so a test
 * that writes a setting or an accent puts it back to 0. Two small View subclasses produce layer
 * lists that the common test view does not, and a golden text pins what is drawn.
 */
#include <gtest/gtest.h>

#include "support/view_generation.h"
#include "tests/ui/test_support/counting_allocator.h"
#include "tests/ui/test_support/draw_list_text.h"
#include "tests/ui/test_support/test_view.h"
#include "project/app_settings/app_settings.h"
#include "ui/theme/theme_colours.h"

namespace klu::test {
namespace {

// Follows the arena's block list to its null end, so an arena without blocks counts 0. Two equal
// counts show that the frames in between did not make it grow.
size_t blockCount(const Arena& a) {
  size_t n = 0;
  for (ArenaBlock* b = a.first; b; b = b->next) ++n;
  return n;
}

// SetUp takes the first frame so that the tests start with layers already drawn. The counter is
// declared before the view and therefore destroyed after it, so it is still there for what the
// view frees through it.
struct ViewFixture : ::testing::Test {
  CountingAllocator counter;
  TestView view;
  void SetUp() override {
    view.attach(0, nullptr, counter.get());
    view.setSize(400, 300);
    view.frame(0);
  }
};

TEST_F(ViewFixture, AStillViewRedrawsNothingAndAllocatesNothing) {
  uint32_t redraws = view.layerRedraws;
  uint64_t allocations = counter.allocations;
  size_t blocks = blockCount(view.arena());
  EXPECT_FALSE(view.needsFrame());
  // The time differs from frame to frame, which alone must not cause a redraw.
  for (int i = 0; i < 50; ++i) {
    const KLUFrame* f = view.frame(i / 60.0);
    ASSERT_EQ(f->layerCount, 2u);
  }
  EXPECT_EQ(view.layerRedraws, redraws);
  EXPECT_EQ(counter.allocations, allocations);
  EXPECT_EQ(blockCount(view.arena()), blocks);
}

TEST_F(ViewFixture, AHoverChangeRedrawsOnlyTheLayerOfItsGroup) {
  const KLUFrame* before = view.frame(1);
  // The versions are copied out as numbers, so the comparison does not depend on what the next
  // frame does to the earlier record.
  int32_t headerVersion = before->layers[0].version, listVersion = before->layers[1].version;
  uint32_t redraws = view.layerRedraws;
  KLUEvent hover = pointerEvent(kEventHover, 20, 10);
  EXPECT_TRUE(view.handleEvent(&hover));
  EXPECT_TRUE(view.needsFrame());
  const KLUFrame* after = view.frame(2);
  EXPECT_EQ(view.layerRedraws, redraws + 1);
  EXPECT_EQ(after->layers[0].version, headerVersion + 1);
  EXPECT_EQ(after->layers[1].version, listVersion);
  EXPECT_EQ(after->pointerShape, 1);
  // Moving within the same button changes nothing.
  KLUEvent again = pointerEvent(kEventHover, 25, 12);
  view.handleEvent(&again);
  view.frame(3);
  EXPECT_EQ(view.layerRedraws, redraws + 1);
}

TEST_F(ViewFixture, EveryKeyInputRedrawsEveryLayer) {
  struct Case {
    const char* what;
    std::function<void(TestView&)> change;
  };
  const Case cases[] = {
      {"touch", [](TestView& v) { v.setTouch(true); }},
      {"views generation", [](TestView&) { klu_invalidate_all(); }},
      {"theme generation", [](TestView&) { setAccentColours(0x336699FF, 0); }},
      {"settings revision", [](TestView&) {
         // The value ends at 0, so nothing is left behind for later tests, yet the two writes move
         // the revision and that is enough to redraw.
         settings::set(settings::kAppearance, 2);
         settings::set(settings::kAppearance, 0);
       }},
      {"system dark", [](TestView& v) { v.setSystemDark(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Settles the view after the previous case, so its redraws are not counted in this one.
    view.frame(4);
    uint32_t redraws = view.layerRedraws;
    c.change(view);
    EXPECT_TRUE(view.needsFrame());
    view.frame(5);
    // The view has two layers, hence 2.
    EXPECT_EQ(view.layerRedraws, redraws + 2);
  }
  setAccentColours(0, 0);
}

TEST_F(ViewFixture, FrameRecordCarriesSizeBackgroundAndLayers) {
  const KLUFrame* f = view.frame(1);
  EXPECT_EQ(f->width, 400);
  EXPECT_EQ(f->height, 300);
  EXPECT_EQ(f->contentScale, 1.0);
  EXPECT_EQ(f->background, themeColours(view.dark)[kGround]);
  ASSERT_EQ(f->layerCount, 2u);
  EXPECT_EQ(f->layers[0].id, 1);
  EXPECT_EQ(f->layers[0].rect[3], 32);
  EXPECT_EQ(f->layers[1].rect[2], 400);
  EXPECT_GT(f->layers[1].commandCount, 0u);
  view.background = 0x11223344;
  // The background is written straight into its field, so the redraw is asked for by hand.
  view.redraw = 1;
  EXPECT_EQ(view.frame(2)->background, 0x11223344u);
}

class EmptyView : public View {
 public:
  void draw(double) override {}
};

TEST(ViewFrame, AViewWithNoLayerYieldsANullArray) {
  EmptyView v;
  v.attach(0, nullptr);
  const KLUFrame* f = v.frame(0);
  EXPECT_EQ(f->layers, nullptr);
  EXPECT_EQ(f->layerCount, 0u);
}

// Enters layer 7 twice and then moves it by id, so a single offset has to reach both entries.
class TwiceView : public View {
 public:
  void draw(double) override {
    bool changed;
    layer(7, 1, 0, nullptr, &changed);
    layer(7, 1, 0, nullptr, &changed);
    setLayerOffset(7, 3, 4);
    frameLayer(8, 1, nullptr);
  }
};

TEST(ViewFrame, TwoEntriesOfOneLayerMoveTogetherAndFrameLayersRedrawEveryFrame) {
  TwiceView v;
  v.attach(0, nullptr);
  v.setSize(100, 100);
  const KLUFrame* f = v.frame(0);
  ASSERT_EQ(f->layerCount, 3u);
  EXPECT_EQ(f->layers[0].offsetX, 3);
  EXPECT_EQ(f->layers[1].offsetY, 4);
  EXPECT_EQ(f->layers[2].flags, 1 | kLayerEveryFrame);
  int32_t version = f->layers[2].version;
  f = v.frame(1);
  EXPECT_EQ(f->layers[2].version, version + 1);
  // Layer 7 was entered four times over the two frames but drawn once, so its version is still 1.
  EXPECT_EQ(f->layers[0].version, 1);
}

TEST(ViewSetters, PlatformAboveThreeIsIgnored) {
  TestView v;
  v.attach(0, nullptr);
  v.frame(0);
  v.setPlatform(7);
  EXPECT_FALSE(v.needsFrame());
  // The refused value leaves the platform as it was and asks for no frame, while 3 is still in
  // range.
  EXPECT_EQ(v.platform, 1);
  v.setPlatform(3);
  EXPECT_TRUE(v.needsFrame());
}

TEST(ViewSetters, DarkFollowsTheSystemUnlessTheAppearanceIsSet) {
  TestView v;
  v.attach(0, nullptr);
  EXPECT_EQ(v.dark, 1);  // the system counts as dark until told
  v.setSystemDark(0);
  EXPECT_EQ(v.dark, 0);
  settings::set(settings::kAppearance, 1);
  // settings::set is given no view, so its effect is checked after a frame, whereas setSystemDark
  // counted at once.
  v.frame(0);
  EXPECT_EQ(v.dark, 1);
  EXPECT_EQ(v.theme, themeColours(true));
  settings::set(settings::kAppearance, 0);
  v.frame(1);
  EXPECT_EQ(v.dark, 0);
}

TEST(ViewSetters, RelayoutDropsIdsOfElementsThatWent) {
  TestView v;
  readyView(v);
  KLUEvent tab = keyEvent(kKeyTab);
  v.handleEvent(&tab);
  EXPECT_EQ(v.focusId, elementId("header.0"));
  v.headerButtons = 0;
  v.relayout = 1;
  v.frame(1);
  EXPECT_EQ(v.focusId, 0u);
  v.handleEvent(&tab);
  EXPECT_EQ(v.focusId, elementId("row.0"));
  KLUEvent back = keyEvent(kKeyTab, kModShift);
  // With nothing focused, Tab starts at the first element and Shift+Tab at the last, here the last
  // of twenty rows.
  v.focusId = 0;
  v.handleEvent(&back);
  EXPECT_EQ(v.focusId, elementId("row.19"));
}

TEST(ViewGolden, TestViewLayersInEachState) {
  TestView v;
  v.attach(0, nullptr);
  v.setSystemDark(0);
  v.rows = 3;
  v.setSize(300, 200);
  v.frame(0);
  KLUEvent hover = pointerEvent(kEventHover, 90, 10);
  v.handleEvent(&hover);
  KLUEvent tab = keyEvent(kKeyTab);
  v.handleEvent(&tab);
  std::string text = "# hovered Button 1, focused Button 0\n" + frameText(*v.frame(1));
  // The header ends at 32, so y 50 falls on the first row below it.
  KLUEvent press = pointerEvent(kEventPointerDown, 20, 50);
  v.handleEvent(&press);
  text += "# pressed Row 0\n" + frameText(*v.frame(2));
  expectGolden("test_view_states.txt", text);
}

}  // namespace
}  // namespace klu::test
