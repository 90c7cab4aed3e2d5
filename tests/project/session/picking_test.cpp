// Selection and picking on known layouts, live and on kept frames: sprites
// on top, grid maps by layer and slot, map cells with wrapping and scaling,
// drawn quads, the living count, and the session's side of the description.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "project/inspection/shown_frame.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::putText;

// Stores a PNG of one flat colour under `path`; scripts then name the image without its extension,
// as in Sprite('box'). The size_t cast comes first so that the product is not computed in int.
void putGreyPng(Session& s, const std::string& path, int width, int height) {
  std::vector<uint32_t> words(size_t(width) * height, 0x808080FFu);
  s.putFile(path, klu::encodePng(words.data(), width, height));
}

// Starts a game whose start() is `body`; 8 x 8 "box" and "tiles" images.
void startGame(Session& s, const std::string& body, const std::string& update = "    pass\n") {
  putGreyPng(s, "box.png", 8, 8);
  // 16 x 16 pixels give room for four tiles of the 8 x 8 size that the maps below use.
  putGreyPng(s, "tiles.png", 16, 16);
  // The pieces are joined as plain text, so `body` and `update` must bring their own four-space
  // indent and final newline. A body may also end start() early and go on at module level, as
  // kGrowing does to define n.
  putText(s, "main.py", "def start():\n" + body + "def update():\n" + update);
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
}

// The handle bits of the entity with this name in the shown World, which is a kept frame's World
// after a seek. Without a shown World it is 0, the same value entityAt gives for no entity.
uint64_t named(const Session& s, const char* name) {
  const World* world = s.shownWorld();
  return world ? world->findByName(name).bits() : 0;
}

