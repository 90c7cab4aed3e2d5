// The frame update: the order of the scripts' calls, the step gate, hit
// delivery, failures copied from the runtime, the cameras' countdown and
// sprite animations fed from the sprite information.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "tests/engine/core/engine_fake_runtime.h"
#include "tests/engine/core/test_platform.h"

namespace {

// Steps a small scene through Engine::update and checks what each frame leaves behind. Scene joins
// a test platform, an Engine and a recording runtime around one body that moves towards a solid
// tile, so the body's x tells how many world steps ran. The runtime's call list gives the order of
// the script calls, and its result flags let a test make one of them fail. Start-up happens in the
// constructor, so the first step of a test is frame 0.
constexpr int32_t kOnePixel = 0x10000;

// A 4 x 4 map with a solid tile at row 0, column 2 and a body moving right
// into it, so every stepped frame reports a tile hit.
struct Scene {
  TestPlatform platform;
  FakeRuntime runtime;
  // Members are built in the order written and destroyed in reverse, so the platform and the
  // runtime both outlive the Engine that points at them.
  Engine engine{&platform};
  Entity mover;

  explicit Scene(bool withRuntime = true) {
    World& w = engine.world;
    Entity map = w.spawn(0);
    GridMapComponent& grid = w.gridMaps()[map];
    grid.rows = grid.columns = 4;
    grid.tileWidth = grid.tileHeight = 16;
    grid.cells.assign(16, MapCell{});
    // Cells are stored row by row: row 0, column 2 of four columns is index 0 * 4 + 2 = 2, which
    // covers x 32 to 48. The 3 is the tag the hit reports.
    grid.cells[2] = MapCell{1, 3, 0, 0};
    mover = w.spawn(0);
    EXPECT_TRUE(w.attach(mover, map));
    GridBody& b = w.body(mover.index);
    b.present = 1;
    b.mask = 0xFFFFFFFFu;
    b.x = 20;
    b.width = b.height = 8;
    // The move is in 1/65536 of a pixel while x is in whole pixels, so this adds one to x on each
    // free step.
    b.moveX = kOnePixel;
    if (withRuntime) engine.setRuntime(&runtime);
    testing::internal::CaptureStdout();
    engine.start();
    testing::internal::GetCapturedStdout();
    // Drops the calls made by start, so a test's expected list begins with its own first frame.
    runtime.calls.clear();
  }
  // Runs before the members are destroyed, so the runtime is still alive when the Engine lets go
  // of it.
  ~Scene() { engine.setRuntime(nullptr); }
  void step() { engine.update(InputSnapshot{}, nullptr); }
  int32_t x() { return engine.world.body(mover.index).x; }
};

}  // namespace

TEST(EngineFrame, TheFirstFrameAsksNoGateAndLaterFramesDo) {
  Scene s;
  s.step();
  EXPECT_EQ(s.runtime.calls, (std::vector<std::string>{"begin_frame main 0", "end_frame"}));
  EXPECT_TRUE(s.engine.started);
  EXPECT_EQ(s.engine.frame, 0u);
  EXPECT_EQ(s.x(), 21);
  s.runtime.calls.clear();
  s.step();
  EXPECT_EQ(s.runtime.calls, (std::vector<std::string>{"begin_frame main 1", "gate", "end_frame"}));
  EXPECT_EQ(s.engine.frame, 1u);
  EXPECT_EQ(s.x(), 22);
}

TEST(EngineFrame, AGateThatClearsTheStepFlagStopsTheWorldAndItsHits) {
  Scene s;
  s.step();
  s.runtime.gateSteps = false;
  for (int i = 0; i < 5; ++i) s.step();
  // Only frame 0, which asks no gate, moved the body from 20 to 21.
  EXPECT_EQ(s.x(), 21);
  EXPECT_TRUE(s.runtime.delivered.empty());
  EXPECT_FALSE(s.engine.runtimeFailed);
}

TEST(EngineFrame, HitsReachTheRuntimeBeforeTheFrameEnds) {
  Scene s;
  // The body stops against the tile at x = 32 - 8 = 24 after three pixels.
  for (int i = 0; i < 5; ++i) s.step();
  EXPECT_EQ(s.x(), 24);
  // Stops the test here when nothing was delivered, since back() on an empty vector is undefined.
  ASSERT_FALSE(s.runtime.delivered.empty());
  const TileHit& hit = s.runtime.delivered.back().tiles.at(0);
  EXPECT_EQ(hit.mover, s.mover);
  EXPECT_EQ(hit.row, 0);
  EXPECT_EQ(hit.column, 2);
  EXPECT_EQ(hit.tag, 3);
  const std::vector<std::string> last(s.runtime.calls.end() - 4, s.runtime.calls.end());
  EXPECT_EQ(last, (std::vector<std::string>{"begin_frame main 4", "gate", "hits 1 0", "end_frame"}));
}

