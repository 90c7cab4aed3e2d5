// The game preview renderer: each pass against a numpy computation of its
// formulas, within 1 per channel, and the scene cache, clipping and
// read-back rules.
#include "shells/cpu_render/game_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "engine/core/engine_draw_command.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Feeds small synthetic scenes to GameRenderer and checks its output against an outside numpy
// script, against a fresh renderer or against itself drawn another way. Image makes repeatable
// pixel data from a seed, and Scene turns three such images into the batches, quads and matrices
// of a KLUGamePicture. Tests adjust a Scene, call done() last so the picture points at the final
// vectors, and pass Scene::lookup with the Scene as its user pointer. Image records and pictures
// point into their owners, so neither is copied. A change to the picture needs a new serial when
// the same renderer is used again.
struct Image {
  KLUImage record{};
  std::vector<uint8_t> pixels;
  Image(int id, int w, int h, uint32_t seed, bool opaque) : pixels(size_t(w) * size_t(h) * 4) {
    for (size_t i = 0; i < pixels.size(); ++i) {
      // A fixed integer sequence that wraps at 32 bits, so a seed gives the same pixels on any
      // machine and a failure can be repeated.
      seed = seed * 1103515245u + 12345u;
      pixels[i] = static_cast<uint8_t>(seed >> 16);
      // The fourth byte of each pixel is its alpha, and an opaque image has it forced to 255
      // whatever the sequence gave.
      if (opaque && i % 4 == 3) pixels[i] = 255;
    }
    record = {id, 1, w, h, pixels.data()};
  }
};

struct Scene {
  int width = 32, height = 18;
  Image base{1, 32, 18, 7, true}, small{2, 4, 4, 99, false}, white{3, 1, 1, 1, true};
  std::vector<EngineDrawCommand> quads;
  std::vector<EngineDrawBatch> batches;
  KLUGamePicture picture{};

  Scene() {
    // Four bytes replace four bytes, so the vector needs no larger storage and the record made by
    // the constructor goes on pointing at its data.
    white.pixels = {255, 255, 255, 255};
    add(1, 0, 0, 32, 18, {1, 1, 1, 1});
    add(2, 5, 3, 21, 13, {1, 0.5f, 0.25f, 0.6f});
    add(3, 24, 2, 30, 8, {0.5f, 0.25f, 0.75f, 1});
    picture.sessionId = 1;
    picture.serial = 1;
    picture.sceneWidth = width;
    picture.sceneHeight = height;
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so the view is the identity and
    // the quads are placed by the projection alone.
    for (int i = 0; i < 16; ++i) picture.view[i] = i % 5 == 0 ? 1.0f : 0.0f;
    float* p = picture.projection;
    for (int i = 0; i < 16; ++i) p[i] = 0;
    // Maps scene pixels to clip space with y turned over: x * 2 / 32 - 1 and 1 - y * 2 / 18. Pixel
    // (0, 0) goes to (-1, 1), the centre (16, 9) to (0, 0) and (32, 18) to (1, -1).
    p[0] = 2.0f / width;
    p[5] = -2.0f / height;
    p[10] = 1;
    p[12] = -1;
    p[13] = 1;
    p[15] = 1;
  }
  // Appends one quad and a batch of its own. The corners run top left, top right, bottom right,
  // bottom left, and the whole image is stretched over the rectangle.
  void add(uint32_t image, float x0, float y0, float x1, float y1, std::array<float, 4> c) {
    EngineDrawCommand q;
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (int k = 0; k < 4; ++k) q.vertices[k] = {corners[k][0], corners[k][1], corners[k][2], corners[k][3],
                                                  c[0], c[1], c[2], c[3]};
    // The batch is pushed first because quads.size() is then still the index of the quad about to
    // be added.
    batches.push_back({image, static_cast<uint32_t>(quads.size()), 1});
    quads.push_back(q);
  }
  // Takes the vectors' addresses as late as possible, since a push_back may move their storage.
  // Call it again after changing quads or batches.
  const KLUGamePicture* done() {
    picture.batches = batches.data();
    picture.batchCount = static_cast<uint32_t>(batches.size());
    picture.commands = quads.data();
    picture.commandCount = static_cast<uint32_t>(quads.size());
    return &picture;
  }
  // Answers null for an id outside 1 to 3, which the test with image 77 relies on.
  static const KLUImage* lookup(void* user, int id) {
    auto* s = static_cast<Scene*>(user);
    for (Image* i : {&s->base, &s->small, &s->white}) {
      if (i->record.id == id) return &i->record;
    }
    return nullptr;
  }
};

