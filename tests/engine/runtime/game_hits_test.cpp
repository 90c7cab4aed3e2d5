// Hit hooks in whole games: collisions of bodies with tiles and with each
// other reach main.py's and the mechanics' hit hooks with their arguments,
// and a closed gate skips the World's step, so the frame has no hits.
// world.spawn does not give bodies or maps yet, so the test builds them in
// the World before the run starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/runtime/game_test_support.h"

namespace {

using game_test::GameRun;

constexpr int32_t kOne = 0x10000;  // one pixel in 16.16 fixed point

// A 4 x 8 map of 16-pixel tiles with a solid column 5 tagged 3, and bodies
// on it.
struct Level {
  World& w;
  Entity map;
  explicit Level(World& world) : w(world) {
    map = w.spawn(0);
    w.transform(map.index) = Transform{0, 0, 1, 1, 0};
    GridMapComponent& m = w.gridMaps()[map];
    m.rows = 4;
    m.columns = 8;
    m.tileWidth = m.tileHeight = 16;
    m.cells.assign(32, MapCell{});
    for (int row = 0; row < 4; ++row) m.cells[size_t(row) * 8 + 5] = MapCell{1, 3, 0, 0};
  }
  Entity body(const char* name, int32_t x, int32_t y, int32_t moveX) {
    const Entity e = w.spawn(0);
    w.transform(e.index) = Transform{0, 0, 1, 1, 0};
    EXPECT_TRUE(w.attach(e, map));
    w.setName(e, name);
    GridBody& b = w.body(e.index);
    b.present = 1;
    b.mask = 0xFFFFFFFFu;
    b.x = x;
    b.y = y;
    b.width = b.height = 8;
    b.moveX = moveX;
    return e;
  }
};

const char* const kMainHits =
    "def on_hit_tile(e, tile):\n"
    "    print('tile', e.name, tile.row, tile.column, tile.tag)\n"
    "def on_hit_body(a, b):\n"
    "    print('body', a.name, b.name)\n";

TEST(GameHits, ABodyRunningIntoATileCallsOnHitTile) {
  GameRun run({{"main", kMainHits}});
  ASSERT_TRUE(run.project) << run.compileError;
  Level level(run.engine->world);
  level.body("runner", 70, 16, 2 * kOne);  // reaches column 5 at x 72
  run.start();
  const std::vector<std::string> printed = run.textsOverFrames(3);
  EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[0], "tile runner 1 5 3");
}

TEST(GameHits, TwoBodiesMeetingCallOnHitBodyWithBoth) {
  GameRun run({{"main", kMainHits}});
  ASSERT_TRUE(run.project) << run.compileError;
  Level level(run.engine->world);
  level.body("left", 0, 0, 4 * kOne);
  level.body("right", 20, 0, 0);
  run.start();
  const std::vector<std::string> printed = run.textsOverFrames(4);
  EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[0], "body left right");
}

TEST(GameHits, MechanicsHitHooksRunBeforeMains) {
  GameRun run({{"main", kMainHits},
               {"bump", "def on_hit_body(a, b):\n    print('bump', a.name)\n"}},
              "{\"mechanics\": [{\"id\": \"bump\", \"hooks\": {\"on_hit_body\": true}}]}");
  ASSERT_TRUE(run.project) << run.compileError;
  Level level(run.engine->world);
  level.body("left", 0, 0, 4 * kOne);
  level.body("right", 20, 0, 0);
  run.start();
  std::vector<std::string> printed;
  for (int i = 0; i < 4 && printed.empty(); ++i) {
    run.frame();
    printed = run.takeTexts();
  }
  EXPECT_EQ(printed, (std::vector<std::string>{"bump left", "body left right"}));
}

TEST(GameHits, AFailingHitHookIsTheRunsFailure) {
  GameRun run({{"main", "def on_hit_body(a, b):\n    print('hit')\n    a.nothing_here()\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  Level level(run.engine->world);
  level.body("left", 0, 0, 4 * kOne);
  level.body("right", 20, 0, 0);
  run.start();
  for (int i = 0; i < 4 && !run.engine->runtimeFailed; ++i) run.frame();
  ASSERT_TRUE(run.engine->runtimeFailed);
  EXPECT_STREQ(run.engine->runtimeFailure.frames[0].function, "on_hit_body");
  EXPECT_EQ(run.engine->runtimeFailure.frames[0].line, 3);
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"hit"}));
}

