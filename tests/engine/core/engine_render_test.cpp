// The frame picture for known scenes: batches by consecutive image, sprite
// and tilemap quads with their texture coordinates, wrap copies, centred
// text, circles and polylines, immediate commands, matrices, the flash, and
// kept frames drawn back from their kept lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/engine.h"
#include "tests/engine/core/test_platform.h"

namespace {

// Builds small worlds by hand and checks the vertices, texture coordinates and batches of the
// picture the Engine makes from them. RenderScene supplies the images and helpers that spawn
// visible entities; its render prepares the draw lists and then draws the Engine's own world. The
// picture points into command storage the Engine owns, so a test reads it before drawing again or
// copies it first. Kept frames take another path: keepDrawList stores the immediate commands, and
// renderTo draws them with a copied World.
struct RenderScene {
  TestPlatform platform;
  Engine engine{&platform};
  EnginePicture picture;

  RenderScene() {
    platform.images["a"] = PlatformImage{64, 32, 0};
    platform.images["b"] = PlatformImage{16, 16, 0};
    // Engine::start is not called in these scenes, so the white image, which untextured quads are
    // batched under, is fetched here.
    engine.platform->whiteImage(&engine.whiteImage);
  }
  // An entity of scale 1 at the origin.
  Entity spawn() {
    Entity e = engine.world.spawn(0);
    engine.world.transform(e.index).scaleX = engine.world.transform(e.index).scaleY = 1;
    return e;
  }
  uint32_t image(const char* name) {
    PlatformImage img;
    platform.loadImage(&img, name);
    return img.id;
  }
  Entity sprite(uint32_t imageId, float x, float y, float w = 8, float h = 8) {
    Entity e = spawn();
    Transform& t = engine.world.transform(e.index);
    t.x = x;
    t.y = y;
    Sprite& s = engine.world.sprite(e.index);
    s.imageId = imageId;
    // The source rectangle starts at (16, 8), not at the origin, so a texture coordinate that
    // forgets the offset shows up as wrong.
    s.source[0] = 16;
    s.source[1] = 8;
    s.source[2] = w;
    s.source[3] = h;
    for (float& c : s.color) c = 1;
    return e;
  }
  Entity shape(const ShapeComponent& s) {
    Entity e = spawn();
    engine.world.shape(e.index) = s;
    return e;
  }
  const EnginePicture& render() {
    // The lists must be prepared after the test's last change to the world, since render draws
    // from them.
    engine.prepareDrawLists(&engine.world);
    return *engine.render(&picture);
  }
};

void expectBatches(const EnginePicture& p, std::initializer_list<EngineDrawBatch> want) {
  // A failed ASSERT returns from this helper alone; that is enough to keep the loop from reading
  // batches that do not exist.
  ASSERT_EQ(p.batchCount, want.size());
  size_t i = 0;
  for (const EngineDrawBatch& b : want) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.batches[i].imageId, b.imageId);
    EXPECT_EQ(p.batches[i].firstCommand, b.firstCommand);
    EXPECT_EQ(p.batches[i].commandCount, b.commandCount);
    ++i;
  }
}

}  // namespace

TEST(EngineRender, AnEmptyFrameHasNoBatchesTheIdentityViewAndTheScreenProjection) {
  RenderScene s;
  const EnginePicture& p = s.render();
  EXPECT_EQ(p.batchCount, 0u);
  EXPECT_EQ(p.commandCount, 0u);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p.view[i], identity[i]) << i;
  // The projection maps x 0..320 to -1..1 and y 0..180 to 1..-1, so y grows downwards on screen.
  // The offsets stand at 12 and 13 because the matrix is stored column by column.
  EXPECT_FLOAT_EQ(p.projection[0], 2.0f / 320);
  EXPECT_FLOAT_EQ(p.projection[5], -2.0f / 180);
  EXPECT_FLOAT_EQ(p.projection[12], -1);
  EXPECT_FLOAT_EQ(p.projection[13], 1);
  EXPECT_EQ(p.projection[10], -1);
  EXPECT_EQ(p.projection[15], 1);
  EXPECT_EQ(p.flash[3], 0.0f);
}

