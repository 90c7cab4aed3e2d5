// The same game run twice from the same inputs gives the same World after
// every frame; the World hash that shows it tells apart Worlds that differ
// in any part of their state.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/engine/runtime/game_test_support.h"
#include "tests/engine/world/world_hash.h"

namespace {

using game_test::GameRun;

// Movers spawned, moved, bounced, destroyed and replaced by rules of the
// frame number alone, with a component, names, logs and prints.
std::string game(int seed) {
  // The numbers come from the script's own generator: state stays below 2147483648, so the product
  // stays under 2.4e18 and fits a signed 64-bit integer. update() draws a number for each mover it
  // visits and add_mover() draws from the same state, so another visiting order would hand the
  // movers other numbers. The age limit is 20 to 49, so a mover goes at age 21 at the earliest and
  // 50 at the latest, and 90 frames replace the whole first set.
  return "component Mover:\n"
         "  dx: float\n"
         "  dy: float\n"
         "  age: int\n"
         "SEED = " + std::to_string(seed) + "\n"
         "state = SEED\n"
         "def next_number():\n"
         "    global state\n"
         "    state = (state * 1103515245 + 12345) % 2147483648\n"
         "    return state\n"
         "def add_mover():\n"
         "    n = next_number()\n"
         "    world.spawn(x=n % 320, y=(n // 320) % 180, name='m' + str(n % 1000),\n"
         "                Mover={'dx': (n % 7) - 3, 'dy': (n % 5) - 2, 'age': 0})\n"
         "def start():\n"
         "    for i in range(40):\n"
         "        add_mover()\n"
         "def update():\n"
         "    for e in world.all('Mover'):\n"
         "        e.x = e.x + e.Mover.dx\n"
         "        e.y = e.y + e.Mover.dy\n"
         "        e.Mover.age = e.Mover.age + 1\n"
         "        if e.x < 0 or e.x > 320:\n"
         "            e.Mover.dx = -e.Mover.dx\n"
         "        if e.Mover.age > 20 + next_number() % 30:\n"
         "            world.destroy(e)\n"
         "            add_mover()\n"
         "    if time.frame % 10 == 0:\n"
         "        log('frame ' + str(time.frame))\n"
         "        print(len(world.all('Mover')))\n";
}

// What the session would feed the run: keys and the pointer by frame.
InputSnapshot inputFor(int frame) {
  InputSnapshot in;
  in.pointerX = float(frame * 3 % 320);
  in.pointerY = float(frame * 7 % 180);
  // Held for two frames and released for two: down in frames 0 and 1, up in 2 and 3, down again in
  // 4.
  in.keys[32].down = frame % 4 < 2;
  // Frames 0, 1 and 2 press keys 65, 66 and 67 in turn; the snapshot is new each time, so the key
  // of the frame before is up again.
  in.keys[65 + frame % 3].down = 1;
  in.mouseButtons[0].down = frame % 9 == 0;
  return in;
}

constexpr int kFrames = 90;

// Gives one hash a frame, or an empty vector when the game does not compile, so callers check the
// size before they compare or index.
std::vector<uint64_t> frameHashes(int seed) {
  GameRun run({{"main", game(seed)}});
  EXPECT_TRUE(run.project) << run.compileError;
  if (!run.project) return {};
  // A map with two bodies, so collisions are part of the state.
  World& w = run.engine->world;
  const Entity map = w.spawn(0);
  GridMapComponent& m = w.gridMaps()[map];
  m.rows = m.columns = 8;
  m.tileWidth = m.tileHeight = 16;
  m.cells.assign(64, MapCell{});
  // Index 5 is row 0, column 5 of 8, so with 16-pixel tiles the cell spans x 80 to 96.
  m.cells[5] = MapCell{1, 2, 0, 0};
  for (int32_t x : {0, 40}) {
    const Entity e = w.spawn(0);
    EXPECT_TRUE(w.attach(e, map));
    GridBody& b = w.body(e.index);
    b.present = 1;
    b.mask = 0xFFFFFFFFu;
    b.x = x;
    b.width = b.height = 8;
    // In 16.16 fixed point this is 1.5 pixels a frame to the right and 0.5 to the left. The gap
    // between x 8 and x 40 closes by 2 pixels a frame, so the bodies meet after about 16 steps,
    // well within the run.
    b.moveX = x == 0 ? 0x18000 : -0x8000;
  }
  // log() writes to standard output when no sink is set; the capture keeps those lines out of the
  // test's output, and its text is dropped after the loop.
  testing::internal::CaptureStdout();
  run.start();
  std::vector<uint64_t> hashes;
  for (int f = 0; f < kFrames; ++f) {
    run.frame(inputFor(f));
    hashes.push_back(world_hash::hashWorld(run.engine->world));
  }
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
  // Frame 0 runs start() and not update(), so the script prints at frames 10, 20 and so on up to
  // 80: 90 / 10 - 1 = 8 lines.
  EXPECT_EQ(run.takePrinted().size(), size_t(kFrames / 10 - 1));
  return hashes;
}

TEST(GameDeterminism, TheSameGameFromTheSameInputsGivesTheSameWorldEveryFrame) {
  const std::vector<uint64_t> first = frameHashes(7);
  const std::vector<uint64_t> second = frameHashes(7);
  // Two runs that failed to compile would give equal empty vectors, so the length is checked
  // before the comparison.
  ASSERT_EQ(first.size(), size_t(kFrames));
  EXPECT_EQ(first, second);
  // The game changes its World from frame to frame.
  EXPECT_GT(std::set<uint64_t>(first.begin(), first.end()).size(), size_t(kFrames - 2));
  // Another seed is another game from its first frame on.
  const std::vector<uint64_t> other = frameHashes(8);
  ASSERT_EQ(other.size(), size_t(kFrames));
  for (int f = 0; f < kFrames; ++f) EXPECT_NE(first[f], other[f]) << f;
}

TEST(WorldHash, EveryPartOfTheStateCounts) {
  // The changes below reach this entity through slot 1, the first one a new World hands out, so
  // base() has to spawn it before anything else.
  auto base = [] {
    World w;
    const Entity e = w.spawn(1);
    w.transform(e.index) = Transform{1, 2, 1, 1, 0};
    return w;
  };
  World reference = base();
  const uint64_t h = world_hash::hashWorld(reference);
  // A second World built the same way must hash the same, or the differences below would say
  // nothing about the changes.
  EXPECT_EQ(world_hash::hashWorld(base()), h);
  using Change = void (*)(World&);
  const Change changes[] = {
      [](World& w) { w.spawn(1); },
      [](World& w) { w.transform(1).x = 1.5f; },
      [](World& w) { w.setLayer(1, 2); },
      [](World& w) { w.setVisible(1, false); },
      [](World& w) { w.setName(w.handleAt(1), "hero"); },
      [](World& w) { w.sprite(1).imageId = 3; },
      [](World& w) { w.body(1).remainderX = 1; },
      [](World& w) { w.shape(1).kind = kShapeCircle; },
      [](World& w) { w.cameras()[w.handleAt(1)].zoom = 2; },
      [](World& w) { w.sounds()[w.handleAt(1)].pitch = 2; },
      [](World& w) { w.music()[w.handleAt(1)].pan = 1; },
      [](World& w) { w.gridMaps()[w.handleAt(1)].rows = 1; },
      [](World& w) { w.meshes()[w.handleAt(1)].mode = 1; },
      [](World& w) { w.setText(w.handleAt(1), TextComponent{}, "hi"); },
      [](World& w) {
        ComponentField f;
        f.nameHash = 1;
        f.width = 4;
        w.addPool(99, ComponentPool("Score", {f}));
      },
      [](World& w) { w.storedValues()["best"].intValue = 3; },
      [](World& w) { w.markStoredValuesChanged(); },
      [](World& w) { w.log(kLogScript, "hello", 0); },
      [](World& w) { w.destroy(w.handleAt(1)); },
  };
  // Each change starts from a fresh base World, so none can hide behind an earlier one. The
  // lambdas have no names, so the traced index tells which entry failed.
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    World changed = base();
    changes[i](changed);
    EXPECT_NE(world_hash::hashWorld(changed), h);
  }
}

}  // namespace
