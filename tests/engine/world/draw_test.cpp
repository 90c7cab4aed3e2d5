// Draw buckets, world matrices, the camera's view and screen matrices, and
// picking sprites under a rectangle.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "tests/engine/world/world_test_support.h"

using namespace world_test;

namespace {

// The last two source values are the width and height of the quad, which picking uses in world
// units before any scaling.
Entity spriteAt(World& w, float x, float y, float width, float height, uint8_t layer = 128) {
  Entity e = spawnAt(w, x, y, layer);
  Sprite& s = w.sprite(e.index);
  s.imageId = 1;
  s.source[2] = width;
  s.source[3] = height;
  return e;
}

struct Drawn {
  DrawBuckets buckets;
  std::vector<Matrix4> matrices;
  // Buckets must be filled first, since the matrices are computed from them. Calling this again on
  // the same object keeps the previous frame's matrices, which the tests with hidden entities rely
  // on.
  void of(const World& w) {
    w.fillDrawBuckets(buckets);
    w.computeWorldMatrices(buckets, matrices);
  }
  const std::vector<Entity>& list(uint8_t layer, int depth, int which) const {
    return buckets.layers[layer].depths[depth].lists[which];
  }
};

}  // namespace

// Slots 1 to 4 get layers 200, 5, 128 and 5, so the layer list has to be sorted and free of
// duplicates, while slots 2 and 4 keep ascending order inside layer 5.
TEST(Draw, LayersInUseAreSortedWhateverTheSlotOrder) {
  World w;
  spawnAt(w, 0, 0, 200);
  spawnAt(w, 0, 0, 5);
  spawnAt(w, 0, 0, 128);
  spawnAt(w, 0, 0, 5);
  Drawn d;
  d.of(w);
  EXPECT_EQ(d.buckets.layersInUse, (std::vector<uint8_t>{5, 128, 200}));
  EXPECT_EQ(indices(d.list(5, 0, kDrawAll)), (std::vector<uint32_t>{2, 4}));
}

// The full list takes all nine visible entities, even those with nothing to draw. The narrower
// lists are stricter: a map with a sprite counts as a sprite only, a map needs a tileset image,
// and a mesh needs indices and its visible flag.
TEST(Draw, EachVisualGoesIntoItsList) {
  World w;
  Entity sprite = spriteAt(w, 0, 0, 4, 4, 1);
  Entity map = spawnAt(w, 0, 0, 1);
  w.gridMaps()[map].tilesetImageId = 9;
  Entity mapWithSprite = spriteAt(w, 0, 0, 4, 4, 1);
  w.gridMaps()[mapWithSprite].tilesetImageId = 9;
  Entity undrawnMap = spawnAt(w, 0, 0, 1);
  w.gridMaps()[undrawnMap];
  Entity text = spawnAt(w, 0, 0, 1);
  w.setText(text, TextComponent{}, "hi");
  Entity shape = spawnAt(w, 0, 0, 1);
  w.shape(shape.index).kind = kShapeRect;
  Entity mesh = spawnAt(w, 0, 0, 1);
  w.meshes()[mesh].indices = {0, 1, 2};
  Entity hiddenMesh = spawnAt(w, 0, 0, 1);
  w.meshes()[hiddenMesh].indices = {0, 1, 2};
  w.meshes()[hiddenMesh].visible = 0;
  Entity emptyMesh = spawnAt(w, 0, 0, 1);
  w.meshes()[emptyMesh];
  Drawn d;
  d.of(w);
  EXPECT_EQ(d.list(1, 0, kDrawAll).size(), 9u);
  EXPECT_EQ(d.list(1, 0, kDrawSprites), (std::vector<Entity>{sprite, mapWithSprite}));
  EXPECT_EQ(d.list(1, 0, kDrawTilemaps), (std::vector<Entity>{map}));
  EXPECT_EQ(d.list(1, 0, kDrawTexts), (std::vector<Entity>{text}));
  EXPECT_EQ(d.list(1, 0, kDrawShapes), (std::vector<Entity>{shape}));
  EXPECT_EQ(d.list(1, 0, kDrawMeshes), (std::vector<Entity>{mesh}));
}

