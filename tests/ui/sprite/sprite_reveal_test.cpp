// A place in a picture asked for before the picture arrives: an animation
// by name or a rectangle, applied once when that file's picture is there,
// dropped when the pane moves to another file.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/sprite/sprite_view_fixture.h"
#include "ui/sprite/sprite_view.h"

namespace klu::sprite {
namespace {

using testing::PaneDriver;

constexpr const char* kMeta =
    R"({"gridSize":8,"animations":[{"name":"idle","fps":8,"tiles":[2,3]},{"name":"empty","fps":8,"tiles":[]}]})";

TEST(SpriteReveal, AClipIsShownOnceWhenItsPictureArrives) {
  PaneDriver p;
  p.view.setFile("hero.png");
  p.view.reveal("hero.png", "clip:idle");
  EXPECT_EQ(p.view.revealTarget, "clip:idle");  // nothing to show it on yet
  p.load(16, 16, {}, kMeta);
  EXPECT_EQ(p.view.document.currentAnimation, 0);
  EXPECT_EQ(p.view.document.currentFrame, 0);
  EXPECT_TRUE(p.view.revealFile.empty());
  p.view.document.selectAnimation(-1);
  p.load(16, 16, {}, kMeta);  // the same picture again: not applied twice
  EXPECT_EQ(p.view.document.currentAnimation, -1);
}

TEST(SpriteReveal, AClipWithoutFramesSelectsNoFrame) {
  PaneDriver p;
  p.view.setFile("hero.png");
  p.load(16, 16, {}, kMeta);
  p.view.reveal("hero.png", "clip:empty");
  EXPECT_EQ(p.view.document.currentAnimation, 1);
  EXPECT_EQ(p.view.document.currentFrame, 0);
}

TEST(SpriteReveal, ARectangleBecomesTheSelection) {
  struct Case {
    const char* target;
    bool selects;
  };
  for (const Case c : {Case{"rect:8,8,16,16", true}, Case{"rect:20,20,4,4", false}, Case{"rect:1,2,3", false},
                       Case{"rect:2147483647,0,2147483647,4", false}, Case{"cell:1", false}}) {
    SCOPED_TRACE(c.target);
    PaneDriver p;
    p.view.setFile("hero.png");
    p.load(16, 16, {}, kMeta);
    p.view.document.selectAnimation(0);
    p.view.reveal("hero.png", c.target);
    EXPECT_TRUE(p.view.revealTarget.empty());
    EXPECT_EQ(!p.view.document.selection.empty(), c.selects);
    if (!c.selects) continue;
    EXPECT_EQ(p.view.document.selection.bounds, (PixelRect{8, 8, 16, 16}));
    EXPECT_EQ(p.view.document.currentAnimation, -1);
  }
}

TEST(SpriteReveal, SwitchingToAnotherFileDropsTheTarget) {
  PaneDriver p;
  p.view.setFile("hero.png");
  p.view.reveal("hero.png", "clip:idle");
  p.view.setFile("enemy.png");
  EXPECT_TRUE(p.view.revealFile.empty());
  p.view.setFile("hero.png");
  p.load(16, 16, {}, kMeta);
  EXPECT_EQ(p.view.document.currentAnimation, -1);
  // The Resize Image sheet stays open across a file switch until the picture arrives.
  p.view.canvasCommand(22);
  p.view.setFile("enemy.png");
  EXPECT_TRUE(p.view.resizeSheet.open);
  p.load(8, 8);
  EXPECT_FALSE(p.view.resizeSheet.open);
}

}  // namespace
}  // namespace klu::sprite