using klu::testing::readFile;

// Different sizes answer 256, more than two bytes can differ, so they fail any tolerance. With 3
// channels the alpha byte of each pixel is passed over.
int worstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t channels) {
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i % 4 < channels) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  }
  return worst;
}

TEST(GameRenderer, EveryEffectMatchesTheNumpyReferenceWithinOnePerChannel) {
  struct Case {
    const char* what;
    float bloom, scanlines, curvature, vignette, aberration;
    float flash[4];
  };
  // The effects are tried one at a time and then together, so a failure names the formula at
  // fault, while the last row checks how they combine.
  const Case cases[] = {
      {"no effect", 0, 0, 0, 0, 0, {0, 0, 0, 0}},       {"bloom", 0.8f, 0, 0, 0, 0, {0, 0, 0, 0}},
      {"scanlines", 0, 0.7f, 0, 0, 0, {0, 0, 0, 0}},    {"curvature", 0, 0, 1.0f, 0, 0, {0, 0, 0, 0}},
      {"vignette", 0, 0, 0, 0.9f, 0, {0, 0, 0, 0}},     {"aberration", 0, 0, 0, 0, 1.0f, {0, 0, 0, 0}},
      {"flash", 0, 0, 0, 0, 0, {1, 0.9f, 0.2f, 0.4f}},  {"every effect", 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, {0.2f, 0.4f, 1, 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.picture.bloom = c.bloom;
    s.picture.scanlines = c.scanlines;
    s.picture.curvature = c.curvature;
    s.picture.vignette = c.vignette;
    s.picture.aberration = c.aberration;
    std::copy_n(c.flash, 4, s.picture.flash);
    GameRenderer r;
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    // Scale 3 turns the 32 by 18 scene into 96 by 54. The call also leaves the plain scene in
    // r.scene(), which is compared separately below.
    ASSERT_TRUE(r.readPixels(s.done(), Scene::lookup, &s, 3, &out, &w, &h));
    ASSERT_EQ(w, 96);
    ASSERT_EQ(h, 54);

    klu::testing::TempDir dir;
    dir.write("base.rgba", s.base.pixels.data(), s.base.pixels.size());
    dir.write("small.rgba", s.small.pixels.data(), s.small.pixels.size());
    dir.write("white.rgba", s.white.pixels.data(), s.white.pixels.size());
    char spec[2048];
    // The quads repeat by hand what Scene's constructor adds, so the two must be changed together.
    // Nine significant digits are enough to carry a float through text unchanged, which gives the
    // script the same strengths.
    std::snprintf(spec, sizeof spec,
                  R"({"width": 32, "height": 18, "out_width": 96, "out_height": 54,
  "quads": [{"texture": "base.rgba", "texture_size": [32, 18], "rect": [0, 0, 32, 18], "colour": [1, 1, 1, 1]},
            {"texture": "small.rgba", "texture_size": [4, 4], "rect": [5, 3, 21, 13], "colour": [1, 0.5, 0.25, 0.6]},
            {"texture": "white.rgba", "texture_size": [1, 1], "rect": [24, 2, 30, 8], "colour": [0.5, 0.25, 0.75, 1]}],
  "effects": {"bloom": %.9g, "scanlines": %.9g, "curvature": %.9g, "vignette": %.9g, "aberration": %.9g},
  "flash": [%.9g, %.9g, %.9g, %.9g]})",
                  c.bloom, c.scanlines, c.curvature, c.vignette, c.aberration, c.flash[0], c.flash[1], c.flash[2],
                  c.flash[3]);
    dir.write("scene.json", spec);
    std::string script = std::string(KELTO_TEST_DATA_DIR) + "/cpu_render/game_preview_reference.py";
    // The script gets just the directory. It reads the scene and textures there and leaves
    // scene.rgba and out.rgba beside them.
    std::optional<std::string> ran =
        klu::testing::runCommand(klu::testing::python3() + " '" + script + "' '" + dir.path() + "'");
    ASSERT_TRUE(ran.has_value()) << "the numpy reference did not run";
    // The scene is compared in all four channels and the composite in colour alone. Checking both
    // tells a wrong quad from a wrong effect.
    EXPECT_LE(worstDifference(r.scene().rgba, readFile(dir.path() + "/scene.rgba"), 4), 1) << "scene pass";
    EXPECT_LE(worstDifference(out, readFile(dir.path() + "/out.rgba"), 3), 1) << "composite";
  }
}

