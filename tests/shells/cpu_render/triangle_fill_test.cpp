// Triangles filled four pixels at a time give the very bytes of the same
// triangles filled one pixel at a time, each pixel tested alone: sprites,
// tinted and shaded quads, slivers, triangles beyond the scene, texture
// places beyond the image or beyond the whole numbers, and colours beyond
// the floats, over a scene of every colour.
#include "shells/cpu_render/triangle_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace klshell {
namespace {

struct Picture {
  int width, height;
  std::vector<uint8_t> pixels;
};

// An image whose texels are opaque, see-through or partly see-through, as a sprite's are.
Picture texture(std::mt19937& random, int width, int height) {
  Picture p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
  for (size_t i = 0; i < p.pixels.size(); i += 4) {
    for (int k = 0; k < 3; ++k) p.pixels[i + k] = static_cast<uint8_t>(random());
    const uint32_t kind = random() % 4;
    p.pixels[i + 3] = kind == 0 ? 0 : kind == 1 ? static_cast<uint8_t>(random()) : 255;
  }
  return p;
}

using Random = std::uniform_real_distribution<float>;

struct Case {
  const char* what;
  // Sets a triangle's corners; `k` counts the triangles.
  std::function<void(std::mt19937&, int k, GameVertex* corners)> corners;
};

void colour(GameVertex* v, float r, float g, float b, float a) {
  v->c[0] = r;
  v->c[1] = g;
  v->c[2] = b;
  v->c[3] = a;
}

// A quad's two triangles as the renderer fills them, over an axis-aligned rectangle.
void rectangle(std::mt19937& random, int k, GameVertex* v, float scale) {
  const float x = Random(-8, 64)(random), y = Random(-8, 50)(random);
  const float w = Random(0.3f, 20)(random) * scale, h = Random(0.3f, 20)(random) * scale;
  const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
  const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int i = 0; i < 3; ++i) {
    const int at = order[k % 2][i];
    v[i] = {xs[at], ys[at], us[at], vs[at], {1, 1, 1, 1}};
  }
}

void anywhere(std::mt19937& random, GameVertex* v, float reach, float uvReach) {
  for (int i = 0; i < 3; ++i) {
    v[i] = {Random(-reach, 61 + reach)(random),
            Random(-reach, 47 + reach)(random),
            Random(-uvReach, 1 + uvReach)(random),
            Random(-uvReach, 1 + uvReach)(random),
            {1, 1, 1, 1}};
  }
}

TEST(TriangleFill, FourPixelsAtATimeGiveTheBytesOfOnePixelAtATime) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"sprites", [](std::mt19937& r, int k, GameVertex* v) { rectangle(r, k, v, 1); }},
      {"sprites scaled up", [](std::mt19937& r, int k, GameVertex* v) { rectangle(r, k, v, 3); }},
      {"tinted see-through quads",
       [](std::mt19937& r, int k, GameVertex* v) {
         rectangle(r, k, v, 1);
         const float c[4] = {Random(0, 1)(r), Random(0, 1)(r), Random(0, 1)(r), Random(0, 1)(r)};
         for (int i = 0; i < 3; ++i) colour(&v[i], c[0], c[1], c[2], c[3]);
       }},
      {"shaded triangles, colours beyond 0 and 1",
       [](std::mt19937& r, int, GameVertex* v) {
         anywhere(r, v, 10, 0);
         for (int i = 0; i < 3; ++i)
           colour(&v[i], Random(-1, 2)(r), Random(0, 1)(r), Random(0, 3)(r), Random(-0.5f, 1.5f)(r));
       }},
      {"texture places beyond the image", [](std::mt19937& r, int, GameVertex* v) { anywhere(r, v, 4, 3); }},
      {"slivers and specks",
       [](std::mt19937& r, int, GameVertex* v) {
         anywhere(r, v, 0, 0);
         v[1].x = v[0].x + Random(-0.7f, 0.7f)(r);
         v[1].y = v[0].y + Random(-0.7f, 0.7f)(r);
       }},
      {"corners far beyond the scene", [](std::mt19937& r, int, GameVertex* v) { anywhere(r, v, 1e6f, 0); }},
      {"texture places beyond the whole numbers",
       [](std::mt19937& r, int, GameVertex* v) {
         anywhere(r, v, 5, 0);
         v[r() % 3].u = Random(-1e12f, 1e12f)(r);
         v[r() % 3].v = Random(1e9f, 1e10f)(r);
       }},
      {"texture places that are no number",
       [nan](std::mt19937& r, int, GameVertex* v) {
         anywhere(r, v, 5, 0);
         (r() % 2 ? v[r() % 3].u : v[r() % 3].v) = nan;
       }},
      {"colours near the floats' end",
       [](std::mt19937& r, int, GameVertex* v) {
         anywhere(r, v, 5, 0);
         for (int i = 0; i < 3; ++i) colour(&v[i], Random(-9e29f, 9e29f)(r), 1e29f, -1e29f, Random(-9e29f, 9e29f)(r));
       }},
      {"colours beyond sane",
       [nan](std::mt19937& r, int, GameVertex* v) {
         anywhere(r, v, 5, 0);
         colour(&v[r() % 3], 2e31f, nan, 1, Random(0, 1)(r));
       }},
  };
  // An image of one texel, as shapes draw with, and one of many, as sprites and tiles.
  for (int side : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(side == 1 ? "one texel" : "many texels");
      std::mt19937 random(7 + side);
      Picture image = side == 1 ? texture(random, 1, 1) : texture(random, 5 + int(random() % 9), 3 + int(random() % 9));
      GameTarget one{61, 47, std::vector<uint8_t>(size_t(61) * 47 * 4)};
      for (uint8_t& b : one.rgba) b = static_cast<uint8_t>(random());
      const std::vector<uint8_t> scene = one.rgba;
      GameTarget four = one;
      GameQuad quad{{}, image.pixels.data(), image.width, image.height};
      for (int k = 0; k < 400; ++k) {
        if (side == 1) image.pixels[3] = k % 3 == 0 ? 255 : k % 3 == 1 ? 0 : static_cast<uint8_t>(random());
        GameVertex v[3];
        c.corners(random, k, v);
        // Now and then a band of rows, as the renderer's threads fill them.
        const int firstRow = k % 5 == 0 ? int(random() % 47) : 0,
                  lastRow = k % 5 == 0 ? std::min(46, firstRow + 9) : 46;
        fillTriangle(one, v[0], v[1], v[2], quad, firstRow, lastRow, SpanLanes::one);
        fillTriangle(four, v[0], v[1], v[2], quad, firstRow, lastRow, SpanLanes::four);
        ASSERT_EQ(four.rgba, one.rgba) << "triangle " << k << ": (" << v[0].x << ", " << v[0].y << ") (" << v[1].x
                                       << ", " << v[1].y << ") (" << v[2].x << ", " << v[2].y << ")";
      }
      EXPECT_NE(one.rgba, scene) << "nothing was drawn";
    }
  }
}

}  // namespace
}  // namespace klshell
