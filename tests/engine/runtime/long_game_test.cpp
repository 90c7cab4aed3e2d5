// A long game that makes and drops many entities every frame keeps to a
// fixed amount of memory: what its frames take, the next frames get back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "script/vm/vm.h"
#include "tests/engine/runtime/game_test_support.h"

namespace {

using game_test::GameRun;

// Bytes the game's VM holds between frames.
uint64_t keptBytes(GameRun& run) { return run.project->runtime->vm()->heap().kept_bytes(); }

TEST(LongGames, ReferencesToComponentsLiveOnlyForTheirFrame) {
  GameRun run({{"main",
                "def update():\n"
                "    for i in range(2000):\n"
                "        e = world.spawn(x=i)\n"
                "        body = e.body\n"
                "        tweens = e.tweens\n"
                "        world.destroy(e)\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  for (int i = 0; i < 50; ++i) run.frame();
  ASSERT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
  const uint64_t settled = keptBytes(run);
  for (int i = 50; i < 2000 && !run.engine->runtimeFailed; ++i) run.frame();
  EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
  EXPECT_EQ(run.engine->frame, 1999u);
  EXPECT_LE(keptBytes(run), settled + 4096) << "kept after 50 frames: " << settled;
}

// A reference is made afresh for each read, yet two of one entity's
// component are equal, and one kept in a global past its frame still names
// the entity.
TEST(LongGames, AKeptReferenceEqualsAFreshOne) {
  GameRun run({{"main",
                "hero = None\n"
                "kept = None\n"
                "def start():\n"
                "    global hero, kept\n"
                "    hero = world.spawn(x=1)\n"
                "    kept = hero.tweens\n"
                "def update():\n"
                "    other = world.spawn(x=2)\n"
                "    print(kept == hero.tweens, hero.body == hero.body, hero.body == other.body)\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  EXPECT_EQ(run.textsOverFrames(3), (std::vector<std::string>(3, "True True False")));
  EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
}

}  // namespace