TEST(GameRenderer, TheSceneIsDrawnOncePerSerialAndCompositedEveryTime) {
  Scene s;
  GameRenderer r;
  std::vector<float> target(40 * 30 * 4, 0.0f);
  PixelTarget dest{target.data(), 40, 30};
  r.composite(s.done(), Scene::lookup, &s, dest, 0, 0, 40, 30, {0, 0, 40, 30});
  r.composite(s.done(), Scene::lookup, &s, dest, 0, 0, 40, 30, {0, 0, 40, 30});
  // Both composites carried serial 1, so the second reused the scene and just the composite count
  // rose. A new serial is what makes the renderer draw the scene again.
  EXPECT_EQ(r.counters().scenes, 1u);
  EXPECT_EQ(r.counters().composites, 2u);
  s.picture.serial = 2;
  r.composite(s.done(), Scene::lookup, &s, dest, 0, 0, 40, 30, {0, 0, 40, 30});
  EXPECT_EQ(r.counters().scenes, 2u);
}

TEST(GameRenderer, ALargeCompositeDrawnInBandsEqualsItsPiecesDrawnOneByOne) {
  Scene s;
  s.picture.bloom = s.picture.scanlines = s.picture.curvature = s.picture.vignette = s.picture.aberration = 0.6f;
  s.picture.flash[0] = s.picture.flash[3] = 0.25f;
  const int w = 400, h = 300;
  // 400 by 300 is 120000 pixels. If the threshold were raised above that, the bands would go
  // untested, so the test stops here instead of passing for nothing.
  ASSERT_GE(size_t(w) * h, kPixelsForThreads) << "drawn in bands";
  // Both targets start from the same grey, so pixels a composite leaves alone or blends with
  // compare equal too.
  std::vector<float> whole(size_t(w) * h * 4, 0.5f), pieces = whole;
  GameRenderer r;
  r.composite(s.done(), Scene::lookup, &s, {whole.data(), w, h}, 0, 0, w, h, {0, 0, w, h});
  // Pieces of 100 rows by 200 columns hold too few pixels for bands of their own.
  for (int top = 0; top < h; top += 100) {
    for (int left = 0; left < w; left += 200) {
      // The destination rectangle stays the full 400 by 300 and just the clip moves, so the six
      // pieces must sample the same places as the whole. The floats are compared exactly.
      r.composite(s.done(), Scene::lookup, &s, {pieces.data(), w, h}, 0, 0, w, h, {left, top, left + 200, top + 100});
    }
  }
  EXPECT_EQ(whole, pieces);
  // Two untouched targets would also be equal, so this makes sure that the centre pixel changed.
  EXPECT_NE(whole[(size_t(150) * w + 200) * 4], 0.5f) << "the composite drew";
}

