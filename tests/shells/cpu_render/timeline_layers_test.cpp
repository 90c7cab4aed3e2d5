// Layers that follow the timeline and the vertical scroll: where their
// commands land, that scrolling converts nothing again, and what a scrolled
// layer damages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/cpu_render/frame_damage.h"
#include "tests/shells/test_support/one_layer_frame.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/shells/cpu_render/view_frame_pixels.h"
#include "ui/kit/kit_board_view.h"

namespace klshell {
namespace {

using test::OneLayer;
using test::pixelAt;

constexpr uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFF0000FFu;

TEST(TimelineLayers, CommandsLandWhereTheirTicksAndTheFramesTimelineSay) {
  struct Case {
    const char* name;
    int32_t flags;
    double scrollTick, pointsPerTick;
    float timelineX;
    double originTick;
    float scrollY, panX;
    float t0, t1, x0, x1;
    int left, right, top;  // the rectangle's pixels at scale 1: [left, right), from top
  };
  // With flag 1 the left edge is timelineX + (originTick + t0 - scrollTick) x pointsPerTick + x0 +
  // panX: scrolled three ticks, 10 + (5 - 3) x 4 = 18. Flag 2 takes scrollY from the top, 10 - 4 =
  // 6. The far case needs the large ticks subtracted as doubles, because near 1e9 a float can only
  // step by 64.
  const Case cases[] = {
      {"not bound: ticks are ignored", 0, 3, 4, 10, 0, 4, 0, 5, 10, 2, 12, 2, 12, 10},
      {"at tick 0", 1, 0, 4, 10, 0, 0, 0, 5, 10, 0, 0, 30, 50, 10},
      {"scrolled three ticks", 1, 3, 4, 10, 0, 0, 0, 5, 10, 0, 0, 18, 38, 10},
      {"counted from the layer's origin tick", 1, 3, 4, 10, 2, 0, 0, 5, 10, 0, 0, 26, 46, 10},
      {"offsets and pan add to the ticks", 1, 0, 2, 0, 0, 0, 5, 5, 10, -2, 3, 13, 28, 10},
      {"far ticks keep their precision", 1, 1e9 + 3, 4, 10, 1e9, 0, 0, 5, 10, 0, 0, 18, 38, 10},
      {"vertical scroll only", 2, 3, 4, 10, 0, 4, 0, 5, 10, 2, 12, 2, 12, 6},
      {"both", 3, 3, 4, 10, 0, 4, 0, 5, 10, 0, 0, 18, 38, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneLayer l(60, 30);
    klu::DrawCommand* d = l.list.rect(c.x0, 10, c.x1, 20, 0, kRed);
    d->t0 = c.t0;
    d->t1 = c.t1;
    const KLUFrame* f = l.done();
    // These are set after done() and still reach the draw, so f refers to the frame and entry held
    // in l, not to copies.
    l.entry.flags = c.flags;
    l.entry.originTick = c.originTick;
    l.entry.offsetX = c.panX;
    l.frame.scrollTick = c.scrollTick;
    l.frame.pointsPerTick = c.pointsPerTick;
    l.frame.timelineX = c.timelineX;
    l.frame.scrollY = c.scrollY;
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(60, 30, kWhite));
    r.drawList(f, 0, 0, 1);
    // Halfway down the 10-high rectangle. Each edge is tested on both sides, so an error of one
    // pixel either way fails.
    const int mid = c.top + 5;
    EXPECT_EQ(pixelAt(r, c.left, mid), kRed);
    EXPECT_EQ(pixelAt(r, c.left - 1, mid), kWhite);
    EXPECT_EQ(pixelAt(r, c.right - 1, mid), kRed);
    EXPECT_EQ(pixelAt(r, c.right, mid), kWhite);
    EXPECT_EQ(pixelAt(r, c.left + 1, c.top), kRed);
    EXPECT_EQ(pixelAt(r, c.left + 1, c.top - 1), kWhite);
  }
}

TEST(TimelineLayers, TextAndItsCutFollowTheirAnchorTick) {
  OneLayer l(100, 40);
  // The fixed measure: 7 points a byte; the run starts at tick 2 and is cut at tick 5 plus 4 points.
  klu::DrawCommand* d = l.list.textAt(2, 0, 20, 0, 13, klu::kDrawCutAtClip, "abcdefghijkl", 12, 0x000000FFu);
  d->t1 = 5;
  d->x1 = 4;
  const KLUFrame* f = l.done();
  l.entry.flags = 1;
  l.frame.pointsPerTick = 10;
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(100, 40, kWhite));
  r.drawList(f, 0, 0, 1);
  EXPECT_EQ(pixelAt(r, 19, 15), kWhite);
  EXPECT_EQ(pixelAt(r, 20, 15), 0x000000FFu);
  EXPECT_EQ(pixelAt(r, 54, 15), kWhite) << "cut at 5 x 10 + 4";
  EXPECT_NE(pixelAt(r, 50, 15), kWhite) << "fading out before the cut";
}

TEST(TimelineLayers, ScrollingARetainedLayerConvertsNothingAgain) {
  OneLayer l(60, 30);
  klu::DrawCommand* d = l.list.rect(0, 10, 0, 20, 0, kRed);
  d->t0 = 5;
  d->t1 = 10;
  const KLUFrame* f = l.done();
  l.entry.flags = 3;
  l.frame.pointsPerTick = 4;
  l.frame.timelineX = 10;
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(60, 30, kWhite));
  r.drawList(f, 0, 0, 1);
  EXPECT_EQ(r.counters().conversions, 1u);
  for (double tick : {1.0, 2.5, 3.0}) {
    // Only fields of the frame change; the layer's entry and commands stay as they were, so the
    // renderer can go on using what it converted the first time.
    l.frame.scrollTick = tick;
    l.frame.scrollY = 2;
    ASSERT_TRUE(r.beginTarget(60, 30, kWhite));
    r.drawList(f, 0, 0, 1);
  }
  EXPECT_EQ(r.counters().conversions, 1u);
  // At tick 3 the left edge is 10 + (5 - 3) x 4 = 18, and the rectangle has moved up to rows 8 to
  // 17.
  EXPECT_EQ(pixelAt(r, 18, 12), kRed);
  EXPECT_EQ(pixelAt(r, 17, 12), kWhite);
}