TEST(EngineRender, SpritesBatchByConsecutiveImageWithTheirTextureCoordinates) {
  RenderScene s;
  const uint32_t a = s.image("a"), b = s.image("b");
  s.sprite(a, 10, 20);
  s.sprite(b, 0, 0);
  Entity third = s.sprite(a, 0, 0);
  s.engine.world.sprite(third.index).flipX = 1;
  const EnginePicture& p = s.render();
  // The two runs of image a are not joined across b, as that would change which sprite lies on
  // top.
  expectBatches(p, {{a, 0, 1}, {b, 1, 1}, {a, 2, 1}});
  const EngineVertex* v = p.commands[0].vertices;
  EXPECT_FLOAT_EQ(v[0].x, 10);
  EXPECT_FLOAT_EQ(v[0].y, 20);
  EXPECT_FLOAT_EQ(v[2].x, 18);
  EXPECT_FLOAT_EQ(v[2].y, 28);
  EXPECT_FLOAT_EQ(v[0].u, 16.0f / 64);
  EXPECT_FLOAT_EQ(v[0].v, 8.0f / 32);
  // The right edge is (16 + 8) / 64 and the bottom edge (8 + 8) / 32.
  EXPECT_FLOAT_EQ(v[2].u, 24.0f / 64);
  EXPECT_FLOAT_EQ(v[2].v, 16.0f / 32);
  // Flipping swaps the texture edges and leaves the corners in place, so the left corner now
  // samples the right edge.
  EXPECT_FLOAT_EQ(p.commands[2].vertices[0].u, 24.0f / 64);  // flipped
}

TEST(EngineRender, ImmediateCommandsAfterASpriteStartABatchOfTheWhiteImage) {
  RenderScene s;
  const uint32_t a = s.image("a");
  s.sprite(a, 0, 0);
  s.engine.drawLine(0, 0, 10, 0, 2, 1, 0, 0, 1);
  const EnginePicture& p = s.render();
  // Immediate commands come after the world's sprites, and a line has no texture, so it opens a
  // new batch under image 0.
  expectBatches(p, {{a, 0, 1}, {0, 1, 1}});
  EXPECT_EQ(p.commands[1].vertices[0].r, 1.0f);
}

TEST(EngineRender, AWrappingTilemapAndItsChildAreDrawnThreeTimes) {
  RenderScene s;
  const uint32_t tiles = s.image("b");
  Entity map = s.spawn();
  GridMapComponent& g = s.engine.world.gridMaps()[map];
  g.rows = 1;
  g.columns = 2;
  g.tileWidth = g.tileHeight = 8;
  g.tilesetImageId = tiles;
  g.wrapX = 1;
  // The second cell is empty and gives no quad, but it still counts towards the map's width of 2 *
  // 8 = 16, which is the wrap distance.
  g.cells = {MapCell{1, 0, 1, 0}, MapCell{0, 0, 0, 0}};
  Entity child = s.sprite(tiles, 4, 0);
  ASSERT_TRUE(s.engine.world.attach(child, map));
  const EnginePicture& p = s.render();
  // One filled cell and one child, each drawn in place and at both wrap offsets, make 2 * 3 = 6
  // quads.
  ASSERT_EQ(p.commandCount, 6u);
  // The map's own cell, then its copies at -16 and +16.
  EXPECT_FLOAT_EQ(p.commands[0].vertices[0].x, 0);
  EXPECT_FLOAT_EQ(p.commands[0].vertices[0].v, 8.0f / 16);
  EXPECT_FLOAT_EQ(p.commands[0].vertices[2].u, 8.0f / 16);
  EXPECT_FLOAT_EQ(p.commands[1].vertices[0].x, -16);
  EXPECT_FLOAT_EQ(p.commands[2].vertices[0].x, 16);
  // The child repeats at its own x plus or minus the map's width: 4, 4 - 16 = -12 and 4 + 16 = 20.
  EXPECT_FLOAT_EQ(p.commands[3].vertices[0].x, 4);
  EXPECT_FLOAT_EQ(p.commands[4].vertices[0].x, -12);
  EXPECT_FLOAT_EQ(p.commands[5].vertices[0].x, 20);
}