// The process's threads by their ids, from the system's own list.
std::set<std::string> processThreads() {
  std::set<std::string> ids;
  // Linux lists a process's threads in this directory, one entry per thread, named by its id.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(entry.path().filename());
  return ids;
}

TEST(GameRenderer, CompositesInBandsKeepTheSameWorkerThreadsForTheRenderersLife) {
  Scene s;
  const int w = 400, h = 300;
  std::vector<float> target(size_t(w) * h * 4, 0.0f);
  // Taken before the renderer exists, so threads the process already had are not counted as
  // workers.
  const std::set<std::string> before = processThreads();
  std::set<std::string> first;
  {
    // The renderer lives in an inner block so that its destructor has run before the last
    // comparison.
    GameRenderer r;
    for (int i = 0; i < 12; ++i) {
      s.picture.serial = uint32_t(i + 1);  // each a new scene as well
      r.composite(s.done(), Scene::lookup, &s, {target.data(), w, h}, 0, 0, w, h, {0, 0, w, h});
      const std::set<std::string> now = processThreads();
      if (i == 0) first = now;
      // Between composites the workers wait: the same threads, none started or ended since the first.
      ASSERT_EQ(now, first) << "composite " << i;
    }
    // The calling thread takes a share of the work, hence one worker fewer than the bands in use.
    // With four hardware threads and at least four bands, that is 3 workers.
    EXPECT_EQ(r.workerThreads(), std::min<size_t>(kCompositeBands, std::thread::hardware_concurrency()) - 1);
    EXPECT_EQ(first.size(), before.size() + r.workerThreads());
  }
  // The renderer gone, so are its workers.
  EXPECT_EQ(processThreads(), before);
}

TEST(GameRenderer, AWideSceneFilledInBandsOfRowsHoldsTheSameQuads) {
  Scene small, wide;
  wide.picture.sceneWidth = 1024;  // enough pixels for bands; the quads lie in its first 32 columns
  wide.picture.projection[0] = 2.0f / 1024;  // a power of two keeps the corners exact
  // Scenes go to bands at a quarter of the composite's threshold. 1024 by 18 is 18432 pixels,
  // against 576 in the small scene.
  ASSERT_GE(size_t(1024) * 18, kPixelsForThreads / 4);
  GameRenderer one, banded;
  one.renderScene(small.done(), Scene::lookup, &small);
  banded.renderScene(wide.done(), Scene::lookup, &wide);
  ASSERT_EQ(banded.scene().width, 1024);
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 32; ++x) {
      for (int k = 0; k < 4; ++k) {
        // The two scenes have different row lengths, so the same pixel is found with a stride of
        // 1024 in one and 32 in the other.
        ASSERT_EQ(banded.scene().rgba[(size_t(y) * 1024 + x) * 4 + k], one.scene().rgba[(size_t(y) * 32 + x) * 4 + k])
            << x << ", " << y;
      }
    }
  }
}

TEST(GameRenderer, KeptSamplePlacesFollowChangedEffectsAndSizes) {
  const int w = 400, h = 300;
  // Builds a new Scene for each call, so whatever carries over between calls is held by the
  // renderer. The width changes the destination rectangle alone; target and clip keep their size,
  // and at 320 the columns from there on stay 0.
  auto draw = [&](GameRenderer& r, float curvature, float aberration, uint32_t serial, int width) {
    Scene s;
    s.picture.curvature = curvature;
    s.picture.aberration = aberration;
    s.picture.vignette = 0.5f;
    s.picture.serial = serial;
    std::vector<float> out(size_t(w) * h * 4, 0.0f);
    r.composite(s.done(), Scene::lookup, &s, {out.data(), w, h}, 0, 0, width, h, {0, 0, w, h});
    return out;
  };
  GameRenderer kept;
  // Fills the kept renderer's sample places with a first set of values, so the loop starts from
  // places that no longer fit.
  draw(kept, 0.2f, 0, 1, w);
  uint32_t serial = 1;  // the strengths come with each new picture
  // The steps change the curvature, then the aberration, then the width, and at last switch both
  // effects off. A kept place that missed one of these would differ from the fresh renderer's
  // picture.
  for (auto [curvature, aberration, width] : {std::tuple{0.9f, 0.0f, w}, {0.9f, 1.0f, w}, {0.9f, 1.0f, 320}, {0.0f, 0.0f, 320}}) {
    SCOPED_TRACE(testing::Message() << curvature << " " << aberration << " " << width);
    GameRenderer fresh;
    ++serial;
    EXPECT_EQ(draw(kept, curvature, aberration, serial, width), draw(fresh, curvature, aberration, serial, width));
  }
}

