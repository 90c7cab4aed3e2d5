// Tweens, oscillations and sprite animations advanced frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/engine/world/world_test_support.h"

using namespace world_test;

namespace {

// Builds a tween record by hand, setting each value the tests vary; whatever is not set here keeps
// the default of Tween. With easing left at 0 the value moves in a straight line, and flags 0
// means start and end are taken as given.
Tween tweenOf(Entity e, uint8_t property, float start, float end, float duration, float delay = 0,
              uint8_t flags = 0, uint8_t easing = 0) {
  Tween t;
  t.entity = e;
  t.property = property;
  t.easing = easing;
  t.flags = flags;
  t.start = start;
  t.end = end;
  t.duration = duration;
  t.delay = delay;
  return t;
}

// The lookup callback the animation tick is given. The untyped pointer must be the address of a
// std::map<uint32_t, SpriteSheet>, since the cast cannot check it. The result points into that
// map, so it holds only while the entry stays there; an unknown image gives null.
const SpriteSheet* findSheet(const void* sheets, uint32_t imageId) {
  const auto& m = *static_cast<const std::map<uint32_t, SpriteSheet>*>(sheets);
  auto it = m.find(imageId);
  return it == m.end() ? nullptr : &it->second;
}

}  // namespace

TEST(Tweens, LinearTweenReachesItsEndAndIsRemoved) {
  World w;
  Entity e = spawnAt(w, 0, 0);
  w.startTween(tweenOf(e, kPropertyX, 0, 100, 1));
  for (float x : {25.0f, 50.0f, 75.0f, 100.0f}) {
    // Checked before each tick, so the tween must last through the fourth step and be gone only
    // after it has written 100.
    ASSERT_EQ(w.tweens().size(), 1u);
    w.tickTweens(0.25f);
    EXPECT_FLOAT_EQ(w.transform(e.index).x, x);
  }
  EXPECT_TRUE(w.tweens().empty());
}

TEST(Tweens, EasedValuesAtKnownTimes) {
  World w;
  Entity e = spawnAt(w, 0, 0);
  struct Case {
    uint8_t easing;
    float expectedAtHalf;
  };
  // Halfway results by easing number: 1 gives 0.5 squared and 2 gives one minus that; 4 gives 0.5
  // cubed; 7 gives 0.5 to the fifth and 8 one minus that; 19 passes through the middle.
  const Case cases[] = {{1, 0.25f}, {2, 0.75f}, {4, 0.125f}, {7, 0.03125f}, {8, 0.96875f}, {19, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.easing));
    // Each case replaces the half-finished tween of the case before, as both drive y. One second
    // of two is the halfway point: easing 1 gives 10 + 10 * 0.25 = 12.5.
    w.startTween(tweenOf(e, kPropertyY, 10, 20, 2, 0, 0, c.easing));
    w.tickTweens(1);
    EXPECT_FLOAT_EQ(w.transform(e.index).y, 10 + 10 * c.expectedAtHalf);
  }
}

TEST(Tweens, SecondTweenOnAPropertyReplacesTheFirst) {
  World w;
  Entity e = spawnAt(w, 0, 0);
  w.startTween(tweenOf(e, kPropertyX, 0, 100, 1));
  w.startTween(tweenOf(e, kPropertyY, 0, 100, 1));
  // Same entity and property as the first tween, so that one goes; the tween on y is untouched,
  // which leaves two.
  w.startTween(tweenOf(e, kPropertyX, 0, -100, 1));
  ASSERT_EQ(w.tweens().size(), 2u);
  w.tickTweens(0.5f);
  EXPECT_FLOAT_EQ(w.transform(e.index).x, -50);
  EXPECT_FLOAT_EQ(w.transform(e.index).y, 50);
}

TEST(Tweens, DelayedTweenLetsTheFirstRunThenRetiresIt) {
  World w;
  Entity e = spawnAt(w, 0, 0);
  w.startTween(tweenOf(e, kPropertyX, 0, 100, 1));
  // The start of 0 is only a placeholder: with kTweenStartFromCurrent the real start is read from
  // x when the delay ends. Until then the waiting tween must not push out the running one.
  w.startTween(tweenOf(e, kPropertyX, 0, 0, 1, 0.5f, kTweenStartFromCurrent));
  ASSERT_EQ(w.tweens().size(), 2u);
  w.tickTweens(0.25f);
  EXPECT_FLOAT_EQ(w.transform(e.index).x, 25);
  EXPECT_EQ(w.tweens().size(), 2u);
  w.tickTweens(0.25f);
  EXPECT_FLOAT_EQ(w.transform(e.index).x, 50);
  // The delay ran out exactly: the second starts from where the first left x
  // and the first is retired at the end of the tick.
  ASSERT_EQ(w.tweens().size(), 1u);
  EXPECT_FLOAT_EQ(w.tweens()[0].start, 50);
  // Halfway from 50 down to 0. Had the first tween still been running, it would have pulled x
  // towards 100.
  w.tickTweens(0.5f);
  EXPECT_FLOAT_EQ(w.transform(e.index).x, 25);
}

