// Whole games from source text through compile_project and an Engine on the
// test platform: the order of top-level code, start and update; printed and
// logged lines with where they came from; failures with their traceback and
// the frames after them; a compile failure from frame 0; stored values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core_output.h"
#include "tests/engine/runtime/game_test_support.h"

namespace {

using game_test::GameRun;
using game_test::PrintedLine;

// Shows that the first frame() runs top-level code and start() but no update(), which begins with
// the second.
TEST(GameFrames, TopLevelThenStartThenUpdateFrameByFrame) {
  GameRun run({{"main",
                "print('main top')\n"
                "def start():\n    print('start', time.frame)\n"
                "def update():\n    print('update', time.frame)\n"},
               {"actor", "print('actor top')\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  // Engine start alone runs no script code; even the top-level prints wait for the first frame.
  EXPECT_TRUE(run.takeTexts().empty());
  run.frame();
  // Modules run in the order of their names.
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"actor top", "main top", "start 0"}));
  // The first frame is number 0 and the counter still reads 0 after it, so three calls of frame()
  // end at 2.
  EXPECT_EQ(run.engine->frame, 0u);
  run.frame();
  run.frame();
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"update 1", "update 2"}));
  EXPECT_EQ(run.engine->frame, 2u);
  EXPECT_FALSE(run.engine->runtimeFailed);
}

// The settings list jump before physics, but jump requires physics, so physics runs first in both
// hooks. Early updates come before main's and late ones after it.
TEST(GameFrames, MechanicsHooksRunAroundMainsInTheirOrder) {
  auto loud = [](const std::string& module) {
    // Every module defines both functions, so a line that is absent below shows a hook that was
    // not declared, not a function that was not there: camera has a start() but asks only for
    // update, and camera.start is never printed.
    return "def start():\n    print('" + module + ".start')\n"
           "def update():\n    print('" + module + ".update')\n";
  };
  GameRun run({{"main", loud("main")}, {"jump", loud("jump")}, {"physics", loud("physics")},
               {"camera", loud("camera")}},
              "{\"mechanics\": ["
              "{\"id\": \"jump\", \"requires\": [\"physics\"],"
              " \"hooks\": {\"start\": true, \"update\": \"early\"}},"
              "{\"id\": \"physics\", \"hooks\": {\"start\": true, \"update\": \"early\"}},"
              "{\"id\": \"camera\", \"requires\": [\"jump\"], \"hooks\": {\"update\": \"late\"}}]}");
  ASSERT_TRUE(run.project) << run.compileError;
  EXPECT_TRUE(run.project->warnings.empty());
  run.start();
  run.frame();
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"physics.start", "jump.start", "main.start"}));
  run.frame();
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"physics.update", "jump.update",
                                                       "main.update", "camera.update"}));
  EXPECT_FALSE(run.engine->runtimeFailed);
}