// Buckets are reused between frames, so layer 7 must have its lists and its used flag cleared even
// though nothing in the second frame touches it.
TEST(Draw, RefillEmptiesWhatTheLastFrameHad) {
  World w;
  Entity e = spriteAt(w, 0, 0, 4, 4, 7);
  Drawn d;
  d.of(w);
  w.destroy(e);
  spawnAt(w, 0, 0, 9);
  d.of(w);
  EXPECT_EQ(d.buckets.layersInUse, (std::vector<uint8_t>{9}));
  EXPECT_TRUE(d.list(7, 0, kDrawAll).empty());
  EXPECT_TRUE(d.list(7, 0, kDrawSprites).empty());
  EXPECT_EQ(d.buckets.layers[7].used, 0);
}

// The child's world x is 10 + 5 = 15. Moving it to 50 under a hidden parent leaves the matrix at
// 15, because entities outside the buckets are not recomputed; once the parent shows again it
// becomes 10 + 50 = 60.
TEST(Draw, HiddenParentsChildIsNotBucketedAndKeepsItsMatrix) {
  World w;
  Entity parent = spriteAt(w, 10, 0, 4, 4), child = spriteAt(w, 5, 0, 4, 4);
  ASSERT_TRUE(w.attach(child, parent));
  Drawn d;
  d.of(w);
  EXPECT_EQ(d.matrices[child.index].at(3, 0), 15.0f);
  w.setVisible(parent.index, false);
  w.transform(child.index).x = 50;
  d.of(w);
  EXPECT_TRUE(d.buckets.layersInUse.empty());
  EXPECT_EQ(d.matrices[child.index].at(3, 0), 15.0f);
  w.setVisible(parent.index, true);
  d.of(w);
  EXPECT_EQ(d.list(128, 1, kDrawAll), (std::vector<Entity>{child}));
  EXPECT_EQ(d.matrices[child.index].at(3, 0), 60.0f);
}

// A world of more matrices than the caches hold has them written past the
// caches: each is still its entity's, and a hidden one's stays as it was.
TEST(Draw, AWorldPastTheCachesGetsEveryMatrixRight) {
  World w;
  constexpr int kEntities = 70000;
  // The first spawns take slots 1 to 70000, so the loops below over that range leave out the
  // parent, child and hidden entity made after them.
  for (int i = 0; i < kEntities; ++i) spawnAt(w, float(i % 320), float(i / 320), uint8_t(i % 3));
  Entity parent = spawnAt(w, 100, 50), child = spawnAt(w, 10, 0), hidden = spawnAt(w, 7, 7);
  w.transform(parent.index).rotation = 90;
  w.transform(parent.index).scaleX = 2;
  ASSERT_TRUE(w.attach(child, parent));
  Drawn d;
  d.of(w);
  ASSERT_GE(d.matrices.size(), size_t(kEntities));
  w.setVisible(hidden.index, false);
  w.transform(hidden.index).x = 99;
  // Everything moves by one so that a matrix left over from the first fill cannot pass for a new
  // one.
  for (uint32_t i = 1; i <= uint32_t(kEntities); ++i) w.transform(i).y += 1;
  d.of(w);
  for (uint32_t i = 1; i <= uint32_t(kEntities); ++i)
    ASSERT_EQ(d.matrices[i], localMatrix(w.transform(i))) << "slot " << i;
  EXPECT_EQ(d.matrices[child.index], multiplyMatrices(localMatrix(w.transform(child.index)), d.matrices[parent.index]));
  const Point2 p = transformPoint(d.matrices[child.index], 0, 0);
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 70, 1e-4);
  EXPECT_EQ(d.matrices[hidden.index].at(3, 0), 7.0f);
}