TEST(Tweens, ChainedTweenTakesItsStartWhenItsDelayRunsOut) {
  World w;
  Entity e = spawnAt(w, 0, 0);
  w.startTween(tweenOf(e, kPropertyX, 0, 40, 1));
  // The end is relative too, so it is worked out from the start taken late: 40 + 10 = 50. The
  // delay ends in the same tick in which the first tween arrives at 40, and the second must see
  // that final value.
  w.startTween(tweenOf(e, kPropertyX, 0, 10, 1, 1.0f, kTweenStartFromCurrent | kTweenRelativeEnd));
  for (int i = 0; i < 4; ++i) w.tickTweens(0.25f);
  EXPECT_FLOAT_EQ(w.transform(e.index).x, 40);
  ASSERT_EQ(w.tweens().size(), 1u);
  EXPECT_FLOAT_EQ(w.tweens()[0].start, 40);
  EXPECT_FLOAT_EQ(w.tweens()[0].end, 50);
  w.tickTweens(0.5f);
  EXPECT_FLOAT_EQ(w.transform(e.index).x, 45);
}

TEST(Tweens, ColourTargetsTheTextWhenThereIsNoSpriteAndZoomNeedsACamera) {
  World w;
  Entity textOnly = spawnAt(w, 0, 0);
  w.setText(textOnly, TextComponent{}, "hi");
  Entity withSprite = spawnAt(w, 0, 0);
  // A nonzero image is what makes this entity count as having a sprite, so its colour tween goes
  // to the sprite although it has a text as well.
  w.sprite(withSprite.index).imageId = 4;
  w.setText(withSprite, TextComponent{}, "hi");
  Entity bare = spawnAt(w, 0, 0);
  w.startTween(tweenOf(textOnly, kPropertyGreen, 0, 1, 1));
  w.startTween(tweenOf(withSprite, kPropertyAlpha, 0, 1, 1));
  w.startTween(tweenOf(bare, kPropertyZoom, 0, 5, 1));
  w.tickTweens(1);
  EXPECT_FLOAT_EQ(w.texts().at(textOnly).color[1], 1);
  EXPECT_FLOAT_EQ(w.sprite(textOnly.index).color[1], 0);
  EXPECT_FLOAT_EQ(w.sprite(withSprite.index).color[3], 1);
  EXPECT_FLOAT_EQ(w.texts().at(withSprite).color[3], 0);
  EXPECT_EQ(w.propertyTarget(bare, kPropertyZoom), nullptr);
  EXPECT_EQ(w.propertyTarget(bare, 10), nullptr);
  // The zoom tween had nothing to write to, yet it still runs out its second and is removed like
  // the others.
  EXPECT_TRUE(w.tweens().empty());
}

TEST(Tweens, ZoomWithoutACameraStartsFromOne) {
  World w;
  Entity bare = spawnAt(w, 0, 0);
  // With no camera to read, the current zoom counts as 1, so the relative end becomes 1 + 2 = 3.
  w.startTween(tweenOf(bare, kPropertyZoom, 0, 2, 1, 0, kTweenStartFromCurrent | kTweenRelativeEnd));
  w.tickTweens(0.5f);
  ASSERT_EQ(w.tweens().size(), 1u);
  EXPECT_FLOAT_EQ(w.tweens()[0].start, 1);
  EXPECT_FLOAT_EQ(w.tweens()[0].end, 3);
}