TEST(EngineRender, ACentredTextStartsItsPenAtHalfItsWidth) {
  RenderScene s;
  s.platform.images["pixel.font"] = PlatformImage{32, 8, 0};
  s.platform.files["pixel.font.json"] =
      R"({"lineHeight": 9, "glyphs": {"97": {"x": 0, "y": 0, "w": 5, "h": 7, "advance": 6},)"
      R"( "98": {"x": 8, "y": 0, "w": 3, "h": 7, "xoff": 1, "advance": 4}}})";
  const uint64_t fontId = 77;
  Entity e = s.spawn();
  TextComponent style;
  style.fontId = fontId;
  style.alignment = 1;
  for (float& c : style.color) c = 0.5f;
  s.engine.world.setText(e, style, "ab");
  // No name text without a runtime: put the parsed font in place directly.
  Font parsed;
  parsed.nameId = fontId;
  PlatformImage atlas;
  s.platform.loadImage(&atlas, "pixel.font");
  parsed.imageId = atlas.id;
  parsed.lineHeight = 9;
  // Taken by reference so that both pointers passed to readFontJson lie in the same string.
  const std::string& json = s.platform.files["pixel.font.json"];
  parsed.glyphs = Engine::readFontJson(json.data(), json.data() + json.size()).glyphs;
  s.engine.fonts[fontId] = parsed;
  const EnginePicture& p = s.render();
  ASSERT_EQ(p.commandCount, 2u);
  EXPECT_FLOAT_EQ(p.commands[0].vertices[0].x, -5);
  EXPECT_FLOAT_EQ(p.commands[1].vertices[0].x, 2);  // -5 + 6 + xoff 1
  // The right edge of b in the atlas is its x plus its width, (8 + 3) / 32.
  EXPECT_FLOAT_EQ(p.commands[1].vertices[2].u, 11.0f / 32);
  EXPECT_EQ(p.commands[0].vertices[0].g, 0.5f);
  expectBatches(p, {{atlas.id, 0, 2}});
}

TEST(EngineRender, ShapesGiveTheirFillsAndStrokes) {
  RenderScene s;
  ShapeComponent circle;
  circle.kind = kShapeCircle;
  circle.radius = 10;
  circle.fill[3] = circle.stroke[3] = 1;
  circle.strokeWidth = 1;
  s.shape(circle);
  ShapeComponent poly;
  poly.kind = kShapePolyline;
  poly.pointCount = 2;
  poly.closed = 1;
  // Points are stored as x, y pairs, so index 2 is the x of the second point and the segment runs
  // from (0, 0) to (10, 0).
  poly.points[2] = 10;
  poly.fill[3] = 1;
  s.shape(poly);
  ShapeComponent invisible = circle;
  invisible.fill[3] = invisible.stroke[3] = 0;
  s.shape(invisible);
  const EnginePicture& p = s.render();
  // The circle gives 12 fill slices and 12 stroke segments. The closed polyline has just two
  // points and gives one segment, with no second one back over it, and the fully transparent
  // circle gives nothing.
  ASSERT_EQ(p.commandCount, 12u + 12u + 1u);
  const EngineVertex* first = p.commands[0].vertices;
  EXPECT_EQ(first[0].x, 0.0f);
  EXPECT_FLOAT_EQ(first[1].x, 10.0f);
  // Slice 0 spans 360 / 12 = 30 degrees: the centre, the rim at angle 0 and the rim at 30 degrees.
  // The last corner repeats the third, which turns the quad into a triangle.
  EXPECT_FLOAT_EQ(first[2].x, 10.0f * float(std::cos(2 * 3.14159265358979 / 12)));
  EXPECT_EQ(first[2].x, first[3].x);
  // The polyline's segment: width 1 (its stroke width is 0), fill colour.
  const EngineVertex* line = p.commands[24].vertices;
  EXPECT_FLOAT_EQ(line[0].y, 0.5f);
  EXPECT_FLOAT_EQ(line[2].x, 10.0f);
  expectBatches(p, {{0, 0, 25}});
}

