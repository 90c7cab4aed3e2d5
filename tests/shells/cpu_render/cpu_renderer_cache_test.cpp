/*
 * Checks what CpuRenderer keeps between draws and when it does work again. Each test records
 * commands into a Frame, gives its layers versions through build, draws it and then reads the
 * renderer's counters or pixels. The counters run on over the life of a renderer, so the expected
 * numbers are totals and depend on the order of the draws. Kept layers and pictures belong to the
 * owner number passed to drawList, and dropLayer releases them by that number. The last tests
 * cover where a custom draw falls among the layers and how a text run with a bad offset is left
 * out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"

namespace klshell {
namespace {

using klu::CommandBuffer;

// A frame of several layers, each with its own draw list.
struct Frame {
  // The number of lists is fixed by the constructor; the entries point into them, so a Frame must
  // outlive the draws made from it.
  std::vector<CommandBuffer> lists;
  std::vector<KLULayerEntry> entries;
  KLUFrame frame{};
  explicit Frame(size_t layers) : lists(layers) {
    for (CommandBuffer& l : lists) l.init(nullptr);
    frame.width = 40;
    frame.height = 40;
  }
  // Takes one version per list; flags may be left out and then count as 0. Commands must be
  // recorded before the call, since counts and pointers are taken here. The result is the Frame's
  // own member, so the next build changes what earlier callers hold.
  const KLUFrame* build(std::vector<int32_t> versions, std::vector<int32_t> flags = {}) {
    entries.clear();
    for (size_t i = 0; i < lists.size(); ++i) {
      // Layer ids start at 1: lists[0] becomes layer 1.
      entries.push_back(KLULayerEntry{int32_t(i + 1), versions[i], flags.empty() ? 0 : flags[i], lists[i].count(),
                                      {0, 0, 40, 40}, lists[i].commands(), lists[i].textPool(),
                                      lists[i].textLength(), 0, 0, 0.0});
    }
    // Set after the loop, because push_back may move the entries while they grow.
    frame.layers = entries.data();
    frame.layerCount = uint32_t(entries.size());
    return &frame;
  }
};

TEST(CpuRendererCache, RetainedLayersConvertOncePerVersionAndScale) {
  Frame f(2);
  f.lists[0].rect(0, 0, 10, 10, 0, 0xFF0000FF);
  f.lists[1].rect(10, 10, 20, 20, 0, 0x00FF00FF);
  CpuRenderer r;
  r.beginTarget(40, 40, 0xFFFFFFFF);
  r.drawList(f.build({1, 1}), 0, 0, 1, 16);
  EXPECT_EQ(r.counters().conversions, 2u);
  r.drawList(f.build({1, 1}), 0, 0, 1, 16);
  EXPECT_EQ(r.counters().conversions, 2u);  // nothing changed
  // The commands are the same as before; the raised version alone makes layer 2 convert again,
  // giving 2 + 1 = 3.
  r.drawList(f.build({1, 2}), 0, 0, 1, 16);
  EXPECT_EQ(r.counters().conversions, 3u);  // only the changed layer
  r.beginTarget(80, 80, 0xFFFFFFFF);
  r.drawList(f.build({1, 2}), 0, 0, 2, 16);
  EXPECT_EQ(r.counters().conversions, 5u);  // a new scale converts every layer
  // The layers at the new scale took the place of the old ones: still 2 kept, not 4.
  EXPECT_EQ(r.retainedLayers(), 2u);
}

TEST(CpuRendererCache, GoneLayersAreForgottenAndOwnersAreApart) {
  Frame both(2), one(1);
  both.lists[0].rect(0, 0, 10, 10, 0, 0xFF0000FF);
  one.lists[0].rect(0, 0, 10, 10, 0, 0xFF0000FF);
  CpuRenderer r;
  r.beginTarget(40, 40, 0);
  r.drawList(both.build({1, 1}), 0, 0, 1, 1);
  // The same layer ids under another owner are kept separately, so 2 + 2 = 4.
  r.drawList(both.build({1, 1}), 0, 0, 1, 2);
  EXPECT_EQ(r.retainedLayers(), 4u);
  r.drawList(one.build({1}), 0, 0, 1, 1);
  EXPECT_EQ(r.retainedLayers(), 3u);  // owner 1's layer 2 went away
  // The argument is an owner, not a layer id: both layers of owner 2 go, 3 - 2 = 1.
  r.dropLayer(2);
  EXPECT_EQ(r.retainedLayers(), 1u);
  Frame perFrame(1);
  perFrame.lists[0].rect(0, 0, 10, 10, 0, 0xFF0000FF);
  r.drawList(perFrame.build({1}, {kLayerPerFrame}), 0, 0, 1, 1);
  EXPECT_EQ(r.retainedLayers(), 0u);  // a per-frame layer is not kept
  // Not being kept does not stop the layer from being painted. Pixels are stored row by row, so
  // this is row 5, column 5.
  EXPECT_EQ(r.pixels()[5 * 40 + 5], 0xFF0000FFu);
}

struct Pictures {
  // The generation tells the renderer that the red pixels changed; the blue picture stays at 1
  // throughout.
  uint32_t generation = 1;
  std::vector<uint32_t> red = std::vector<uint32_t>(4, 0xFF0000FF), blue = std::vector<uint32_t>(4, 0x0000FFFF);
  // The images live here because lookup returns a pointer to them, which has to stay good after it
  // returns.
  CpuImage a{}, b{};
  static const CpuImage* lookup(void* user, uint32_t id) {
    auto* self = static_cast<Pictures*>(user);
    self->a = CpuImage{self->generation, self->red.data(), 2, 2};
    self->b = CpuImage{1, self->blue.data(), 2, 2};
    return id == 1 ? &self->a : id == 2 ? &self->b : nullptr;
  }
};

TEST(CpuRendererCache, PicturesMakeOneRunEachAndUploadOnlyWhenTheyChange) {
  Frame f(1);
  f.lists[0].image(0, 0, 10, 10, 1);
  f.lists[0].rect(10, 0, 20, 10, 0, 0x000000FF);  // stays in picture 1's run
  f.lists[0].image(20, 0, 30, 10, 1);
  f.lists[0].image(0, 20, 10, 30, 2);
  f.lists[0].image(20, 20, 30, 30, 9);  // unknown: a transparent box
  Pictures pictures;
  CpuRenderer r;
  r.beginTarget(40, 40, 0xFFFFFFFF);
  r.drawList(f.build({1}), 0, 0, 1, 0, Pictures::lookup, &pictures);
  EXPECT_EQ(r.counters().uploads, 2u);
  EXPECT_EQ(r.counters().runs, 3u);  // 1 (with the box), 2, then the unknown picture
  EXPECT_EQ(r.pixels()[5 * 40 + 5], 0xFF0000FFu);
  EXPECT_EQ(r.pixels()[25 * 40 + 5], 0x0000FFFFu);
  EXPECT_EQ(r.pixels()[25 * 40 + 25], 0xFFFFFFFFu);
  r.drawList(f.build({1}), 0, 0, 1, 0, Pictures::lookup, &pictures);
  EXPECT_EQ(r.counters().uploads, 2u);
  // The layer's version stays at 1: a new generation is enough to upload picture 1 again, while
  // picture 2 is left alone, so 2 + 1 = 3.
  pictures.generation = 2;
  pictures.red.assign(4, 0x00FF00FF);
  r.drawList(f.build({1}), 0, 0, 1, 0, Pictures::lookup, &pictures);
  EXPECT_EQ(r.counters().uploads, 3u);
  EXPECT_EQ(r.pixels()[5 * 40 + 5], 0x00FF00FFu);
  EXPECT_EQ(r.pictures(), 2u);
  // The draws above used owner 0, so dropping it leaves no one using either picture.
  r.dropLayer(0);
  EXPECT_EQ(r.pictures(), 0u);
}

struct CustomLog {
  std::vector<std::string> calls;
  PixelRect clip{};
  static void draw(void* user, const KLUFrame*, int, int, float, const PixelRect* clip) {
    auto* self = static_cast<CustomLog*>(user);
    self->calls.push_back("custom");
    // The rectangle is copied, so the log does not depend on the pointer after the call.
    self->clip = *clip;
  }
};

TEST(CpuRendererCache, TheCustomDrawComesBeforeItsLayerOrAfterTheLast) {
  for (int32_t index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    Frame f(2);
    // Layer 1 is red all over and layer 2 green up to x 20. Column 5 therefore lies under both and
    // column 25 only under layer 1, which tells the three positions apart.
    f.lists[0].rect(0, 0, 40, 40, 0, 0xFF0000FF);
    f.lists[1].rect(0, 0, 20, 40, 0, 0x00FF00FF);
    const KLUFrame* frame = f.build({1, 1});
    // These are set after build, yet frame sees them because it points at this same member.
    f.frame.showsGame = 1;
    f.frame.gameLayerIndex = index;
    CustomLog log;
    CpuRenderer r;
    // The target is smaller than the 40 by 40 frame, so an uncut clip would end at 40.
    r.beginTarget(30, 30, 0);
    // The custom draw paints the whole area blue by filling the target through the renderer.
    struct Paint {
      CustomLog* log;
      CpuRenderer* r;
    } paint{&log, &r};
    // A lambda used as a plain function pointer cannot capture, so the log and the renderer travel
    // in paint.
    r.drawList(frame, 0, 0, 1, 0, nullptr, nullptr,
               [](void* user, const KLUFrame* fr, int x, int y, float s, const PixelRect* clip) {
                 auto* p = static_cast<Paint*>(user);
                 CustomLog::draw(p->log, fr, x, y, s, clip);
                 p->r->fill(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top, 0x0000FFFF);
               },
               &paint);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.clip.right, 30);  // cut at the target
    std::vector<uint32_t> px = r.pixels();
    uint32_t left = px[5 * 30 + 5], right = px[5 * 30 + 25];
    // Index 0 paints first and both layers cover the blue; index 1 comes between them, so only
    // green covers it; index 2 comes after both and hides them.
    if (index == 0) {
      EXPECT_EQ(left, 0x00FF00FFu);
      EXPECT_EQ(right, 0xFF0000FFu);
    } else if (index == 1) {
      EXPECT_EQ(left, 0x00FF00FFu);
      EXPECT_EQ(right, 0x0000FFFFu);
    } else {
      EXPECT_EQ(left, 0x0000FFFFu);
      EXPECT_EQ(right, 0x0000FFFFu);
    }
  }
}

TEST(CpuRendererCache, TextPastThePoolDrawsNothingAndRunsStartAtTheirAlignment) {
  Frame f(1);
  f.lists[0].text(20, 20, 0, 13, klu::kDrawAlignRight, "ab", 0x000000FF);  // 6..20
  klu::DrawCommand* bad = f.lists[0].text(0, 35, 0, 13, 0, "abc", 0x000000FF);
  // The offset now points far beyond the few characters recorded, so the run must be dropped
  // rather than read.
  bad->textOffset = 100;
  CpuRenderer r;
  r.beginTarget(40, 40, 0xFFFFFFFF);
  r.drawList(f.build({1}), 0, 0, 1);
  std::vector<uint32_t> px = r.pixels();
  EXPECT_EQ(px[15 * 40 + 6], 0x000000FFu);
  EXPECT_EQ(px[15 * 40 + 5], 0xFFFFFFFFu);
  EXPECT_EQ(px[15 * 40 + 20], 0xFFFFFFFFu);
  // This pixel would be black if the broken run, with its baseline at 35, had been drawn.
  EXPECT_EQ(px[30 * 40 + 1], 0xFFFFFFFFu);
  EXPECT_EQ(r.counters().instances, 1u);
}

}  // namespace
}  // namespace klshell