TEST(Picking, TheSpriteDrawnLastWins) {
  Session s;
  startGame(s,
            "    world.spawn(sprite=Sprite('box'), x=10, y=10, name='under')\n"
            "    world.spawn(sprite=Sprite('box'), x=14, y=14, name='over')\n");
  const uint64_t under = named(s, "under"), over = named(s, "over");
  // A handle of 0 would make the cases below compare nothing with nothing, so both names must
  // resolve first.
  ASSERT_NE(under, 0u);
  ASSERT_NE(over, 0u);
  struct Case {
    float x, y;
    uint64_t expected;
  };
  // x and y place the top left corner of an 8 x 8 box, so 'under' covers 10 to 18 and 'over'
  // covers 14 to 22 on both axes. The point 16, 16 lies in both and goes to the later one; 12, 16
  // is left of 'over' and reaches 'under'.
  const Case cases[] = {{11, 11, under}, {16, 16, over}, {21, 21, over}, {12, 16, under}, {40, 40, 0}, {5, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(s.entityAt(c.x, c.y), c.expected);
  }
}

TEST(Picking, PointingTwiceAtOnePointCountsOnce) {
  Session s;
  startGame(s, "    pass\n");
  float x = 0, y = 0;
  EXPECT_FALSE(s.hoverPoint(&x, &y));
  uint32_t changes = s.changeCounter();
  s.entityAt(3, 4);
  s.entityAt(3, 4);
  EXPECT_EQ(s.changeCounter(), changes + 1);
  // This game has no entities, yet the point is remembered: the hover records where the pointer
  // was, whether or not something was picked there.
  ASSERT_TRUE(s.hoverPoint(&x, &y));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  s.entityAt(3, 5);
  EXPECT_EQ(s.changeCounter(), changes + 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  changes = s.changeCounter();
  EXPECT_EQ(s.entityAt(nan, 1), 0u);
  EXPECT_EQ(s.entityAt(nan, 1), 0u);  // a NaN never equals the point kept
  EXPECT_EQ(s.changeCounter(), changes + 2);
  // A new run forgets the point, so hoverPoint reports none until entityAt is called again.
  s.start(0);
  EXPECT_FALSE(s.hoverPoint(&x, &y));
}

TEST(Picking, WithoutAShownWorldNothingIsPickedAndTheHoverStays) {
  Session s;
  EXPECT_EQ(s.entityAt(1, 1), 0u);
  float x = 0, y = 0;
  // No game was started, so there is no World to pick in, and the entityAt call above did not
  // record its point. With a World shown, even a miss records it.
  EXPECT_FALSE(s.hoverPoint(&x, &y));
  int32_t row = -1, column = -1;
  EXPECT_FALSE(s.tileAt(1, 1, 1, &row, &column));
  float corners[8];
  EXPECT_FALSE(s.entityQuad(1, corners));
  EXPECT_EQ(s.aliveEntityCount(), 0u);
}

TEST(Picking, GridMapsAnswerByLayerThenSlot) {
  Session s;
  startGame(s,
            "    world.spawn(map=GridMap(rows=4, columns=4, size=(8, 8), image='tiles'), x=0, y=0, layer=2,"
            " name='high')\n"
            "    world.spawn(map=GridMap(rows=4, columns=4, size=(8, 8), image='tiles'), x=0, y=0, layer=1,"
            " name='low')\n"
            "    world.spawn(map=GridMap(rows=4, columns=4, size=(8, 8), image='tiles'), x=100, y=0, layer=1,"
            " name='first')\n"
            "    world.spawn(map=GridMap(rows=4, columns=4, size=(8, 8), image='tiles'), x=100, y=0, layer=1,"
            " name='second')\n"
            "    world.spawn(map=GridMap(rows=4, columns=4, size=(8, 8)), x=200, y=0, layer=5, name='bare')\n"
            "    world.spawn(map=GridMap(rows=4, columns=4, size=(8, 8), image='tiles'), x=200, y=0, layer=1,"
            " name='seen')\n"
            "    world.spawn(map=GridMap(rows=4, columns=4, size=(8, 8), image='tiles'), x=200, y=0, layer=9,"
            " visible=False, name='hidden')\n"
            "    world.spawn(sprite=Sprite('box'), x=20, y=20, name='sprite')\n");
  struct Case {
    float x, y;
    const char* expected;
  };
  // Each map is 4 * 8 = 32 units a side. At 5, 5 layer 2 beats layer 1 although 'low' was spawned
  // later; at 110, 5 the layers are equal and the later slot wins. At 210, 5 'bare' has no image
  // and 'hidden' is not visible, so their higher layers do not count and 'seen' answers. At 22, 22
  // the sprite wins over both maps beneath it.
  const Case cases[] = {{5, 5, "high"},      {110, 5, "second"}, {210, 5, "seen"},
                        {22, 22, "sprite"},  {300, 5, nullptr},  {5, 40, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(s.entityAt(c.x, c.y), c.expected ? named(s, c.expected) : 0u);
  }
}

TEST(Picking, MapCellsFollowTheMapsTransformAndWrapping) {
  Session s;
  // Five columns and four rows of 8 units make a map 40 wide and 32 high; the unequal counts
  // expose a swapped row and column. Scale 2 makes the cells 16 units, so 217 in 'scaled' is (217
  // - 200) / 16, column 1. A map with scale 0 or with no rows has no cell to find.
  startGame(s,
            "    world.spawn(map=GridMap(rows=4, columns=5, size=(8, 8), image='tiles'), x=100, y=50,"
            " name='plain')\n"
            "    world.spawn(map=GridMap(rows=4, columns=5, size=(8, 8), image='tiles', wrap_x=True,"
            " wrap_y=True), x=100, y=100, name='wrapping')\n"
            "    world.spawn(map=GridMap(rows=4, columns=5, size=(8, 8), image='tiles'), x=200, y=20, scale=2,"
            " name='scaled')\n"
            "    world.spawn(map=GridMap(rows=4, columns=5, size=(8, 8), image='tiles'), x=200, y=120, scale=0,"
            " name='flat')\n"
            "    world.spawn(map=GridMap(rows=0, columns=5, size=(8, 8), image='tiles'), x=0, y=0, name='empty')\n"
            "    world.spawn(sprite=Sprite('box'), x=0, y=0, name='box')\n");
  // For a case that is not found, `row` and `column` are fillers and are not compared.
  struct Case {
    const char* map;
    float x, y;
    bool found;
    int32_t row, column;
  };
  // In 'plain' the point 117, 75 is 17 right and 25 down from the map's corner, so column 2 and
  // row 3; 140 is already outside, as the right edge is exclusive. In 'wrapping' x = 99 is one
  // unit left of the corner, column -1, which wraps to 4, and x = 60 is column -5, which wraps to
  // 0. This needs division that rounds down and a remainder that is never negative.
  const Case cases[] = {
      {"plain", 100.5f, 50.5f, true, 0, 0},    {"plain", 117, 75, true, 3, 2},
      {"plain", 139.9f, 81.9f, true, 3, 4},    {"plain", 140, 60, false, 0, 0},
      {"plain", 99, 60, false, 0, 0},          {"plain", 110, 49, false, 0, 0},
      {"wrapping", 99, 101, true, 0, 4},       {"wrapping", 141, 99, true, 3, 0},
      {"wrapping", 60, 140, true, 1, 0},       {"scaled", 217, 37, true, 1, 1},
      {"scaled", 279, 83, true, 3, 4},         {"scaled", 281, 30, false, 0, 0},
      {"flat", 200, 120, false, 0, 0},         {"empty", 1, 1, false, 0, 0},
      {"box", 1, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.x) + ", " + std::to_string(c.y));
    // -7 is no valid cell, so it shows whether a miss leaves the caller's row and column
    // untouched.
    int32_t row = -7, column = -7;
    EXPECT_EQ(s.tileAt(named(s, c.map), c.x, c.y, &row, &column), c.found);
    EXPECT_EQ(row, c.found ? c.row : -7);
    EXPECT_EQ(column, c.found ? c.column : -7);
  }
  int32_t row = 0, column = 0;
  EXPECT_FALSE(s.tileAt(0, 117, 75, &row, &column));
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Bounds alone cannot refuse these points, because a wrapping map has a cell for coordinates far
  // outside it. 3e38 is a finite float but far beyond int32_t, and converting such a value, a NaN
  // or an infinity to an integer is undefined in C++.
  EXPECT_FALSE(s.tileAt(named(s, "wrapping"), nan, 101, &row, &column));
  EXPECT_FALSE(s.tileAt(named(s, "wrapping"), inf, 101, &row, &column));
  EXPECT_FALSE(s.tileAt(named(s, "wrapping"), 3e38f, 101, &row, &column));
}

// An entity that draws nothing is found at its own place, not at the picture's corner.
TEST(Picking, TheQuadOfAnEntityWithoutASpriteIsItsPlace) {
  Session s;
  startGame(s, "    world.spawn(x=30, y=40, name='marker')\n");
  ASSERT_NE(s.render(), nullptr);
  // Four corners as x, y pairs: corner i is at 2 * i and 2 * i + 1. With no sprite to give a size,
  // the four fall together on the entity's position.
  float corners[8] = {};
  ASSERT_TRUE(s.entityQuad(named(s, "marker"), corners));
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(corners[2 * i], 30) << i;
    EXPECT_FLOAT_EQ(corners[2 * i + 1], 40) << i;
  }
}

TEST(Picking, TheQuadIsTheOneThePictureDraws) {
  Session s;
  // The rotation tilts the quad, so corners computed from position and size alone would not match
  // the drawn vertices.
  startGame(s, "    world.spawn(sprite=Sprite('box'), x=30, y=40, rotation=30, name='box')\n");
  const KLUGamePicture* p = s.render();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->commandCount, 1u);
  // Taken by value, because `p` points to a picture the session owns and a later render may
  // rebuild its commands.
  const EngineDrawCommand drawn = p->commands[0];
  float corners[8] = {};
  ASSERT_TRUE(s.entityQuad(named(s, "box"), corners));
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(corners[2 * i], drawn.vertices[i].x) << i;
    EXPECT_FLOAT_EQ(corners[2 * i + 1], drawn.vertices[i].y) << i;
  }
  EXPECT_FALSE(s.entityQuad(0, corners));
  // Adding 1 << 32 leaves the low half of the handle alone and changes the upper half, so the slot
  // is right but the handle is not that of the living entity. Matching the slot alone would accept
  // it.
  EXPECT_FALSE(s.entityQuad(named(s, "box") + (uint64_t(1) << 32), corners));  // another generation
  // Asking prepared the World in the Engine: the picture is rebuilt, the same.
  const uint32_t serial = p->serial;
  p = s.render();
  EXPECT_EQ(p->serial, serial);
  EXPECT_EQ(p->commandCount, 1u);
  EXPECT_EQ(0, std::memcmp(&p->commands[0], &drawn, sizeof drawn));
}

