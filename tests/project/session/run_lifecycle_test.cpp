// The run lifecycle on fixture games with synthetic times: steps for given
// times, pause and resume, reload, stop, run records, tune() and globals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "tests/engine/world/world_hash.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::globalNumber;
using project_test::putText;

constexpr const char* kCounter =
    "SPEED: tune(0, 10) = 2\n"
    "ON: tune() = True\n"
    "frames = 0\n"
    "def update():\n"
    "    global frames\n"
    "    frames += 1\n";

TEST(RunLifecycle, UpdatesStepAtMostFourFramesAndDropTheBacklog) {
  Session s;
  putText(s, "main.py", kCounter);
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  // The first frame runs inside start, with start() rather than update().
  EXPECT_EQ(s.currentFrame(), 0u);
  EXPECT_EQ(globalNumber(s, "main.frames"), 0);
  struct Call {
    double now;
    int steps;
  };
  // Times a double holds exactly, so that no step hangs on a rounding.
  const Call calls[] = {
      {0.0, 0},      // starts the clock
      {0.125, 3},    // 3.75 steps' worth
      {1.125, 4},    // 1 s later: four, and the clock restarts there
      {1.125, 0},    {1.25, 3},
      {1.0, 0},      // earlier than the clock: restarts it
      {1.0625, 1},   {1.125, 2},
  };
  double frames = 0;
  for (const Call& c : calls) {
    SCOPED_TRACE(c.now);
    EXPECT_EQ(s.update(c.now), c.steps);
    frames += c.steps;
    EXPECT_EQ(globalNumber(s, "main.frames"), frames);
  }
  EXPECT_EQ(s.currentFrame(), uint32_t(frames));
}

TEST(RunLifecycle, PausingNeverCatchesUpAndStepsOneFrameAtATime) {
  Session s;
  putText(s, "main.py", kCounter);
  s.start(0);
  s.update(0);
  EXPECT_EQ(s.update(0.0625), 1);
  s.setPaused(true);
  EXPECT_EQ(s.runState(), 2);
  EXPECT_FALSE(s.audioRunning());
  EXPECT_EQ(s.update(5.0), 0);
  s.stepPaused();
  EXPECT_EQ(globalNumber(s, "main.frames"), 2);
  EXPECT_EQ(s.runState(), 2);
  s.setPaused(false);
  EXPECT_EQ(s.runState(), 1);
  EXPECT_TRUE(s.audioRunning());
  EXPECT_EQ(s.update(60.0), 0);  // the clock starts again here
  EXPECT_EQ(s.update(60.0625), 1);
  s.setPaused(false);  // running already: nothing
  EXPECT_EQ(s.runState(), 1);
}

TEST(RunLifecycle, TheBackgroundHoldsTheGameWhenTheSettingSaysSo) {
  Session s;
  putText(s, "main.py", kCounter);
  klu::settings::set(klu::settings::kPauseInBackground, 1);
  klu::settings::setActive(false);
  s.start(0);
  s.update(0);
  EXPECT_EQ(s.update(0.5), 0);
  klu::settings::setActive(true);
  EXPECT_EQ(s.update(0.625), 0);  // the clock restarts
  EXPECT_EQ(s.update(0.75), 3);
  klu::settings::set(klu::settings::kPauseInBackground, 0);
}

TEST(RunLifecycle, RunRecordsCloseByStopErrorAndRestartAndKeepFive) {
  Session s;
  putText(s, "main.py", kCounter);
  s.start(1.0);
  s.update(2.0);
  s.start(-1);  // the time of the last update stands in
  ASSERT_EQ(s.runRecords().size(), 2u);
  EXPECT_EQ(s.runRecords()[0].endKind, klu::game::kRunRestarted);
  EXPECT_EQ(s.runRecords()[0].endTime, 2.0);
  EXPECT_EQ(s.runRecords()[1].number, s.runRecords()[0].number + 1);
  EXPECT_EQ(s.runRecords()[1].startTime, 2.0);
  EXPECT_EQ(s.runRecords()[1].endKind, klu::game::kRunOpen);
  EXPECT_GT(s.runRecords()[1].wallClockStart, 0);
  s.update(3.0);
  s.stop();
  EXPECT_EQ(s.runState(), 0);
  EXPECT_EQ(s.runRecords()[1].endKind, klu::game::kRunStopped);
  EXPECT_EQ(s.runRecords()[1].endTime, 3.0);
  s.stop();  // not running: nothing
  EXPECT_EQ(s.runRecords()[1].endKind, klu::game::kRunStopped);
  for (int i = 0; i < 6; ++i) s.start(4.0 + i);
  EXPECT_EQ(s.runRecords().size(), 5u);
  EXPECT_EQ(s.runRecords().back().number, 8);
  EXPECT_EQ(s.runRecords().front().number, 4);
  // The Engine and its last frame stay after a stop.
  s.stop();
  EXPECT_NE(s.engine(), nullptr);
  EXPECT_FALSE(s.readGlobal("main.frames", nullptr));
}