TEST(EngineRender, TheCameraGivesTheProjectionViewAndFlash) {
  RenderScene s;
  Entity cam = s.spawn();
  CameraComponent& c = s.engine.world.cameras()[cam];
  c.zoom = 2;
  c.flashColor[0] = 1;
  c.flashStrength = 0.8f;
  c.flashFramesLeft = 5;
  c.flashFramesTotal = 10;
  const EnginePicture& p = s.render();
  // Zoom 2 halves the visible width to 320 / 2 = 160. With a camera the origin of the view is its
  // centre, so the x offset is 0 and not -1.
  EXPECT_FLOAT_EQ(p.projection[0], 2.0f / 160);
  EXPECT_FLOAT_EQ(p.projection[12], 0);
  EXPECT_FLOAT_EQ(p.flash[0], 1);
  // The flash fades with the frames left: 0.8 * 5 / 10 = 0.4.
  EXPECT_FLOAT_EQ(p.flash[3], 0.4f);
}

TEST(EngineRender, AKeptFrameOfLinesIsStoredCompactAndDrawnBackIdentically) {
  RenderScene s;
  s.engine.drawLine(0, 0, 10, 0, 2, 0.25f, 0.5f, 0.75f, 1);
  s.engine.drawLine(3, 3, 3, 9, 1, 1, 1, 1, 1);
  KeptDrawList kept;
  s.engine.keepDrawList(&kept);
  // Untextured quads of a single colour go into the smaller quads list; exactly one of the two
  // lists is filled for a frame that has commands.
  EXPECT_TRUE(kept.commands.empty());
  ASSERT_EQ(kept.quads.size(), 2u);
  // The copy must be taken before the live list is cleared below, and the clearing proves that
  // renderTo draws from the kept list alone.
  std::vector<EngineDrawCommand> live(s.engine.immediateCommands);
  World copy = s.engine.world;
  s.engine.immediateCommands.clear();
  const EnginePicture& p = *s.engine.renderTo(&s.picture, &copy, &kept);
  ASSERT_EQ(p.commandCount, 2u);
  for (int q = 0; q < 2; ++q)
    for (int i = 0; i < 4; ++i) {
      // The trace number joins both loops: 5 means quad 1, vertex 1.
      SCOPED_TRACE(q * 4 + i);
      const EngineVertex& got = p.commands[q].vertices[i];
      const EngineVertex& want = live[size_t(q)].vertices[i];
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.u, 0.0f);
      EXPECT_EQ(got.v, 0.0f);
      EXPECT_EQ(got.r, want.r);
      EXPECT_EQ(got.g, want.g);
      EXPECT_EQ(got.b, want.b);
      EXPECT_EQ(got.a, want.a);
    }
}

// One quad that is textured or of two colours among plain ones keeps the
// whole frame in the full form; a NaN colour cannot be compared, so it too.
TEST(EngineRender, OneQuadThatIsNotPlainKeepsTheWholeFrameFull) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int vertex;
    int field;  // 2 u, 3 v, 4..7 colour
    float value;
    bool compact;
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, true},
      {"u at vertex 2", 2, 2, 0.5f, false},
      {"v at vertex 3", 3, 3, 1, false},
      {"u at vertex 0", 0, 2, 0.25f, false},
      {"second colour", 3, 7, 0.5f, false},
      {"red of vertex 1", 1, 4, 0, false},
      {"NaN colour at vertex 0", 0, 5, nan, false},
      {"NaN colour at vertex 2", 2, 6, nan, false},
      {"negative zero u", 1, 2, -0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderScene s;
    for (int q = 0; q < 50; ++q) s.engine.drawLine(float(q), 0, float(q), 10, 1, 1, 1, 1, 1);
    // Steps through a vertex as consecutive floats in the order x, y, u, v, r, g, b, a, so
    // reordering its fields would break the table's field numbers. Quad 20 lies in the middle of
    // the 50, so checking only the first or last quad is not enough.
    float* fields = &s.engine.immediateCommands[20].vertices[c.vertex].x;
    fields[c.field] = c.value;
    KeptDrawList kept;
    kept.commands.resize(3);  // what a slot held before is emptied
    kept.quads.resize(7);
    s.engine.keepDrawList(&kept);
    // The choice is made for the whole frame: all 50 quads go into one list and the other is
    // empty.
    EXPECT_EQ(kept.quads.size(), c.compact ? 50u : 0u);
    EXPECT_EQ(kept.commands.size(), c.compact ? 0u : 50u);
  }
  // With no commands both lists end up empty, and the two stale quads are gone as well.
  RenderScene empty;
  KeptDrawList kept;
  kept.quads.resize(2);
  empty.engine.keepDrawList(&kept);
  EXPECT_TRUE(kept.quads.empty());
  EXPECT_TRUE(kept.commands.empty());
}