// A track of clips under a ruler of tick marks, and a header that stays.
struct Track {
  klu::CommandBuffer header, clips;
  KLULayerEntry entries[2]{};
  KLUFrame frame{};
  Track() {
    header.init(nullptr);
    clips.init(nullptr);
    header.rect(0, 0, 40, 60, 0, 0x30343AFFu);
    header.rect(8, 24, 32, 36, 4, 0xE0A030FFu);
    for (int tick = 0; tick <= 40; ++tick) {
      klu::DrawCommand* mark = clips.line(0, 0, 0, tick % 4 == 0 ? 10 : 5, 1, 0x606870FFu);
      // Both ends share one tick, so the mark is an upright line. Each fourth tick has a mark 10
      // high, the others 5.
      mark->t0 = mark->t1 = float(tick);
    }
    struct Span {
      float from, to;
      uint32_t colour;
    };
    for (const Span& s : {Span{1, 5, 0x4C8BF5FFu}, Span{6, 13, 0x34A853FFu}, Span{15, 18, 0xEA4335FFu},
                          Span{20, 31, 0x9C27B0FFu}}) {
      // The 1 and -1 are points added to the ticks set below, leaving a small gap at each end: the
      // clip from tick 1 to 5 covers 40 + 12 + 1 = 53 to 40 + 60 - 1 = 99.
      klu::DrawCommand* clip = clips.rect(1, 18, -1, 42, 4, s.colour);
      clip->t0 = s.from;
      clip->t1 = s.to;
    }
    frame.width = 200;
    frame.height = 60;
    frame.background = 0x1B1E22FFu;
    frame.pointsPerTick = 12;
    frame.timelineX = 40;
    // The third value is the flags: 0 keeps the header in place, 1 on the next entry ties the
    // clips to the timeline. The clips' rectangle starts at 40, so scrolled clips do not run over
    // the header.
    entries[0] = {1, 1, 0, header.count(), {0, 0, 40, 60}, header.commands(), nullptr, 0, 0, 0, 0.0};
    entries[1] = {2, 1, 1, clips.count(), {40, 0, 200, 60}, clips.commands(), nullptr, 0, 0, 0, 0.0};
    // The frame points into this same object, and the entries point to its command buffers, so a
    // Track has to be used where it was made and not copied.
    frame.layers = entries;
    frame.layerCount = 2;
  }
};