TEST(Tweens, OscillationsAndTweensReplaceEachOther) {
  World w;
  Entity e = spawnAt(w, 0, 0);
  w.startTween(tweenOf(e, kPropertyRotation, 0, 90, 1));
  w.startTween(tweenOf(e, kPropertyX, 0, 90, 1));
  // Starting an oscillation removes the tween on the same property only; the one on x stays.
  w.startOscillation(Oscillation{e, kPropertyRotation, 1, 0, 0, 180, 0});
  ASSERT_EQ(w.tweens().size(), 1u);
  EXPECT_EQ(w.tweens()[0].property, kPropertyX);
  // The doubled speed shows which oscillation survived: after half a second 360 gives a rotation
  // of 180, where the replaced one would give 90.
  w.startOscillation(Oscillation{e, kPropertyRotation, 1, 0, 0, 360, 0});
  ASSERT_EQ(w.oscillations().size(), 1u);
  w.tickOscillations(0.5f);
  EXPECT_FLOAT_EQ(w.transform(e.index).rotation, 180);
  w.startTween(tweenOf(e, kPropertyRotation, 0, 10, 1));
  EXPECT_TRUE(w.oscillations().empty());
}

TEST(Tweens, OscillationFollowsASine) {
  World w;
  Entity e = spawnAt(w, 0, 0);
  // With 0 in the third field the value is centre 5 plus 2 times the sine of 3 times the elapsed
  // time, so half a second gives sin(1.5).
  w.startOscillation(Oscillation{e, kPropertyY, 0, 5, 2, 3, 0});
  w.tickOscillations(0.5f);
  EXPECT_FLOAT_EQ(w.transform(e.index).y, 5 + 2 * std::sin(1.5f));
  w.destroy(e);
  EXPECT_TRUE(w.oscillations().empty());
}

TEST(Tweens, CancellingByPropertyAndWhole) {
  World w;
  Entity e = spawnAt(w, 0, 0), other = spawnAt(w, 0, 0);
  w.startTween(tweenOf(e, kPropertyX, 0, 1, 1));
  w.startTween(tweenOf(e, kPropertyY, 0, 1, 1, 3));  // waiting
  w.startTween(tweenOf(other, kPropertyX, 0, 1, 1));
  w.startOscillation(Oscillation{e, kPropertyRotation, 1, 0, 0, 1, 0});
  w.startOscillation(Oscillation{e, kPropertyScaleX, 0, 1, 1, 1, 0});
  // Cancelling by property also removes a tween whose delay has not run out; x of both entities is
  // left.
  w.cancelTweens(e, kPropertyY);
  EXPECT_EQ(w.tweens().size(), 2u);
  w.cancelOscillations(e, kPropertyScaleX);
  EXPECT_EQ(w.oscillations().size(), 1u);
  // The calls for a whole entity must leave the tween of the other entity on the same property
  // alone.
  w.cancelAllTweens(e);
  w.cancelAllOscillations(e);
  ASSERT_EQ(w.tweens().size(), 1u);
  EXPECT_EQ(w.tweens()[0].entity, other);
  EXPECT_TRUE(w.oscillations().empty());
}

TEST(Tweens, TweensOfDestroyedEntitiesGo) {
  World w;
  Entity e = spawnAt(w, 0, 0);
  w.startTween(tweenOf(e, kPropertyX, 0, 1, 1));
  w.destroy(e);
  EXPECT_TRUE(w.tweens().empty());
  // Ticking after the removal must cope with an empty list.
  w.tickTweens(0.1f);
}

namespace {

// A world with one animated sprite and its sheets. Animation 0 has four frames at 8 a second;
// animation 1 has no frames.
struct Animated {
  World w;
  Entity e;
  std::map<uint32_t, SpriteSheet> sheets;
  // Holds the address of this object's own map, so a copied Animated would still look into the map
  // of the first. Sheets replaced later, as some tests do, are seen through it.
  SpriteSheetLookup lookup{&findSheet, &sheets};
  Animated() {
    e = spawnAt(w, 0, 0);
    w.sprite(e.index).imageId = 7;
    // A 64-pixel-wide image of 16-pixel tiles: four tiles a row.
    sheets[7] = SpriteSheet{16, 64, {{8, {0, 1, 2, 5}}, {5, {}}}};
  }
  void start(uint8_t animation, uint8_t loop) { w.startSpriteAnimation(SpriteAnimation{e, 7, animation, loop, 0, 0, 0}); }
  const float* source() { return w.sprite(e.index).source; }
};

}  // namespace