TEST(EngineRender, QueriesFindSpritesOnScreen) {
  RenderScene s;
  const uint32_t a = s.image("a");
  Entity back = s.sprite(a, 10, 10, 20, 20);
  Entity front = s.sprite(a, 15, 15, 20, 20);
  s.render();
  const std::vector<uint64_t> hits = s.engine.entitiesAt(&s.engine.world, 20, 20, 320, 180);
  // Both sprites cover (20, 20), from 10 to 30 and from 15 to 35, and they are listed in draw
  // order, with the topmost last.
  EXPECT_EQ(hits, (std::vector<uint64_t>{back.bits(), front.bits()}));
  EXPECT_TRUE(s.engine.entitiesAt(&s.engine.world, 5, 5, 320, 180).empty());
  EngineDrawCommand quad;
  s.engine.entityQuad(&quad, &s.engine.world, front.index);
  EXPECT_FLOAT_EQ(quad.vertices[0].x, 15);
  EXPECT_FLOAT_EQ(quad.vertices[2].y, 35);
  EXPECT_FLOAT_EQ(quad.vertices[0].u, 16.0f / 64);
  s.engine.entityQuad(&quad, &s.engine.world, 60);
  // The quad still held 35 here from the call before, so a zero shows that a slot without an
  // entity overwrites it.
  EXPECT_EQ(quad.vertices[2].x, 0.0f);
  EXPECT_EQ(s.engine.entityTransform(&s.engine.world, 9999, 320, 180), identityMatrix());
}

TEST(EngineRender, AnEntityQuadLeavesTheDrawnPictureAsItWas) {
  RenderScene s;
  const uint32_t a = s.image("a");
  // Four quads fill the command list to its capacity, where one more would move it.
  for (int i = 0; i < 3; ++i) s.sprite(a, float(10 * i), 5);
  const Entity last = s.sprite(a, 50, 5);
  s.engine.pictureCommands.clear();
  // shrink_to_fit is only a request, so the assertion after the render checks that the list really
  // is full; with room to spare, an extra append would go unnoticed.
  s.engine.pictureCommands.shrink_to_fit();
  const EnginePicture& drawn = s.render();
  // A deep copy, because drawn.commands points into the very list that must be shown unchanged.
  const std::vector<EngineDrawCommand> before(drawn.commands, drawn.commands + drawn.commandCount);
  const size_t capacity = s.engine.pictureCommands.capacity();
  ASSERT_EQ(capacity, s.engine.pictureCommands.size());
  const uint32_t batchCount = s.engine.batchCount;
  EngineDrawCommand quad;
  s.engine.entityQuad(&quad, &s.engine.world, last.index);
  EXPECT_FLOAT_EQ(quad.vertices[0].x, 50);
  EXPECT_FLOAT_EQ(quad.vertices[0].u, 16.0f / 64);
  // The picture still points at the Engine's list, unmoved and unchanged.
  EXPECT_EQ(drawn.commands, s.engine.pictureCommands.data());
  EXPECT_EQ(s.engine.pictureCommands.capacity(), capacity);
  EXPECT_EQ(s.engine.batchCount, batchCount);
  ASSERT_EQ(s.engine.pictureCommands.size(), before.size());
  // Compares the raw bytes, so even a changed sign of zero would count as a difference.
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(std::memcmp(&before[i], &s.engine.pictureCommands[i], sizeof before[i]), 0) << i;
}