void paint(CpuRenderer& r, const KLUFrame& f) {
  // A scale of 2 turns the 200 x 60 frame into the 400 x 120 targets below. The background is made
  // opaque, so what was there before does not show through.
  r.fill(0, 0, r.width(), r.height(), f.background | 0xFFu);
  r.drawList(&f, 0, 0, 2);
}

TEST(TimelineLayers, ATrackAtTwoScrollPositionsMatchesItsGoldens) {
  Track t;
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(400, 120, 0));
  paint(r, t.frame);
  test::expectPictureGolden("timeline_track_tick0.png", r.pixels(), 400, 120);
  // 4.5 ticks are 54 points, so the clips move 108 pixels to the left.
  t.frame.scrollTick = 4.5;
  ASSERT_TRUE(r.beginTarget(400, 120, 0));
  paint(r, t.frame);
  test::expectPictureGolden("timeline_track_tick4.5.png", r.pixels(), 400, 120);
  EXPECT_EQ(r.counters().conversions, 2u) << "each layer converted once";
}

TEST(TimelineLayers, AScrolledTimelineLayerDamagesWhereItWasAndIsAndNothingElse) {
  Track t;
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(400, 120, 0));
  FrameDamage damage;
  damage.note(&t.frame, 0, 0, 2, 1, 400, 120);
  paint(r, t.frame);
  // The first note makes this frame the one to compare with. Its damage is cleared, so the second
  // note of the same frame must find nothing.
  damage.clear();
  damage.note(&t.frame, 0, 0, 2, 1, 400, 120);
  EXPECT_TRUE(damage.empty()) << "nothing moved";
  t.frame.scrollTick = 4.5;
  damage.note(&t.frame, 0, 0, 2, 1, 400, 120);
  ASSERT_FALSE(damage.empty());
  // The header is 40 points wide, which is 80 pixels at scale 2.
  EXPECT_GE(damage.bounds().left, 80) << "the header is not damaged";
  // Only the damaged part is drawn over the old picture. Being equal to a full paint by a new
  // renderer shows that the damage covered all that had changed.
  redrawDamaged(r, damage, [&] { paint(r, t.frame); });
  CpuRenderer whole;
  ASSERT_TRUE(whole.beginTarget(400, 120, 0));
  paint(whole, t.frame);
  EXPECT_EQ(r.pixels(), whole.pixels());
}

TEST(TimelineLayers, AScrolledRealViewDrawsFromItsRetainedLayersLikeAFreshRenderer) {
  klu::KitBoardView kit;
  kit.attach(0, nullptr);
  kit.setSystemDark(false);
  kit.setSize(800, 900);
  CpuRenderer r;
  const KLUFrame* f = kit.frame(0);
  ASSERT_TRUE(r.beginTarget(800, 900, f->background));
  r.drawList(f, 0, 0, 1);
  // The count is taken before scrolling, so the difference below belongs to the second draw alone.
  const uint64_t converted = r.counters().conversions;
  kit.scrollTo(400);
  // The frame is asked for again because the scroll position has changed; its pixels are then held
  // against the golden, so layers reused wrongly would show up there.
  f = kit.frame(1);
  ASSERT_TRUE(r.beginTarget(800, 900, f->background));
  r.drawList(f, 0, 0, 1);
  EXPECT_LE(r.counters().conversions - converted, 2u) << "the scrolled sections were not converted again";
  test::expectPictureGolden("kit_board_light_scrolled.png", r.pixels(), 800, 900);
}

}  // namespace
}  // namespace klshell