TEST(SpriteAnimations, LoopingAnimationCyclesItsFrames) {
  Animated a;
  a.start(0, 1);
  // One tick of 0.125 s is exactly one frame at 8 a second, so the first tick already shows frame
  // 1. These are positions in the frame list, not tile numbers: frame 3 shows tile 5.
  const uint16_t expected[] = {1, 2, 3, 0, 1, 2, 3, 0};
  for (uint16_t frame : expected) {
    a.w.tickSpriteAnimations(0.125f, a.lookup);
    EXPECT_EQ(a.w.findSpriteAnimation(a.e)->frame, frame);
  }
  EXPECT_EQ(a.w.findSpriteAnimation(a.e)->finished, 0);
}

TEST(SpriteAnimations, OneShotStopsOnItsLastFrame) {
  Animated a;
  a.start(0, 0);
  // Six ticks are more than the four frames need; the extra ones must neither wrap nor remove the
  // record.
  for (int i = 0; i < 6; ++i) a.w.tickSpriteAnimations(0.125f, a.lookup);
  SpriteAnimation* anim = a.w.findSpriteAnimation(a.e);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->frame, 3);
  EXPECT_EQ(anim->finished, 1);
  // Tile 5 of a four-a-row image: column 1 of row 1.
  EXPECT_EQ(a.source()[0], 16);
  EXPECT_EQ(a.source()[1], 16);
  EXPECT_EQ(a.source()[2], 16);
  EXPECT_EQ(a.source()[3], 16);
}

TEST(SpriteAnimations, NewAnimationReplacesTheRecord) {
  Animated a;
  a.start(0, 1);
  a.start(1, 0);
  ASSERT_EQ(a.w.spriteAnimations().size(), 1u);
  EXPECT_EQ(a.w.findSpriteAnimation(a.e)->animation, 1);
  // An animation without frames is left as it is.
  a.w.tickSpriteAnimations(0.5f, a.lookup);
  EXPECT_EQ(a.w.findSpriteAnimation(a.e)->elapsed, 0.0f);
}

TEST(SpriteAnimations, RecordsWithoutSheetOrAnimationAreDropped) {
  Animated a;
  // The sheet has only animations 0 and 1, so the tick drops this record. Image 99 below has no
  // sheet at all and ends the same way.
  a.start(5, 1);
  a.w.tickSpriteAnimations(0.1f, a.lookup);
  EXPECT_TRUE(a.w.spriteAnimations().empty());
  a.w.startSpriteAnimation(SpriteAnimation{a.e, 99, 0, 1, 0, 0, 0});
  a.w.tickSpriteAnimations(0.1f, a.lookup);
  EXPECT_TRUE(a.w.spriteAnimations().empty());
  a.start(0, 1);
  a.w.destroy(a.e);
  EXPECT_TRUE(a.w.spriteAnimations().empty());
}

TEST(SpriteAnimations, DegenerateSheetsGiveNoFrameAndNoCrash) {
  struct Case {
    const char* what;
    uint16_t tileSize, imageWidth;
    float frameRate;
  };
  const Case cases[] = {
      {"tile size 0", 0, 64, 10},
      {"tile wider than its image", 32, 16, 10},
      {"frame rate 0", 16, 64, 0},
      {"negative frame rate", 16, 64, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animated a;
    a.sheets[7] = SpriteSheet{c.tileSize, c.imageWidth, {{c.frameRate, {3, 2, 1}}}};
    // A marker no tile of these sheets would write: if it is still there, the source rectangle was
    // not touched.
    a.w.sprite(a.e.index).source[2] = 99;
    a.start(0, 1);
    for (int i = 0; i < 5; ++i) a.w.tickSpriteAnimations(0.1f, a.lookup);
    ASSERT_NE(a.w.findSpriteAnimation(a.e), nullptr);
    // In these two cases no whole tile fits in a row, so no column can be worked out. With a bad
    // frame rate only the survival of the record is checked.
    if (c.tileSize == 0 || c.tileSize > c.imageWidth) {
      EXPECT_EQ(a.source()[2], 99);
    }
  }
}

TEST(SpriteAnimations, AHugeStepShowsTheLastFrameInsteadOfWrapping) {
  Animated a;
  // Not looping, so a step far past the end must hold the last frame and mark the animation
  // finished.
  a.start(0, 0);
  // 65,537.5 frames: cut to 16 bits they would wrap round to frame 1.
  a.w.tickSpriteAnimations(8192.1875f, a.lookup);
  EXPECT_EQ(a.w.findSpriteAnimation(a.e)->frame, 3);
  EXPECT_EQ(a.w.findSpriteAnimation(a.e)->finished, 1);
}
