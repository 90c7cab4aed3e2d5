// Filled quads as a game draws them: a square, a rectangle, a sprite and a map
// of tiles, at several places and scales, each cover every pixel whose centre
// lies inside them exactly once: none of their pixels is left unfilled along
// a quad's diagonal or between two tiles, and none outside them is filled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"
#include "support/picture/png_image.h"

namespace klshell {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The game's picture at `scale`, red, green, blue, alpha bytes.
std::vector<uint8_t> drawn(klu::game::Session& session, int scale, int* width, int* height) {
  std::vector<uint8_t> rgba;
  GameRenderer renderer;
  auto lookup = [](void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); };
  const KLUGamePicture* picture = session.render();
  if (!picture || !renderer.readPixels(picture, lookup, &session, scale, &rgba, width, height)) rgba.clear();
  return rgba;
}

struct Coverage {
  int filled = 0, holes = 0;  // white pixels; other pixels inside the white ones' bounds
  int left = 0, top = 0, right = 0, bottom = 0;
};

Coverage coverage(const std::vector<uint8_t>& rgba, int width, int height) {
  Coverage c{0, 0, width, height, -1, -1};
  auto white = [&](int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!white(x, y)) continue;
      ++c.filled;
      c.left = std::min(c.left, x);
      c.top = std::min(c.top, y);
      c.right = std::max(c.right, x);
      c.bottom = std::max(c.bottom, y);
    }
  }
  for (int y = c.top; y <= c.bottom; ++y) {
    for (int x = c.left; x <= c.right; ++x) c.holes += white(x, y) ? 0 : 1;
  }
  return c;
}

TEST(QuadFill, SquaresRectanglesSpritesAndTilesCoverEachPixelInsideThemOnce) {
  struct Case {
    const char* what;
    const char* start;  // the body of start()
    double left, top, width, height;  // the place covered, in the game's pixels
  };
  const Case cases[] = {
      {"a square", "world.spawn(x=43, y=4, shape=Rect(34, 34, fill=(1, 1, 1)))", 43, 4, 34, 34},
      {"a square elsewhere", "world.spawn(x=101, y=57, shape=Rect(17, 17, fill=(1, 1, 1)))", 101, 57, 17, 17},
      {"a wide rectangle", "world.spawn(x=7, y=60, shape=Rect(50, 12, fill=(1, 1, 1)))", 7, 60, 50, 12},
      {"a tall rectangle", "world.spawn(x=130, y=3, shape=Rect(9, 71, fill=(1, 1, 1)))", 130, 3, 9, 71},
      {"a rectangle a quarter pixel off", "world.spawn(x=60.25, y=90.75, shape=Rect(30, 10, fill=(1, 1, 1)))", 60.25,
       90.75, 30, 10},
      {"a scaled square", "e = world.spawn(x=12, y=9, shape=Rect(13, 13, fill=(1, 1, 1)))\n    e.scale = 3", 12, 9, 39,
       39},
      {"a sprite", "world.spawn(x=61, y=23, sprite=Sprite('white'))", 61, 23, 16, 16},
      {"a scaled sprite", "e = world.spawn(x=5, y=41, sprite=Sprite('white'))\n    e.scale = 5", 5, 41, 80, 80},
      {"a map of tiles",
       "m = world.spawn(x=3, y=2, map=GridMap(rows=6, columns=9, image='white'))\n"
       "    for r in range(6):\n"
       "        for c in range(9):\n"
       "            m.map.set(row=r, column=c, tile=(0, 0))",
       3, 2, 144, 96},
      {"a map under a zoomed camera",
       "world.spawn(x=80, y=60, camera=Camera(zoom=2))\n"
       "    m = world.spawn(x=60, y=40, map=GridMap(rows=2, columns=2, image='white'))\n"
       "    for r in range(2):\n"
       "        for c in range(2):\n"
       "            m.map.set(row=r, column=c, tile=(0, 0))",
       120, 50, 64, 64},
  };
  std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    klu::game::Session session;
    session.putFile("settings.keltoproj", bytesOf(R"({"sceneSize": {"width": 320, "height": 180}})"));
    session.putFile("white.png", klu::encodePng(white.data(), 16, 16));
    session.putFile("main.py", bytesOf(std::string("def start():\n    ") + c.start + "\n"));
    session.start(0);
    ASSERT_EQ(session.runState(), 1) << session.lastError().message;
    session.step();
    for (int scale : {1, 4}) {
      SCOPED_TRACE(scale);
      int width = 0, height = 0;
      const std::vector<uint8_t> rgba = drawn(session, scale, &width, &height);
      ASSERT_EQ(width, 320 * scale);
      const Coverage got = coverage(rgba, width, height);
      // The game's pixels whose centres lie inside, each drawn as `scale` by `scale` pixels.
      auto first = [scale](double edge) { return int(std::ceil(edge - 0.5)) * scale; };
      const int left = first(c.left), top = first(c.top);
      const int right = first(c.left + c.width), bottom = first(c.top + c.height);
      EXPECT_EQ(got.holes, 0);
      EXPECT_EQ(got.filled, (right - left) * (bottom - top));
      EXPECT_EQ(got.left, left);
      EXPECT_EQ(got.top, top);
      EXPECT_EQ(got.right + 1, right);
      EXPECT_EQ(got.bottom + 1, bottom);
    }
  }
}

}  // namespace
}  // namespace klshell