TEST(RunLifecycle, AProjectWithoutScriptsEndsOnItsFirstFrame) {
  Session s;
  putText(s, "notes.md", "# nothing to run\n");
  s.start(0);
  EXPECT_EQ(s.runState(), 3);
  EXPECT_EQ(s.lastError().kind, "SyntaxError");
  EXPECT_EQ(s.lastError().message, "the project has no script modules");
  ASSERT_FALSE(s.runRecords().back().lines.empty());
  EXPECT_EQ(s.runRecords().back().lines.back().level, klu::game::kLineError);
  EXPECT_EQ(s.runRecords().back().endKind, klu::game::kRunEndedByError);
  EXPECT_EQ(s.update(1.0), 0);
  s.setPaused(true);  // ended: nothing
  EXPECT_EQ(s.runState(), 3);
}

TEST(RunLifecycle, AScriptThatDoesNotCompileNamesItsFileAndLine) {
  Session s;
  putText(s, "main.py", "def update():\n    x = (1,\n");
  s.start(0);
  EXPECT_EQ(s.runState(), 3);
  EXPECT_EQ(s.lastError().kind, "SyntaxError");
  EXPECT_EQ(s.lastError().file, "main");
  EXPECT_GT(s.lastError().line, 0);
  EXPECT_EQ(s.runRecords().back().errorCount, 1u);
}

// The console words a problem as the editor does, at its place: syntax
// errors and refused constructs when the run starts, and the failures a
// game author meets first while it runs.
TEST(RunLifecycle, TheConsoleWordsProblemsAsTheEditorDoes) {
  struct Case {
    const char* source;
    const char* text;
    int32_t line;
    int32_t column;  // 0: not checked
  };
  const Case cases[] = {
      {"def update()\n    pass\n", "A colon is missing at the end of this line.", 1, 13},
      {"class Player:\n    pass\n",
       "Kelto Script has no classes: use a component and functions instead.", 1, 1},
      {"def update():\n    x = (1 +)\n", "A value is missing here.", 2, 13},
      {"def update():\n    move_player()\n", "move_player isn't defined here.", 2, 5},
      {"hp = None\ndef update():\n    print(hp + 1)\n",
       "unsupported operand type(s) for +: 'NoneType' and 'int'", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Session s;
    putText(s, "main.py", c.source);
    s.start(0);
    s.update(0);
    s.update(0.125);
    ASSERT_EQ(s.runState(), 3);
    ASSERT_FALSE(s.runRecords().back().lines.empty());
    const klu::game::ConsoleLine& line = s.runRecords().back().lines.back();
    EXPECT_EQ(line.level, klu::game::kLineError);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.source, "main");
    EXPECT_EQ(line.line, c.line);
    if (c.column != 0) {
      EXPECT_EQ(line.column, c.column);
    }
  }
}