TEST(Picking, SelectingMovesTheCounterOnceAndARunStartClearsIt) {
  Session s;
  startGame(s, "    world.spawn(name='one')\n");
  const uint32_t changes = s.changeCounter();
  s.select(named(s, "one"));
  s.select(named(s, "one"));
  // Selecting what is already selected is no change, so two calls move the counter by one.
  EXPECT_EQ(s.changeCounter(), changes + 1);
  EXPECT_EQ(s.selected(), named(s, "one"));
  s.start(0);
  EXPECT_EQ(s.selected(), 0u);
}

// One entity more every frame, each 10 further right, and a rectangle over it.
constexpr const char* kGrowing = "    pass\nn = 0\n";
// Entity k stands at x = 10 * k and its box is 8 wide, so neighbours leave a gap of 2 and a point
// picks at most one of them. The rectangle gives each frame something drawn by the script besides
// its sprites.
constexpr const char* kGrowingUpdate =
    "    global n\n"
    "    n += 1\n"
    "    world.spawn(sprite=Sprite('box'), x=10 * n, y=100, name='n' + str(n))\n"
    "    draw.rect(10 * n, 0, 4, 4, fill=(1, 0, 0))\n";

TEST(Picking, KeptFramesArePickedAndCountedAsTheyStood) {
  Session s;
  startGame(s, kGrowing, kGrowingUpdate);
  for (int i = 0; i < 9; ++i) s.step();
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  const uint32_t now = s.currentFrame();
  const uint32_t alive = s.aliveEntityCount();
  ASSERT_GT(alive, 5u);
  s.seek(now - 4);
  // One entity is spawned per frame and none is removed, so four frames back there are four fewer.
  EXPECT_EQ(s.aliveEntityCount(), alive - 4);
  // The newest entity of that frame stood where the live game has another.
  const World* shown = s.shownWorld();
  ASSERT_NE(shown, nullptr);
  // With no removals, slot numbers follow the order of spawning. If nine are alive, this is entity
  // 5 at x = 50, the newest one four frames ago.
  const float oldX = shown->transform(shown->handleAt(alive - 4).index).x;
  EXPECT_EQ(oldX, 10.0f * float(alive - 4));
  EXPECT_NE(s.entityAt(oldX + 1, 101), 0u);
  // 40 further right is the place of the entity spawned four frames later: 91 lies in the box at
  // 90 if nine are alive. It must be missing from the kept frame and found again once the live
  // frame is shown.
  EXPECT_EQ(s.entityAt(oldX + 1 + 40, 101), 0u);
  s.seek(now);  // the current frame is live
  EXPECT_EQ(s.aliveEntityCount(), alive);
  EXPECT_NE(s.entityAt(oldX + 1 + 40, 101), 0u);
}