TEST(GameRenderer, ClipsTheRectangleButStretchesTheWholeScene) {
  Scene s;
  GameRenderer r;
  std::vector<float> target(100 * 50 * 4, 0.25f);
  // The 64 by 36 rectangle starts at (60, -10), so it covers columns 60 to 123 and rows up to 25.
  // The clip and target leave columns 60 to 79 and rows 0 to 25 visible.
  r.composite(s.done(), Scene::lookup, &s, {target.data(), 100, 50}, 60, -10, 64, 36, {0, 0, 80, 50});
  auto px = [&](int x, int y) { return &target[(size_t(y) * 100 + x) * 4]; };
  EXPECT_EQ(px(59, 5)[0], 0.25f) << "left of the rectangle";
  EXPECT_EQ(px(80, 5)[0], 0.25f) << "right of the clip";
  EXPECT_EQ(px(70, 26)[0], 0.25f) << "below the rectangle";
  // Scene pixel (5, 2) of the base image lands at (60 + 5 * 2, -10 + 2 * 2 + ...): stretched by 2.
  const uint8_t* scenePixel = &r.scene().rgba[(size_t(7) * 32 + 5) * 4];
  // Scene pixel (5, 7) lands at (60 + 10, -10 + 14) = (70, 4). Had the scene been shrunk to the
  // visible part, another pixel would be there. The target holds floats from 0 to 1, hence the
  // factor 255.
  EXPECT_NEAR(px(60 + 5 * 2, -10 + 7 * 2)[0] * 255, scenePixel[0], 0.5);
}

TEST(GameRenderer, BadBatchesUnknownImagesAndBadSizesAreSafe) {
  Scene s;
  // The batch starts at quad 2 and asks for five, but there are three quads. readPixels must still
  // succeed.
  s.batches.push_back({1, 2, 5});  // runs past the quads
  s.batches[2].imageId = 77;       // unknown: drawn with black
  GameRenderer r;
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  ASSERT_TRUE(r.readPixels(s.done(), Scene::lookup, &s, 0, &out, &w, &h));
  EXPECT_EQ(w, 32) << "scale 0 counts as 1";
  // Pixel (26, 4) lies inside the third quad, which covers (24, 2) to (30, 8). Without its image
  // it comes out black yet opaque.
  const uint8_t* blackQuad = &out[(size_t(4) * 32 + 26) * 4];
  EXPECT_EQ(blackQuad[0], 0);
  EXPECT_EQ(blackQuad[3], 255);
  ASSERT_TRUE(r.readPixels(s.done(), Scene::lookup, &s, 12, &out, &w, &h));
  EXPECT_EQ(w, 32 * 8) << "scales above 8 are cut to 8";
  // Zero, negative and too large widths are refused with false before any picture is made.
  for (int size : {0, -4, kLargestGamePicture + 1}) {
    Scene bad;
    bad.picture.sceneWidth = size;
    EXPECT_FALSE(r.readPixels(bad.done(), Scene::lookup, &bad, 1, &out, &w, &h));
  }
}

}  // namespace
}  // namespace klshell