TEST(RunLifecycle, AReloadKeepsTheWorldAndRunsTheNewCode) {
  Session s;
  putText(s, "main.py",
          "def start():\n    world.spawn(x=1, name='hero')\n"
          "step = 1\n"
          "def update():\n    for e in world.all():\n        e.x += step\n");
  s.start(0);
  s.update(0);
  s.update(0.125);
  const Entity hero = s.engine()->world.findByName("hero");
  ASSERT_TRUE(s.engine()->world.isAlive(hero));
  const float before = s.engine()->world.transform(hero.index).x;
  const kelto_script::CompiledProject* old = s.program();

  putText(s, "main.py", "def update():\n    for e in world.all():\n        e.x += 100\n");
  EXPECT_EQ(s.runFlags() & 1, 1);
  s.reload();
  EXPECT_EQ(s.runFlags() & 1, 0);
  EXPECT_NE(s.program(), old);
  EXPECT_EQ(s.retiredProgramCount(), 1u);
  EXPECT_EQ(s.runRecords().back().lines.back().text, "Reloaded");
  // The next frame loads the new program; the one after runs its update().
  EXPECT_EQ(s.update(0.1875), 2);
  EXPECT_EQ(s.engine()->world.transform(hero.index).x, before + 100) << s.runRecords().back().lines.back().text;
  EXPECT_EQ(s.runState(), 1);

  // A reload that does not compile leaves the game on its code.
  putText(s, "main.py", "def update(:\n");
  const kelto_script::CompiledProject* running = s.program();
  const size_t lines = s.runRecords().back().lines.size();
  s.reload();
  EXPECT_EQ(s.program(), running);
  EXPECT_EQ(s.retiredProgramCount(), 1u);
  EXPECT_EQ(s.runRecords().back().lines.size(), lines + 1);
  EXPECT_EQ(s.runRecords().back().lines.back().level, klu::game::kLineError);
  EXPECT_FALSE(s.lastError().set);
  EXPECT_EQ(s.update(0.25), 2);
  EXPECT_EQ(s.engine()->world.transform(hero.index).x, before + 300);
}

TEST(RunLifecycle, TuneValuesAreSentAsTheKindTheyRead) {
  Session s;
  putText(s, "main.py", kCounter);
  std::string error;
  EXPECT_FALSE(s.setTune("main.SPEED", 3, false, &error));  // not running
  s.start(0);
  EXPECT_TRUE(s.setTune("main.SPEED", 3.0, false, &error)) << error;
  EXPECT_EQ(globalNumber(s, "main.SPEED"), 3);
  EXPECT_TRUE(s.setTune("main.SPEED", 2.5, false, &error)) << error;
  EXPECT_EQ(globalNumber(s, "main.SPEED"), 2.5);
  EXPECT_FALSE(s.setTune("main.SPEED", 11, false, &error));
  EXPECT_EQ(error, "this value is outside the setting's tune() limits");
  EXPECT_TRUE(s.setTune("main.ON", 0.0, true, &error)) << error;
  EXPECT_EQ(globalNumber(s, "main.ON"), 0);
  EXPECT_FALSE(s.setTune("main.frames", 1, false, &error));
  EXPECT_EQ(error, "only a tune() setting can be changed while the game runs");
  EXPECT_FALSE(s.readGlobal("main.nothing", nullptr));
}

// A game whose World depends on every frame's input.
constexpr const char* kInputGame =
    "def start():\n"
    "    for i in range(20):\n"
    "        world.spawn(x=i * 7, y=i * 3, name='m' + str(i))\n"
    "def update():\n"
    "    for e in world.all():\n"
    "        if input.keyboard.right.down:\n"
    "            e.x += 1 + e.y % 3\n"
    "        if input.keyboard.space.pressed:\n"
    "            e.y += 2\n"
    "    if time.frame % 7 == 0:\n"
    "        print('tick ' + str(time.frame))\n";

std::vector<uint64_t> frameHashes() {
  Session s;
  putText(s, "main.py", kInputGame);
  s.start(0);
  std::vector<uint64_t> hashes{world_hash::hashWorld(s.engine()->world)};
  s.update(0);
  for (int i = 1; i <= 120; ++i) {
    s.setKey(51, i % 5 < 3);    // right
    s.setKey(45, i % 11 == 0);  // space
    if (s.update(i / 30.0 + 0.001) == 1) hashes.push_back(world_hash::hashWorld(s.engine()->world));
  }
  return hashes;
}

TEST(RunLifecycle, TwoFreshSessionsGiveTheSameWorldEveryFrame) {
  const std::vector<uint64_t> first = frameHashes();
  const std::vector<uint64_t> second = frameHashes();
  ASSERT_EQ(first.size(), 121u);
  EXPECT_EQ(first, second);
  // The input moves the World: not every frame hashes alike.
  EXPECT_NE(first[1], first[60]);
}

}  // namespace