TEST(GameFrames, PrintedLinesNameTheirModuleAndLine) {
  GameRun run({{"main", "def start():\n    tools.shout('x')\n\n    print('back')\n"},
               {"tools", "def shout(t):\n    print(t + '!')\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  EXPECT_EQ(run.takePrinted(),
            (std::vector<PrintedLine>{{"x!", "tools", 2}, {"back", "main", 4}}));
}

TEST(GameFrames, LoggedLinesReachTheConsoleWithTheirScriptPosition) {
  GameRun run({{"main", "def update():\n    x = 1\n    log('moved')\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  // This frame runs only the top-level code; the log() in update() comes with the next one, which
  // is why the capture starts after it.
  run.frame();
  testing::internal::CaptureStdout();
  run.frame();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(run.consoleTexts(), (std::vector<std::string>{"moved"}));
  // The console keeps only the lines of the latest frame, so the line is read before another frame
  // is run.
  const WorldLogLine& line = run.engine->world.consoleLines()[0];
  // A log line holds ids for its file and function, and the runtime that ran the script turns them
  // back into text. The file reads main.py here, while a printed line names its module as plain
  // main.
  kelto_script::KeltoScriptRuntime& rt = run.runtime();
  EXPECT_STREQ(rt.name_at(line.location.fileNameId), "main.py");
  EXPECT_STREQ(rt.name_at(line.location.functionNameId), "update");
  EXPECT_EQ(line.location.line, 3u);
}

// The shell's sink takes the core's own lines, so a protocol on standard
// output never sees them; without a sink they are standard output's.
TEST(GameFrames, TheCoresLinesGoToTheSinkTheShellSets) {
  GameRun run({{"main", "def update():\n    log('moved')\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  std::string got;
  // The sink is set for the core and not for this run, and it holds a reference to a local string,
  // so it has to be cleared before the test ends.
  klu::setCoreOutputSink([&](std::string_view text) { got += text; });
  testing::internal::CaptureStdout();
  run.start();
  run.frame();
  run.frame();
  const std::string printed = testing::internal::GetCapturedStdout();
  klu::setCoreOutputSink(nullptr);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(got, "Python VM says: moved\n\n\n") << "the start is a note for the log alone";
  // With the sink cleared, the same log() call must give the same bytes on standard output.
  testing::internal::CaptureStdout();
  run.frame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Python VM says: moved\n\n\n");
}

// update() fails on its second call only; the frames after it go on.
const char* const kFailsOnce =
    "calls = 0\n"
    "def helper(n):\n"
    "    return 10 // n\n"
    "def update():\n"
    "    global calls\n"
    "    calls += 1\n"
    "    print('update', calls)\n"
    "    helper(2 - calls)\n";

TEST(GameFrames, AFailingUpdateIsReportedWithItsTracebackAndTheGameGoesOn) {
  // helper() gets 2 - calls: 1 on the first update, 0 on the second, which divides by zero, and -1
  // on the third, which is a valid divisor again.
  GameRun run({{"main", kFailsOnce}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  run.frame();
  EXPECT_FALSE(run.engine->runtimeFailed);
  // Third frame, second update: the first frame ran no update(), so this is the call that fails.
  run.frame();
  ASSERT_TRUE(run.engine->runtimeFailed);
  const kelto_script::ScriptError& e = run.engine->runtimeFailure;
  EXPECT_STREQ(e.kind_name, "ZeroDivisionError");
  ASSERT_EQ(e.frame_count, 2);
  EXPECT_STREQ(e.frames[0].module, "main");
  EXPECT_STREQ(e.frames[0].function, "helper");
  EXPECT_EQ(e.frames[0].line, 3);
  EXPECT_STREQ(e.frames[1].function, "update");
  EXPECT_EQ(e.frames[1].line, 8);
  // The print stands before the call that fails, so 'update 2' is still delivered. The raised
  // count is kept too, which lets the next update get past the division.
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"update 1", "update 2"}));
  // The next frames run update() again; the failure stays the run's until
  // a restart.
  run.frame();
  run.frame();
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"update 3", "update 4"}));
  EXPECT_TRUE(run.engine->runtimeFailed);
  // Five frames were run and the counter reads 4, so the failing frame was counted like the
  // others.
  EXPECT_EQ(run.engine->frame, 4u);
}

// With no project there is no runtime to attach; GameRun copies the compile failure into the
// Engine instead, and the first frame turns it into the run's failure.
TEST(GameFrames, ACompileErrorIsTheRunsFailureFromFrameZero) {
  GameRun run({{"main", "def update():\n    x = (\n"}});
  ASSERT_FALSE(run.project);
  EXPECT_NE(run.compileError.find("main.py line "), std::string::npos);
  // The World still steps: a body keeps moving.
  const Entity e = run.engine->world.spawn(0);
  run.engine->world.transform(e.index) = Transform{0, 0, 1, 1, 0};
  run.start();
  run.frame();
  ASSERT_TRUE(run.engine->runtimeFailed);
  EXPECT_EQ(run.engine->frame, 0u);
  const kelto_script::ScriptError& f = run.engine->runtimeFailure;
  EXPECT_STREQ(f.kind_name, "SyntaxError");
  EXPECT_EQ(std::string(f.message), run.failure.message);
  EXPECT_EQ(f.location_present, 1);
  EXPECT_STREQ(f.location_file, "main.py");
  EXPECT_EQ(f.frame_count, 1);
  // No function was running, so the traceback is a single frame named for the module's top level.
  EXPECT_STREQ(f.frames[0].function, "<module>");
  run.frame();
  // Without a compiled game the frame counter stays at 0 however many frames are run, and the game
  // never counts as started.
  EXPECT_EQ(run.engine->frame, 0u);
  EXPECT_FALSE(run.engine->started);
}

TEST(GameFrames, StoredValuesAreReadBackAtStart) {
  GameRun run({{"main", "def start():\n    print('started')\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  // The text has to be in place before start(). In each entry t gives the kind (i, s, f or b) and
  // v the value.
  run.platform.storage =
      "{\"best\":{\"t\":\"i\",\"v\":120},\"name\":{\"t\":\"s\",\"v\":\"Ada\"},"
      "\"volume\":{\"t\":\"f\",\"v\":0.5},\"muted\":{\"t\":\"b\",\"v\":true},"
      "\"huge\":{\"t\":\"i\",\"v\":1e30},\"tiny\":{\"t\":\"i\",\"v\":-1e30}}";
  run.start();
  run.frame();
  const auto& values = run.engine->world.storedValues();
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(values.at("best").kind, StoredValue::Int);
  EXPECT_EQ(values.at("best").intValue, 120);
  EXPECT_EQ(values.at("name").stringValue, "Ada");
  EXPECT_EQ(values.at("volume").floatValue, 0.5);
  EXPECT_TRUE(values.at("muted").boolValue);
  // Beyond the 64-bit range a stored number is clamped.
  EXPECT_EQ(values.at("huge").intValue, INT64_MAX);
  EXPECT_EQ(values.at("tiny").intValue, INT64_MIN);
  // Reading the values in does not count as a change; only later writes should raise this flag.
  EXPECT_FALSE(run.engine->world.storedValuesChanged());
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"started"}));
}

TEST(GameFrames, EntitiesSpawnedByScriptsMoveFrameByFrame) {
  GameRun run({{"main",
                "def start():\n"
                "    for i in range(3):\n"
                "        world.spawn(x=i * 10, y=5)\n"
                "def update():\n"
                "    for e in world.all():\n"
                "        e.x = e.x + 1\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  // The first of the four frames spawns the entities and the other three move them by 1 each, so x
  // 0, 10 and 20 become 3, 13 and 23.
  for (int i = 0; i < 4; ++i) run.frame();
  EXPECT_FALSE(run.engine->runtimeFailed) << run.engine->runtimeFailure.message;
  std::vector<float> xs;
  const World& w = run.engine->world;
  // Walks the slots from 1 and skips those with no living entity, which gives the entities in the
  // order they were spawned.
  for (uint32_t slot = 1; slot < w.capacity(); ++slot)
    if (w.isAlive(w.handleAt(slot))) xs.push_back(w.transform(slot).x);
  EXPECT_EQ(xs, (std::vector<float>{3, 13, 23}));
}

}  // namespace