TEST(EngineFrame, FailedRuntimeCallsAreCopiedAndTheFrameGoesOn) {
  struct Case {
    const char* name;
    bool FakeRuntime::*result;
    const char* kind;
  };
  const Case cases[] = {
      {"begin_frame", &FakeRuntime::beginResult, "ZeroDivisionError"},
      {"step gate", &FakeRuntime::gateResult, "TypeError"},
      {"hit hooks", &FakeRuntime::hitsResult, "KeyError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    // The gate is not asked on frame 0, so the failure is set only after it.
    s.step();
    // The member access binds before the pointer-to-member operator, so this reads as
    // s.runtime.*(c.result).
    s.runtime.*c.result = false;
    s.runtime.fail(c.kind, "failed");
    // Four more frames bring the body against the tile; with fewer, deliver_hits might never be
    // called and its case would test nothing.
    for (int i = 0; i < 4; ++i) s.step();
    EXPECT_TRUE(s.engine.runtimeFailed);
    EXPECT_STREQ(s.engine.runtimeFailure.kind_name, c.kind);
    EXPECT_STREQ(s.engine.runtimeFailure.message, "failed");
    EXPECT_EQ(s.runtime.calls.back(), "end_frame");
    EXPECT_EQ(s.engine.frame, 4u);
    // A failed gate leaves its flag as set; this one says step.
    EXPECT_EQ(s.x(), 24);
  }
}

TEST(EngineFrame, TheFrameEmptiesLastFramesConsoleLinesAndDrawCommands) {
  Scene s;
  s.engine.world.log(kLogEngine, "old", 0);
  s.engine.drawLine(0, 0, 10, 0, 2, 1, 1, 1, 1);
  ASSERT_EQ(s.engine.immediateCommands.size(), 1u);
  // The fake's begin_frame neither logs nor draws, so anything still in the lists would be left
  // over from before the step.
  s.step();
  EXPECT_TRUE(s.engine.world.consoleLines().empty());
  EXPECT_TRUE(s.engine.immediateCommands.empty());
}

TEST(EngineFrame, CameraShakeAndFlashCountDownWithTheSeed) {
  Scene s;
  Entity cam = s.engine.world.spawn(0);
  CameraComponent& camera = s.engine.world.cameras()[cam];
  camera.shakeFramesLeft = 2;
  camera.shakeSeed = 0;
  camera.flashFramesLeft = 1;
  const struct {
    uint32_t left;
    // The seed moves as seed * 1664525 + 1013904223 modulo 2^32, and only while shake frames
    // remain: 0 becomes 1013904223, then 1196435762, then stays. The counters are unsigned and
    // must stop at 0 instead of wrapping.
    uint32_t seed;
    uint32_t flash;
  } after[] = {{1, 1013904223u, 0}, {0, 1196435762u, 0}, {0, 1196435762u, 0}, {0, 1196435762u, 0}};
  for (const auto& a : after) {
    s.step();
    const CameraComponent& c = s.engine.world.cameras().at(cam);
    EXPECT_EQ(c.shakeFramesLeft, a.left);
    EXPECT_EQ(c.shakeSeed, a.seed);
    EXPECT_EQ(c.flashFramesLeft, a.flash);
  }
}

TEST(EngineFrame, SpriteAnimationsReadTheSpriteInformationCache) {
  Scene s;
  s.platform.addImage("hero", 32, 16, 5);
  s.platform.files["hero.meta.json"] =
      R"({"gridSize":16,"animations":[{"name":"walk","fps":30,"tiles":[0,1]}]})";
  Entity hero = s.engine.world.spawn(0);
  s.engine.world.sprite(hero.index).imageId = 5;
  SpriteAnimation walk;
  walk.entity = hero;
  walk.imageId = 5;
  s.engine.world.startSpriteAnimation(walk);
  // Without an entry for the image the animation is dropped.
  s.step();
  EXPECT_EQ(s.engine.world.findSpriteAnimation(hero), nullptr);
  s.engine.spriteInfo(5, "hero.png");
  // The first animation was dropped, so filling the cache does not bring it back; it has to be
  // started again.
  s.engine.world.startSpriteAnimation(walk);
  s.step();
  ASSERT_NE(s.engine.world.findSpriteAnimation(hero), nullptr);
  // The step shows tile 1 of the 16 pixel grid, whose left edge is 1 * 16.
  EXPECT_EQ(s.engine.world.sprite(hero.index).source[0], 16.0f);
  EXPECT_EQ(s.engine.world.sprite(hero.index).source[2], 16.0f);
}

TEST(EngineFrame, PhaseTimesAreSetAndNeverNegative) {
  Scene s;
  float audio[kAudioFramesPerUpdate * 2];
  s.engine.update(InputSnapshot{}, audio);
  const EnginePhaseTimes& t = s.engine.phaseTimes;
  for (int64_t phase : {t.motion, t.scripts, t.worldStep, t.hitDelivery, t.drawLists, t.audio, t.wholeFrame})
    EXPECT_GE(phase, 0);
  // These phases run one after another inside the frame, so their sum cannot exceed the whole.
  EXPECT_GE(t.wholeFrame, t.motion + t.scripts + t.worldStep);
  // The update does not draw the picture, so no render time is set.
  EXPECT_EQ(t.render, 0);
}

TEST(EngineFrame, TheFrameFillsTheDrawListsOfTheWorld) {
  Scene s;
  Entity e = s.engine.world.spawn(3);
  Sprite& sp = s.engine.world.sprite(e.index);
  sp.imageId = 1;
  sp.source[2] = sp.source[3] = 8;
  s.step();
  // The map and its body are visible on layer 0 too.
  EXPECT_EQ(s.engine.drawBuckets.layersInUse, (std::vector<uint8_t>{0, 3}));
  // The matrices are indexed by entity slot, so the list must reach past the highest slot used.
  EXPECT_GT(s.engine.worldMatrices.size(), size_t(e.index));
}