// The first entity has depth 0 and each attachment adds one, so the last has depth 64. Depths 0 to
// 63 are bucketed, which makes 64 picked entities, and since picking works from the buckets the
// deepest one is missed there too.
TEST(Draw, EntitiesDeeperThanSixtyThreeAreNeverDrawnOrPicked) {
  World w;
  Entity last = spriteAt(w, 0, 0, 10, 10);
  for (int depth = 1; depth <= 64; ++depth) {
    Entity next = spriteAt(w, 0, 0, 10, 10);
    ASSERT_TRUE(w.attach(next, last));
    last = next;
  }
  ASSERT_EQ(w.depthOf(last.index), 64u);
  Drawn d;
  d.of(w);
  EXPECT_EQ(d.buckets.layers[128].highestDepth, 63);
  std::vector<Entity> picked = w.pick(d.buckets, d.matrices, 0, 0, 5, 5, 100, 100);
  EXPECT_EQ(picked.size(), 64u);
  EXPECT_EQ(std::count(picked.begin(), picked.end(), last), 0);
}

// The child's origin (10, 0) is scaled by the parent to (20, 0), turned by 90 degrees to (0, 20)
// and moved to (100, 70). Turning before scaling would give (100, 60). worldPosition takes no
// matrices and must agree with them.
TEST(Draw, WorldMatrixScalesThenRotatesThenMoves) {
  World w;
  Entity parent = spawnAt(w, 100, 50);
  w.transform(parent.index).rotation = 90;
  w.transform(parent.index).scaleX = 2;
  Entity child = spawnAt(w, 10, 0);
  ASSERT_TRUE(w.attach(child, parent));
  Drawn d;
  d.of(w);
  Point2 p = transformPoint(d.matrices[child.index], 0, 0);
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 70, 1e-4);
  Point2 q = w.worldPosition(child.index);
  EXPECT_NEAR(q.x, p.x, 1e-4);
  EXPECT_NEAR(q.y, p.y, 1e-4);
}

TEST(Draw, CameraCentresWhatItLooksAt) {
  World w;
  Entity camera = spawnAt(w, 100, 50);
  w.cameras()[camera].zoom = 2;
  Entity sprite = spriteAt(w, 100, 50, 8, 8);
  Drawn d;
  d.of(w);
  // The left factor of multiplyMatrices applies first, so a point goes from the sprite to the
  // world, through the view, then to the screen. The camera's own position lands on the middle of
  // 320 by 180, and the corner 8 units away is 8 * 2 = 16 pixels further, at (176, 106).
  Matrix4 m = multiplyMatrices(d.matrices[sprite.index],
                               multiplyMatrices(w.viewMatrix(d.matrices), w.screenMatrix(320, 180)));
  Point2 p = transformPoint(m, 0, 0);
  EXPECT_FLOAT_EQ(p.x, 160);
  EXPECT_FLOAT_EQ(p.y, 90);
  Point2 corner = transformPoint(m, 8, 8);
  EXPECT_FLOAT_EQ(corner.x, 176);
  EXPECT_FLOAT_EQ(corner.y, 106);
}

// Without a camera the screen matrix is the identity as well, so world units map straight to
// pixels without centring. A camera scaled to 0 has a matrix that cannot be inverted, and the view
// falls back to the identity.
TEST(Draw, ViewWithoutACameraOrWithASingularOneIsTheIdentity) {
  World w;
  Drawn d;
  d.of(w);
  EXPECT_EQ(w.viewMatrix(d.matrices), identityMatrix());
  EXPECT_EQ(w.screenMatrix(320, 180), identityMatrix());
  Entity camera = spawnAt(w, 10, 10);
  w.transform(camera.index).scaleX = 0;
  w.cameras()[camera];
  d.of(w);
  EXPECT_EQ(w.viewMatrix(d.matrices), identityMatrix());
}

// Strength fades with the frames left: 8 * 5 / 10 = 4. The upper 16 bits of each wrapped 32-bit
// number, divided by 32768 and less 1, lie from -1 to just under 1, so each axis shifts by at most
// 4. The same seed gives the same shift.
TEST(Draw, ShakeMovesTheViewBySeededAmounts) {
  World w;
  Entity camera = spawnAt(w, 0, 0);
  CameraComponent& c = w.cameras()[camera];
  c.shakeStrength = 8;
  c.shakeFramesLeft = 5;
  c.shakeFramesTotal = 10;
  c.shakeSeed = 12345;
  Drawn d;
  d.of(w);
  Matrix4 v = w.viewMatrix(d.matrices);
  uint32_t r1 = 1664525u * 12345u + 1013904223u, r2 = 389569705u * 12345u + 1196435762u;
  EXPECT_FLOAT_EQ(v.at(3, 0), 4.0f * (float(r1 >> 16) / 32768.0f - 1.0f));
  EXPECT_FLOAT_EQ(v.at(3, 1), 4.0f * (float(r2 >> 16) / 32768.0f - 1.0f));
  c.shakeFramesLeft = 0;
  EXPECT_EQ(w.viewMatrix(d.matrices), identityMatrix());
}

