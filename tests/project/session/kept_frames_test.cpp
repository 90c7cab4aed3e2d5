// The session's kept frames: the 300-frame window, the memory budget, seeking
// and the shown frame, the kept draw lists, replaying a run, stop and start.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "tests/engine/world/world_hash.h"
#include "tests/project/project_fixture.h"
#include "tests/project/session/kept_range.h"

namespace {

using klu::game::kLiveFrame;
using klu::game::Session;
using project_test::putText;
using project_test::keptRange;
using world_hash::hashWorld;

// Every frame moves every entity, and every fifth frame adds one and draws
// a line for each fifth frame so far.
constexpr const char* kMovingGame =
    "def start():\n"
    "    for i in range(20):\n"
    "        world.spawn(x=i * 7, y=i * 3)\n"
    "def update():\n"
    "    for e in world.all():\n"
    "        e.x += 1\n"
    "        if input.keyboard.right.down:\n"
    "            e.y += 1 + e.x % 3\n"
    "    if time.frame % 5 == 0:\n"
    "        world.spawn(x=0, y=time.frame)\n"
    "        for k in range(time.frame // 5 % 40):\n"
    "            draw.line(k, 0, k, 10)\n";

// A run of the moving game; `hashes` gets the live World's hash of every frame.
void startMoving(Session& s, std::map<uint32_t, uint64_t>* hashes = nullptr) {
  putText(s, "main.py", kMovingGame);
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  if (hashes) (*hashes)[s.currentFrame()] = hashWorld(s.engine()->world);
}

void stepTappingRight(Session& s, uint32_t frame, std::map<uint32_t, uint64_t>* hashes = nullptr) {
  while (s.currentFrame() < frame && s.engine()) {
    s.setKey(51, s.currentFrame() % 7 < 3);  // right
    s.step();
    if (hashes) (*hashes)[s.currentFrame()] = hashWorld(s.engine()->world);
  }
}

// The application's settings are the process's own; each test leaves them
// as it found them.
class KeptFrames : public ::testing::Test {
 protected:
  void TearDown() override {
    klu::settings::resetAll();
  }
};

TEST_F(KeptFrames, TheLastThreeHundredFramesAreKeptAsCopiesOfTheirWorlds) {
  Session s;
  std::map<uint32_t, uint64_t> hashes;
  startMoving(s, &hashes);
  struct Point {
    uint32_t frame, oldest;
  };
  // Frame 301 takes the slot of frame 1 and drops it.
  const Point points[] = {{0, 0}, {1, 0}, {299, 0}, {300, 1}, {301, 2}, {349, 50}};
  for (const Point& p : points) {
    SCOPED_TRACE(p.frame);
    stepTappingRight(s, p.frame, &hashes);
    ASSERT_EQ(s.currentFrame(), p.frame);
    EXPECT_TRUE(s.historyOn());
    EXPECT_EQ(keptRange(s), std::make_pair(p.oldest, p.frame));
    EXPECT_EQ(s.keptWorld(p.oldest - 1), nullptr);
    EXPECT_EQ(s.keptWorld(p.frame + 1), nullptr);
    EXPECT_EQ(s.shownWorld(), s.keptWorld(p.frame));
  }
  for (uint32_t f = 50; f <= 349; ++f) {
    const World* kept = s.keptWorld(f);
    ASSERT_NE(kept, nullptr) << f;
    EXPECT_EQ(hashWorld(*kept), hashes[f]) << f;
  }
  EXPECT_NE(hashes[60], hashes[61]);
  EXPECT_EQ(s.keptWorld(49), nullptr);
}

TEST_F(KeptFrames, TheBudgetBoundsTheBytesAndTheNewestFrameStays) {
  ASSERT_TRUE(klu::settings::set(klu::settings::kHistoryMemory, 16));
  Session s;
  putText(s, "main.py",
          "def start():\n"
          "    for i in range(3000):\n"
          "        world.spawn(x=i, y=0, name='e' + str(i))\n"
          "def update():\n"
          "    world.spawn(x=0, y=0)\n");
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  const uint64_t budget = uint64_t(16) << 20;
  EXPECT_EQ(s.budgetInForce(), budget);
  uint64_t oneFrame = 0;
  for (int i = 0; i < 200; ++i) {
    s.step();
    ASSERT_LE(s.keptBytes(), budget) << s.currentFrame();
    EXPECT_EQ(s.newestKept(), s.currentFrame());
    oneFrame = s.keptWorld(s.currentFrame())->memoryEstimate();
  }
  const auto [first, last] = keptRange(s);
  EXPECT_GT(first, 0u);  // the budget, not the window, dropped frames
  EXPECT_GT(s.keptBytes() + oneFrame, budget);
  for (uint32_t f = first; f <= last; ++f) EXPECT_NE(s.keptWorld(f), nullptr) << f;
  EXPECT_EQ(s.keptWorld(first - 1), nullptr);

  // A larger budget is taken at the next update and keeps more; a smaller
  // one trims at once, even while paused, and pulls the shown frame along.
  s.setPaused(true);
  s.seek(first);
  ASSERT_TRUE(klu::settings::set(klu::settings::kHistoryMemory, 32));
  uint32_t counter = s.changeCounter();
  s.update(1.0);
  EXPECT_EQ(s.budgetInForce(), budget * 2);
  EXPECT_GT(s.changeCounter(), counter);
  counter = s.changeCounter();
  s.update(1.5);
  EXPECT_EQ(s.changeCounter(), counter);  // an unchanged budget bumps nothing
  for (int i = 0; i < 100; ++i) s.step();
  EXPECT_LE(s.keptBytes(), budget * 2);
  EXPECT_GT(s.keptBytes(), budget);
  ASSERT_TRUE(klu::settings::set(klu::settings::kHistoryMemory, 16));
  s.update(2.0);
  EXPECT_LE(s.keptBytes(), budget);
  EXPECT_EQ(s.shownFrame(), s.oldestKept());
  EXPECT_NE(s.shownWorld(), nullptr);
}

TEST_F(KeptFrames, AFrameLargerThanTheBudgetIsKeptAlone) {
  ASSERT_TRUE(klu::settings::set(klu::settings::kHistoryMemory, 16));
  Session s;
  putText(s, "main.py", "def update():\n    pass\n");
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  for (int i = 0; i < 200000; ++i) s.engine()->world.spawn(1);
  for (int i = 0; i < 3; ++i) {
    s.step();
    EXPECT_EQ(keptRange(s), std::make_pair(s.currentFrame(), s.currentFrame()));
    EXPECT_GT(s.keptBytes(), s.budgetInForce());
    EXPECT_EQ(s.keptBytes(), s.keptWorld(s.currentFrame())->memoryEstimate());
  }
}

TEST_F(KeptFrames, SeekingShowsKeptFramesOnlyAndPausesARunningGame) {
  Session s;
  startMoving(s);
  stepTappingRight(s, 40);
  ASSERT_EQ(s.runState(), 1);
  struct Case {
    const char* name;
    uint32_t frame;
    int32_t stateAfter;
    uint32_t shownAfter;
    bool bumps;
  };
  // Run in order: each starts from the state the previous left.
  const Case cases[] = {
      {"live while live", kLiveFrame, 1, kLiveFrame, false},
      {"newer than the newest", 41, 1, kLiveFrame, false},
      {"far past the newest", 5000, 1, kLiveFrame, false},
      {"a kept frame pauses", 12, 2, 12, true},
      {"the same frame again", 12, 2, 12, false},
      {"another kept frame", 0, 2, 0, true},
      {"the current frame is live and stays paused", 40, 2, kLiveFrame, true},
      {"a kept frame while paused", 39, 2, 39, true},
      {"live again", kLiveFrame, 2, kLiveFrame, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t counter = s.changeCounter();
    s.seek(c.frame);
    EXPECT_EQ(s.runState(), c.stateAfter);
    EXPECT_EQ(s.shownFrame(), c.shownAfter);
    EXPECT_EQ(s.changeCounter() != counter, c.bumps);
    EXPECT_EQ((s.runFlags() & 2) != 0, c.shownAfter != kLiveFrame);
    const uint32_t shown = c.shownAfter == kLiveFrame ? s.currentFrame() : c.shownAfter;
    EXPECT_EQ(s.shownWorld(), s.keptWorld(shown));
    EXPECT_NE(s.shownWorld(), nullptr);
  }
}

TEST_F(KeptFrames, ResumingSteppingStoppingAndStartingReturnToLive) {
  Session s;
  startMoving(s);
  stepTappingRight(s, 30);
  s.seek(10);
  ASSERT_EQ(s.shownFrame(), 10u);
  s.stepPaused();
  EXPECT_EQ(s.shownFrame(), kLiveFrame);
  EXPECT_EQ(s.currentFrame(), 31u);
  s.seek(10);
  s.setPaused(false);
  EXPECT_EQ(s.shownFrame(), kLiveFrame);
  EXPECT_EQ(s.runState(), 1);

  s.seek(20);
  s.stop();
  EXPECT_EQ(s.shownFrame(), kLiveFrame);
  // Stopped: the old frames can still be looked at, without a state change.
  EXPECT_EQ(keptRange(s), std::make_pair(0u, 31u));
  s.seek(25);
  EXPECT_EQ(s.runState(), 0);
  EXPECT_EQ(s.shownFrame(), 25u);
  EXPECT_NE(s.keptWorld(25), nullptr);

  s.start(0);
  EXPECT_EQ(s.shownFrame(), kLiveFrame);
  EXPECT_EQ(keptRange(s), std::make_pair(0u, 0u));
  EXPECT_EQ(s.keptWorld(25), nullptr);
  stepTappingRight(s, 3);
  EXPECT_EQ(keptRange(s), std::make_pair(0u, 3u));
}

TEST_F(KeptFrames, TheShownFrameIsPulledForwardWhenItsFrameIsDropped) {
  Session s;
  startMoving(s);
  stepTappingRight(s, 299);
  s.seek(5);
  ASSERT_EQ(s.runState(), 2);
  // Stepping the Engine directly keeps frames without going live.
  const struct {
    uint32_t frame, shown;
  } points[] = {{300, 5}, {305, 6}, {310, 11}};
  for (const auto& p : points) {
    stepTappingRight(s, p.frame);
    EXPECT_EQ(s.oldestKept(), p.frame - 299);
    EXPECT_EQ(s.shownFrame(), p.shown) << p.frame;
    EXPECT_EQ(s.shownWorld(), s.keptWorld(p.shown));
  }
}

TEST_F(KeptFrames, KeptDrawListsHoldWhatTheFrameDrewCompactOrFull) {
  Session s;
  startMoving(s);
  stepTappingRight(s, 405);
  for (uint32_t f = 106; f <= 405; ++f) {
    const klu::game::KeptDrawList* draws = s.keptDrawList(f);
    ASSERT_NE(draws, nullptr) << f;
    const size_t lines = f % 5 == 0 ? f / 5 % 40 : 0;
    EXPECT_EQ(draws->quads.size(), lines) << f;
    EXPECT_TRUE(draws->commands.empty()) << f;
    // A slot that once held many quads gives the room back for a few.
    EXPECT_LE(draws->quads.capacity(), 4 * lines) << f;
  }
  EXPECT_EQ(s.keptDrawList(105), nullptr);

  // One textured quad among the frame's lines keeps the whole frame full.
  EngineDrawCommand textured{};
  textured.vertices[2].u = 1;
  s.engine()->pushDrawCommand(textured);
  const uint64_t before = s.keptBytes();
  s.keepFrame();
  const klu::game::KeptDrawList* draws = s.keptDrawList(405);
  ASSERT_NE(draws, nullptr);
  EXPECT_TRUE(draws->quads.empty());
  EXPECT_EQ(draws->commands.size(), 405u / 5 % 40 + 1);
  EXPECT_EQ(keptRange(s), std::make_pair(106u, 405u));
  EXPECT_GT(s.keptBytes(), before);
}

// Looking at the past never changes the run: resuming from a shown kept
// frame continues from the newest, so the same inputs give the same frames.
TEST_F(KeptFrames, ResumingAfterLookingBackReplaysTheSameFrames) {
  std::map<uint32_t, uint64_t> straight;
  {
    Session s;
    startMoving(s, &straight);
    stepTappingRight(s, 150, &straight);
  }
  Session s;
  std::map<uint32_t, uint64_t> resumed;
  startMoving(s, &resumed);
  stepTappingRight(s, 60, &resumed);
  s.seek(30);
  ASSERT_EQ(s.runState(), 2);
  EXPECT_EQ(hashWorld(*s.shownWorld()), straight[30]);
  s.setPaused(false);
  stepTappingRight(s, 150, &resumed);
  EXPECT_EQ(resumed, straight);
  for (uint32_t f = 0; f <= 150; ++f) EXPECT_EQ(hashWorld(*s.keptWorld(f)), straight[f]) << f;
}

TEST_F(KeptFrames, FollowingAValueBumpsTheCounterOnlyWhenTheNameChanges) {
  Session s;
  struct Step {
    const char* name;
    bool bumps;
  };
  const Step steps[] = {{"main.score", true}, {"main.score", false}, {"main.lives", true}, {"", true}, {"", false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const uint32_t counter = s.changeCounter();
    s.followValue(step.name);
    EXPECT_EQ(s.followedValue(), step.name);
    EXPECT_EQ(s.changeCounter() != counter, step.bumps);
  }
}

}  // namespace
