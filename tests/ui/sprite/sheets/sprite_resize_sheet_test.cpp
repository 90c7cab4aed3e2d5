// The Resize Image sheet: what it opens with, typed sizes with the aspect
// lock, presets, Canvas and Scale, Return and Escape, and a resize that
// refits the canvas and undoes in one step.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/sprite/sprite_view_fixture.h"
#include "ui/sprite/sprite_view.h"

namespace klu::sprite {
namespace {

using testing::elementNamed;
using testing::flagged;
using testing::PaneDriver;

// A pane with a blank picture of the given size and the Resize Image sheet already open. Command
// 22 opens it, and the frame after it creates the controls that clicks look for.
struct Sheet : PaneDriver {
  Sheet(int w, int h) {
    load(w, h);
    view.canvasCommand(22);
    frame();
  }
  // Follows the path of a user: click the field, check that the pane asks for text for that side,
  // then hand the text in. A failed ASSERT leaves this helper only, so the calling test carries on
  // and reports its own mismatch too.
  void type(uint8_t purpose, const char* text) {
    ASSERT_TRUE(click(purpose == kTextResizeWidth ? "sprite.resize.width" : "sprite.resize.height"));
    ASSERT_EQ(view.textInputPurpose, purpose);
    view.onTextInput(text, 0);
    frame();
  }
  // The size the sheet proposes. The document keeps its own size until the resize is applied.
  std::pair<int, int> size() const { return {view.resizeSheet.width, view.resizeSheet.height}; }
};

TEST(SpriteResizeSheet, OpensOnThePictureAsItIs) {
  Sheet s(16, 16);
  ASSERT_TRUE(s.view.resizeSheet.open);
  const Element* current = elementNamed(s.view, "sprite.resize.current");
  ASSERT_NE(current, nullptr);
  EXPECT_STREQ(s.view.elements.text(current->label), "Current: 16 × 16");
  EXPECT_STREQ(s.view.elements.text(elementNamed(s.view, "sprite.resize.width")->valueText), "16");
  EXPECT_STREQ(s.view.elements.text(elementNamed(s.view, "sprite.resize.height")->valueText), "16");
  EXPECT_TRUE(flagged(s.view, "sprite.resize.canvas", kElementSelected));
  EXPECT_FALSE(flagged(s.view, "sprite.resize.scale", kElementSelected));
  EXPECT_TRUE(flagged(s.view, "sprite.resize.anchor.top-left", kElementSelected));
  EXPECT_TRUE(flagged(s.view, "sprite.resize.preset.16", kElementSelected));
  EXPECT_FALSE(flagged(s.view, "sprite.resize.preset.32", kElementSelected));
  // The proposed size equals the current one, so there is nothing to apply yet.
  EXPECT_TRUE(flagged(s.view, "sprite.resize.apply", kElementDisabled));
  EXPECT_TRUE(flagged(s.view, "sprite.resize", kElementModal));
  // The pane behind it no longer answers the pointer.
  EXPECT_EQ(elementNamed(s.view, "sprite.grid")->actions, 0);
}

TEST(SpriteResizeSheet, TypedSizesAreClampedAndOthersIgnored) {
  struct Case {
    const char* text;
    int width;
  };
  // Whole numbers are held between 1 and 1024, with spaces and a plus sign accepted. Text that is
  // no whole number leaves the width at 16. Each case opens its own sheet, so 16 is the value
  // before typing.
  for (const Case c : {Case{"5000", 1024}, Case{"0", 1}, Case{"-7", 1}, Case{" 40 ", 40}, Case{"+9", 9},
                       Case{"12ab", 16}, Case{"", 16}, Case{"1.5", 16}}) {
    SCOPED_TRACE(c.text);
    Sheet s(16, 16);
    s.type(kTextResizeWidth, c.text);
    EXPECT_EQ(s.size(), std::make_pair(c.width, 16));
  }
}

TEST(SpriteResizeSheet, TheLockKeepsTheProportions) {
  // A 2:1 picture: width 100 gives height 50, and height 1 gives width 2.
  Sheet s(32, 16);
  ASSERT_TRUE(s.click("sprite.resize.lock"));
  EXPECT_TRUE(s.view.resizeSheet.lockAspect);
  EXPECT_TRUE(flagged(s.view, "sprite.resize.lock", kElementChecked));
  s.type(kTextResizeWidth, "100");
  EXPECT_EQ(s.size(), std::make_pair(100, 50));
  s.type(kTextResizeHeight, "1");
  EXPECT_EQ(s.size(), std::make_pair(2, 1));
  // Turning it on again recomputes the height from the width.
  ASSERT_TRUE(s.click("sprite.resize.lock"));
  // The lock is off here, so 64 × 64 stands as typed. Locking again gives 64 × 16 / 32 = 32, which
  // shows that the ratio comes from the picture and not from the two typed numbers.
  s.type(kTextResizeWidth, "64");
  s.type(kTextResizeHeight, "64");
  ASSERT_TRUE(s.click("sprite.resize.lock"));
  EXPECT_EQ(s.size(), std::make_pair(64, 32));
  // A preset sets a square whatever the lock says.
  ASSERT_TRUE(s.click("sprite.resize.preset.256"));
  EXPECT_EQ(s.size(), std::make_pair(256, 256));
}

TEST(SpriteResizeSheet, ScaleModeHidesTheAnchors) {
  Sheet s(16, 16);
  ASSERT_NE(elementNamed(s.view, "sprite.resize.anchor.centre"), nullptr);
  ASSERT_TRUE(s.click("sprite.resize.scale"));
  EXPECT_EQ(s.view.resizeSheet.scaleMode, 1);
  // Hidden controls are absent from the element list, not merely disabled, so a lookup finds
  // nothing.
  EXPECT_EQ(elementNamed(s.view, "sprite.resize.anchor"), nullptr);
  EXPECT_EQ(elementNamed(s.view, "sprite.resize.anchor.centre"), nullptr);
  EXPECT_EQ(s.view.resizeSheet.description.front().rfind("Scale pixel art", 0), 0u);
}

TEST(SpriteResizeSheet, ReturnOnCancelClosesAndElsewhereResizes) {
  Sheet s(16, 16);
  ASSERT_TRUE(s.click("sprite.resize.preset.32"));
  // With the focus on Cancel, Return closes the sheet and drops the chosen 32 × 32.
  s.view.focusId = elementNamed(s.view, "sprite.resize.cancel")->id;
  s.key(kKeyReturn);
  EXPECT_FALSE(s.view.resizeSheet.open);
  EXPECT_EQ(s.view.document.width, 16);

  Sheet t(16, 16);
  ASSERT_TRUE(t.click("sprite.resize.preset.32"));
  ASSERT_TRUE(t.click("sprite.resize.anchor.centre"));
  const float zoomBefore = t.view.zoom;
  t.key(kKeyReturn);
  EXPECT_FALSE(t.view.resizeSheet.open);
  EXPECT_EQ(t.view.document.width, 32);
  EXPECT_EQ(t.view.document.height, 32);
  // The zoom is compared after a frame, which gives the canvas the chance to fit the new size.
  t.frame();
  EXPECT_LT(t.view.zoom, zoomBefore);  // refitted to the larger picture
  // A single undo has to bring the old size back, so the resize may not be recorded in several
  // steps.
  t.view.canvasCommand(0);
  EXPECT_EQ(t.view.document.width, 16);
}

TEST(SpriteResizeSheet, EscapeAndOutsidePresses) {
  Sheet s(16, 16);
  KLUEvent e{};
  e.type = kEventPointerDown;
  e.x = 2;
  e.y = s.view.height - 2;  // the dimmed pane, under no control of the sheet
  e.clickCount = 1;
  // The press is reported as handled although no control lies under it. This keeps it from
  // reaching the pane behind, and the sheet stays open.
  EXPECT_TRUE(s.view.handleEvent(&e));
  s.frame();
  EXPECT_TRUE(s.view.resizeSheet.open);
  s.key(kKeyEscape);
  EXPECT_FALSE(s.view.resizeSheet.open);
  s.frame();
  // The grid control had no actions while the sheet was up, and gets them back with the next
  // layout.
  EXPECT_NE(elementNamed(s.view, "sprite.grid")->actions, 0);
}

TEST(SpriteResizeSheet, ANewPictureClosesIt) {
  Sheet s(16, 16);
  // The sheet was opened for the 16 × 16 picture, so its numbers would not fit the new one.
  s.load(8, 8);
  EXPECT_FALSE(s.view.resizeSheet.open);
  EXPECT_EQ(elementNamed(s.view, "sprite.resize"), nullptr);
}

TEST(SpriteResizeSheet, TheMenusOpenIt) {
  PaneDriver p;
  p.load(16, 16);
  // The menu has its own number for the sheet that command 22 opens from the canvas.
  p.view.onMenuCommand(317);
  EXPECT_TRUE(p.view.resizeSheet.open);
  p.view.onMenuCommand(318);  // Export… closes it and opens its own sheet
  EXPECT_FALSE(p.view.resizeSheet.open);
  EXPECT_TRUE(p.view.exportSheet.open);
}

}  // namespace
}  // namespace klu::sprite