// A mechanic whose gate keeps the game paused from the second frame on.
const char* const kPauseSettings =
    "{\"mechanics\": [{\"id\": \"pause\", \"auto\": false, \"hooks\": {\"gate\": \"playing\"}}]}";

TEST(GameHits, AClosedGateStopsTheWorldStepAfterTheFirstFrame) {
  GameRun run({{"main", kMainHits}, {"pause", "def playing():\n    return time.frame < 2\n"}},
              kPauseSettings);
  ASSERT_TRUE(run.project) << run.compileError;
  Level level(run.engine->world);
  const Entity mover = level.body("left", 0, 0, kOne);
  run.start();
  std::vector<int32_t> xs;
  for (int i = 0; i < 4; ++i) {
    run.frame();
    xs.push_back(run.engine->world.body(mover.index).x);
  }
  EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
  // Frame 0 always steps; frame 1 is open; frames 2 and 3 are paused.
  EXPECT_EQ(xs, (std::vector<int32_t>{1, 2, 2, 2}));
}

TEST(GameHits, AFailingGateLetsTheWorldStep) {
  GameRun run({{"main", "pass\n"}, {"pause", "def playing():\n    return [][0]\n"}},
              kPauseSettings);
  ASSERT_TRUE(run.project) << run.compileError;
  Level level(run.engine->world);
  const Entity mover = level.body("left", 0, 0, kOne);
  run.start();
  run.frame();
  EXPECT_FALSE(run.engine->runtimeFailed);
  run.frame();
  EXPECT_TRUE(run.engine->runtimeFailed);
  EXPECT_STREQ(run.engine->runtimeFailure.kind_name, "IndexError");
  EXPECT_EQ(run.engine->world.body(mover.index).x, 2);
}

// A body that runs into a corner is stopped more than once in one frame;
// destroyed at the first hit, it is handed to on_hit_tile again, and the
// warnings about it say that it was destroyed earlier this frame, unlike
// the warning about an entity destroyed in an earlier frame.
TEST(GameHits, ABodyDestroyedAtItsFirstHitIsNamedDestroyedEarlierThisFrame) {
  GameRun run({{"main",
                "gone = None\n"
                "def start():\n"
                "    global gone\n"
                "    level = world.spawn(map=GridMap(rows=4, columns=8, size=(16, 16)))\n"
                "    for column in range(8):\n"
                "        level.map.set(row=3, column=column, tag=1)\n"
                "    level.map.set(row=2, column=3, tag=3)\n"
                "    world.spawn(name='hero', parent=level, body=GridBody(pos=(42, 38), move=(4, 4)))\n"
                "    gone = world.spawn(name='gone')\n"
                "    world.destroy(gone)\n"
                "def update():\n"
                "    if time.frame == 2:\n"
                "        print('earlier', gone.name)\n"
                "def on_hit_tile(entity, tile):\n"
                "    print(entity.name, tile.row, tile.column, tile.tag)\n"
                "    world.destroy(entity)\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  // Each frame's console lines are read after it, as the console keeps only the frame's own.
  std::vector<std::string> printed, console;
  for (int frame = 0; frame < 3; ++frame) {
    run.frame();
    for (std::string& p : run.takeTexts()) printed.push_back(std::move(p));
    for (const std::string& line : run.consoleTexts()) console.push_back(line.substr(0, line.find('\n')));
  }
  EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
  ASSERT_GE(printed.size(), 3u);
  EXPECT_EQ(printed[0], "hero 2 3 3");
  EXPECT_EQ(printed[1].substr(0, 5), "None ");
  EXPECT_EQ(printed.back(), "earlier None");
  const auto gone = std::count_if(printed.begin(), printed.end(), [](const std::string& p) { return p.rfind("None ", 0) == 0; });
  EXPECT_EQ(std::count(console.begin(), console.end(),
                       "reading 'name' on an entity that isn't there: it was destroyed earlier this frame"),
            gone);
  EXPECT_EQ(std::count(console.begin(), console.end(), "reading 'name' on an entity that isn't there"), 1);
}

}  // namespace