TEST(KeptPicture, AKeptFrameIsDrawnAsItWasLive) {
  Session s;
  startGame(s, kGrowing, kGrowingUpdate);
  std::vector<std::vector<uint8_t>> live;  // each frame's commands as bytes
  for (int i = 0; i < 6; ++i) {
    s.step();
    const KLUGamePicture* p = s.render();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->frame, s.currentFrame());
    const auto* bytes = reinterpret_cast<const uint8_t*>(p->commands);
    // The bytes are copied at once, so later renders cannot alter what the kept frames are
    // compared with.
    live.emplace_back(bytes, bytes + sizeof(EngineDrawCommand) * p->commandCount);
  }
  // If the frames looked alike, a picture of the wrong frame would pass the comparisons below.
  ASSERT_NE(live[4], live[5]);
  const uint32_t now = s.currentFrame();
  // live[5] is the current frame, so going `back` frames means live[5 - back]: 1 gives live[4] and
  // 5 gives live[0].
  for (uint32_t back = 1; back < 6; ++back) {
    SCOPED_TRACE(back);
    s.seek(now - back);
    const KLUGamePicture* p = s.render();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->frame, now - back);
    const auto* bytes = reinterpret_cast<const uint8_t*>(p->commands);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof(EngineDrawCommand) * p->commandCount),
              live[5 - back]);
    // Another kept frame into a copy, and the shown one unchanged by it.
    klu::game::GamePictureCopy copy;
    // The copy holds its commands in its own vector, so a second frame can be drawn while an older
    // one stays shown. Here it is the newest frame, and its commands must equal live[5].
    ASSERT_TRUE(s.renderFrame(now, &copy));
    EXPECT_EQ(copy.picture.frame, now);
    // 2147483648 is 2 to the 31st, so a copy's serial has its top bit set.
    EXPECT_GE(copy.picture.serial, 2147483648u);
    const auto* copied = reinterpret_cast<const uint8_t*>(copy.commands.data());
    EXPECT_EQ(std::vector<uint8_t>(copied, copied + sizeof(EngineDrawCommand) * copy.commands.size()), live[5]);
    // The same pointer comes back: drawing into a copy did not replace the shown picture.
    EXPECT_EQ(s.render(), p);
  }
  s.seek(now);  // the current frame draws live
  const KLUGamePicture* p = s.render();
  EXPECT_EQ(p->frame, now);
  const auto* bytes = reinterpret_cast<const uint8_t*>(p->commands);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof(EngineDrawCommand) * p->commandCount), live[5]);
  klu::game::GamePictureCopy copy;
  // A frame that has not been played yet cannot be drawn, and the call says so by returning false.
  EXPECT_FALSE(s.renderFrame(now + 1, &copy));
}

