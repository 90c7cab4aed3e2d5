// What scripts draw straight into the frame: free quads and lines, and the
// pick of entities from the frame's draw lists.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/test_platform.h"

// Calls the Engine's drawing entry points directly and reads back the immediate command list, with
// no runtime attached. Each test builds its own platform and Engine, so no command carries over.
// The pick test alone runs a whole frame first, because picking works from the lists a frame
// leaves behind.
TEST(EngineDraw, ALineIsAQuadAroundItsSegment) {
  TestPlatform platform;
  Engine engine(&platform);
  engine.drawLine(0, 0, 10, 0, 2, 0.1f, 0.2f, 0.3f, 0.4f);
  ASSERT_EQ(engine.immediateCommands.size(), 1u);
  const EngineVertex* v = engine.immediateCommands[0].vertices;
  // Width 2 gives one unit to each side of the segment. The corners run start, start, end, end, so
  // the quad closes without crossing itself.
  const float want[4][2] = {{0, 1}, {0, -1}, {10, -1}, {10, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(v[i].x, want[i][0]);
    EXPECT_FLOAT_EQ(v[i].y, want[i][1]);
    EXPECT_EQ(v[i].u, 0.0f);
    EXPECT_EQ(v[i].v, 0.0f);
    EXPECT_EQ(v[i].r, 0.1f);
    EXPECT_EQ(v[i].a, 0.4f);
  }
}

TEST(EngineDraw, LinesShorterThanAThousandthAreDropped) {
  TestPlatform platform;
  Engine engine(&platform);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  engine.drawLine(5, 5, 5, 5, 3, 1, 1, 1, 1);
  engine.drawLine(5, 5, 5.0005f, 5, 3, 1, 1, 1, 1);
  // A NaN length compares false with everything, so a plain "shorter than" test would let this
  // line through.
  engine.drawLine(nan, 5, 6, 5, 3, 1, 1, 1, 1);
  EXPECT_TRUE(engine.immediateCommands.empty());
  engine.drawLine(5, 5, 5, 5.01f, 3, 1, 1, 1, 1);
  EXPECT_EQ(engine.immediateCommands.size(), 1u);
}

TEST(EngineDraw, PushedCommandsKeepTheirOrder) {
  TestPlatform platform;
  Engine engine(&platform);
  EngineDrawCommand a, b;
  a.vertices[0].x = 1;
  b.vertices[0].x = 2;
  engine.pushDrawCommand(a);
  engine.pushDrawCommand(b);
  ASSERT_EQ(engine.immediateCommands.size(), 2u);
  EXPECT_EQ(engine.immediateCommands[0].vertices[0].x, 1);
  EXPECT_EQ(engine.immediateCommands[1].vertices[0].x, 2);
}

TEST(EngineDraw, PickingFindsTheSpritesUnderARectangleAfterAFrame) {
  TestPlatform platform;
  Engine engine(&platform);
  Entity a = engine.world.spawn(0), b = engine.world.spawn(1);
  for (Entity e : {a, b}) {
    Transform& t = engine.world.transform(e.index);
    t.scaleX = t.scaleY = 1;
    Sprite& s = engine.world.sprite(e.index);
    s.imageId = 1;
    s.source[2] = s.source[3] = 10;
    s.color[3] = 1;
  }
  engine.world.transform(b.index).x = 100;
  engine.update(InputSnapshot{}, nullptr);
  std::vector<Entity> picked;
  engine.pickEntities(&picked, &engine.world, 2, 2, 1, 1, 320, 180);
  EXPECT_EQ(picked, std::vector<Entity>{a});
  // The rectangle covers a at x 0 and b at x 100. A size of 2, not 3, shows that the earlier
  // result is replaced, not added to.
  engine.pickEntities(&picked, &engine.world, 0, 0, 200, 20, 320, 180);
  EXPECT_EQ(picked.size(), 2u);
}