// An entity not turned (either zero) gets the very matrix of the turning
// formula, to the bit: drawings and kept frames do not change with it.
TEST(Draw, AnUnturnedMatrixIsTheTurningFormulasToTheBit) {
  for (const float rotation : {0.0f, -0.0f, 90.0f, -33.5f, 1e-30f}) {
    SCOPED_TRACE(rotation);
    Transform t;
    t.x = 3;
    t.y = -7;
    t.scaleX = 0.5f;
    t.scaleY = -2;
    t.rotation = rotation;
    const float a = rotationRadians(rotation);
    const float c = std::cos(a), s = std::sin(a);
    const float expected[16] = {0.5f * c, 0.5f * s, 0, 0, -(-2.0f) * s, -2.0f * c, 0, 0, 0, 0, 1, 0, 3, -7, 0, 1};
    const Matrix4 m = localMatrix(t);
    // Bits are compared because 0.0f and -0.0f are equal as floats, and a zero of the wrong sign
    // would slip through.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(m.m[i]), std::bit_cast<uint32_t>(expected[i])) << i;
  }
}

// The product is only near the identity because of rounding. A default-made matrix is all zeros
// and not the identity, so inverting it reports failure.
TEST(Draw, InverseTimesMatrixIsTheIdentity) {
  Transform t{3, -7, 2, 0.5f, 33};
  Matrix4 m = localMatrix(t), inv;
  ASSERT_TRUE(invertMatrix(m, inv));
  Matrix4 p = multiplyMatrices(m, inv);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(p.m[i], identityMatrix().m[i], 1e-5);
  Matrix4 zero;
  EXPECT_FALSE(invertMatrix(zero, inv));
}

TEST(Pick, RectanglesAgainstSprites) {
  World w;
  Entity back = spriteAt(w, 10, 10, 10, 10, 3);
  Entity front = spriteAt(w, 15, 15, 10, 10, 1);
  Entity hidden = spriteAt(w, 10, 10, 10, 10, 2);
  w.setVisible(hidden.index, false);
  // An entity without a sprite at the same place must not be picked, and neither may the hidden
  // one, which never enters the buckets.
  Entity plain = spawnAt(w, 10, 10);
  (void)plain;
  Entity pivoted = spriteAt(w, 100, 100, 10, 10);
  w.sprite(pivoted.index).pivot[0] = 5;
  w.sprite(pivoted.index).pivot[1] = 5;
  Drawn d;
  d.of(w);
  struct Case {
    const char* what;
    float x, y, width, height;
    std::vector<Entity> expected;
  };
  // Back covers 10 to 20 on both axes and front 15 to 25. Lower layers come first, so front (layer
  // 1) precedes back (layer 3) although it was made later. Edges count as overlap: a rectangle
  // starting at x = 20 still hits back. The pivot of 5 shifts its quad to 95 to 105, so 106
  // misses.
  const Case cases[] = {
      {"width 0 picks nothing", 12, 12, 0, 5, {}},
      {"negative height picks nothing", 12, 12, 5, -1, {}},
      {"both, in drawing order", 16, 16, 1, 1, {front, back}},
      {"touching the right edge", 20, 12, 1, 1, {back}},
      {"touching the top-left corner from outside", 8, 8, 2, 2, {back}},
      {"just past the edge", 25.01f, 30, 1, 1, {}},
      {"the pivot moves the quad", 95, 95, 0.5f, 0.5f, {pivoted}},
      {"the unpivoted place is empty", 106, 106, 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(w.pick(d.buckets, d.matrices, c.x, c.y, c.width, c.height, 320, 180), c.expected);
  }
}