TEST(KeptPicture, FramesThatFellOutOfTheHistoryAreNotDrawn) {
  Session s;
  startGame(s, kGrowing, "    pass\n");
  // With a window of 300 frames, a run at frame 310 keeps 11 to 310. Frame 10 is then the newest
  // one dropped, and 11 the oldest that can still be drawn.
  for (int i = 0; i < 310; ++i) s.step();
  uint32_t first = 0, last = 0;
  s.keptRange(&first, &last);
  ASSERT_GT(first, 5u);
  klu::game::GamePictureCopy copy;
  EXPECT_FALSE(s.renderFrame(first - 1, &copy));
  EXPECT_TRUE(s.renderFrame(first, &copy));
  EXPECT_EQ(copy.picture.frame, first);
}

TEST(ShownFrame, TheDescriptionKnowsThePointerCellWhenTheGameHolds) {
  Session s;
  startGame(s, "    world.spawn(map=GridMap(rows=4, columns=5, size=(8, 8), image='tiles'), x=100, y=50,"
               " name='map')\n");
  s.select(named(s, "map"));
  // Called for the point it leaves behind: the description looks up the pointer's cell in the
  // selected map. The map's corner is at 100, 50, so 117, 75 is row 3, column 2.
  s.entityAt(117, 75);
  klu::DescribedFrame running = klu::describeShownFrame(s);
  // The selection and the pointer are both set, yet no cell is given while the game runs; pausing
  // alone makes it appear.
  EXPECT_FALSE(running.hasPointerCell);
  EXPECT_TRUE(running.live);
  EXPECT_EQ(running.engine, s.engine());
  EXPECT_EQ(running.imageName(1), "tiles");
  s.setPaused(true);
  klu::DescribedFrame paused = klu::describeShownFrame(s);
  ASSERT_TRUE(paused.hasPointerCell);
  EXPECT_EQ(paused.pointerRow, 3);
  EXPECT_EQ(paused.pointerColumn, 2);
  // The run still stands at frame 0, where currentFrame() - 1 would wrap round as an unsigned
  // number. One step makes frame 0 a past frame that can be sought.
  s.stepPaused();
  s.seek(s.currentFrame() - 1);
  EXPECT_FALSE(klu::describeShownFrame(s).live);
  s.stop();
  // A stopped session has no Engine to describe, so the pointer is null and readers of the
  // description must allow for that.
  EXPECT_EQ(klu::describeShownFrame(s).engine, nullptr);
}

TEST(ShownFrame, TheWorldInspectionNamesTheSessionsImages) {
  Session s;
  startGame(s, "    world.spawn(sprite=Sprite('box'), x=1, y=2, name='hero')\n");
  const World* shown = s.shownWorld();
  ASSERT_NE(shown, nullptr);
  const std::string json = klu::mcp::worldJson(s, *shown, int(s.currentFrame()), {});
  EXPECT_NE(json.find("\"image\":\"box\""), std::string::npos) << json;
  // The fields come as pairs of a dotted key and a text, and the image must appear under the name
  // the script used.
  const auto fields = klu::mcp::entityFields(s, *shown, named(s, "hero"), nullptr);
  bool found = false;
  // A match stays set through the rest of the loop, so neither the order of the fields nor further
  // fields matter.
  for (const auto& [key, value] : fields) found |= key == "Sprite.image" && value == "box";
  EXPECT_TRUE(found);
}

}  // namespace
