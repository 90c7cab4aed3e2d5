// The script runtime on its own and under an Engine: names, loading, the
// error record, printed output to the sink or standard output, stop and
// restart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/kelto_script_runtime.h"
#include "engine/host/script_name_hash.h"
#include "tests/engine/runtime/game_test_support.h"

namespace kelto_script {
namespace {

using game_test::GameRun;
using game_test::PrintedLine;

// Index 0 stands for no name: null gives it, and it reads back as an empty string. Real names
// count up from 1 in the order of first use, and "" is one of them with an index of its own, so it
// must not be folded into 0.
TEST(ScriptRuntime, NamesAreInternedOnceAndReadBack) {
  const Program program;
  KeltoScriptRuntime runtime(&program);
  EXPECT_EQ(runtime.name_index(nullptr), 0u);
  const uint64_t jump = runtime.name_index("jump");
  const uint64_t coin = runtime.name_index("coin");
  EXPECT_EQ(jump, 1u);
  EXPECT_EQ(coin, 2u);
  EXPECT_EQ(runtime.name_index("jump"), jump);
  const uint64_t empty = runtime.name_index("");
  EXPECT_EQ(empty, 3u);
  EXPECT_EQ(runtime.name_index(""), empty);
  EXPECT_STREQ(runtime.name_at(jump), "jump");
  EXPECT_STREQ(runtime.name_at(coin), "coin");
  EXPECT_STREQ(runtime.name_at(0), "");
  // Three names are held at 1 to 3, so 4 is one past the last and reads as an empty string instead
  // of failing.
  EXPECT_STREQ(runtime.name_at(4), "");
}

TEST(ScriptRuntime, NamesHashFromTheirOwnBasis) {
  const Program program;
  KeltoScriptRuntime runtime(&program);
  // With no bytes to mix in, the hash of an empty string is the basis itself. Null gives 0, which
  // keeps the two apart.
  EXPECT_EQ(runtime.hash_name(""), 0x14650fb0739d0383ull);
  EXPECT_EQ(runtime.hash_name(nullptr), 0u);
  // FNV-1a over "a" from that basis, by hand: (basis ^ 0x61) * prime.
  EXPECT_EQ(runtime.hash_name("a"), (0x14650fb0739d0383ull ^ 0x61) * 0x100000001b3ull);
  // The runtime and the host header must hash the same text alike, or a name hashed on one side
  // would not match on the other.
  EXPECT_EQ(runtime.hash_name("Player"), script_name_hash("Player"));
}

TEST(ScriptRuntime, WithoutAStartNothingRuns) {
  const Program program;
  KeltoScriptRuntime runtime(&program);
  EXPECT_FALSE(runtime.begin_frame("main", 0));
  // The flag starts false, so the true below was written by the call: with no script to ask, the
  // world still steps.
  bool step = false;
  EXPECT_TRUE(runtime.query_world_step(step));
  EXPECT_TRUE(step);
  HitLists hits;
  hits.bodies.push_back(BodyHit{Entity{1, 1}, Entity{2, 1}});
  // Hits that no script can receive count as delivered. A false here would make a project without
  // a running script look failed.
  EXPECT_TRUE(runtime.deliver_hits(hits));
  runtime.end_frame(0);
  EXPECT_FALSE(runtime.has_error());
  const ScriptLocation at = runtime.current_location();
  EXPECT_EQ(at.fileNameId, 0u);
  EXPECT_EQ(at.functionNameId, 0u);
  EXPECT_EQ(at.line, 0u);
}

TEST(ScriptRuntime, AFailingTopLevelFailsEveryFrameAndNeverStarts) {
  GameRun run({{"main", "print('loading')\nx = 1 / 0\ndef start():\n    print('started')\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  // The script never counts as loaded, so each frame runs the top level again from its first line.
  // That is why "loading" turns up once per pass, after takeTexts has emptied the list.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    run.frame();
    EXPECT_TRUE(run.engine->runtimeFailed);
    EXPECT_STREQ(run.engine->runtimeFailure.kind_name, "ZeroDivisionError");
    EXPECT_EQ(run.engine->runtimeFailure.frame_count, 1);
    EXPECT_STREQ(run.engine->runtimeFailure.frames[0].module, "main");
    EXPECT_EQ(run.engine->runtimeFailure.frames[0].line, 2);
    EXPECT_FALSE(run.runtime().loaded());
    // The output of the failing code still reaches the sink.
    EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"loading"}));
  }
}

TEST(ScriptRuntime, AnEntryWithoutStartLoadsAndRunsTheMechanicsStart) {
  // The entry has only update and the mechanic only a start hook. The first frame loads and runs
  // start hooks without any update, and the second runs main.update, so each frame gives exactly
  // one line.
  GameRun run({{"main", "def update():\n    print('main.update')\n"},
               {"jump", "def start():\n    print('jump.start')\n"}},
              "{\"mechanics\": [{\"id\": \"jump\", \"hooks\": {\"start\": true}}]}");
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  EXPECT_FALSE(run.engine->runtimeFailed);
  EXPECT_TRUE(run.runtime().loaded());
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"jump.start"}));
  run.frame();
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"main.update"}));
}

TEST(ScriptRuntime, ADeepFailureKeepsSixteenFramesAndCutsItsMessage) {
  // From dig(19) down to dig(0) there are 20 calls, and update makes 21 trace entries. The record
  // keeps the 16 innermost, all of them dig; the runtime's own failure keeps all 21.
  GameRun run({{"main",
                "def dig(n):\n"
                "    if n == 0:\n"
                "        assert False, 'm' * 300\n"
                "    dig(n - 1)\n"
                "def update():\n"
                "    dig(19)\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  // The first frame loads the script and the second is the first to call update, so the failure
  // needs both.
  run.frame();
  ASSERT_TRUE(run.engine->runtimeFailed);
  const ScriptError& e = run.engine->runtimeFailure;
  EXPECT_STREQ(e.kind_name, "AssertionError");
  // The 300 letters are cut to 255, and the text still ends in a zero byte, which strlen relies
  // on.
  EXPECT_EQ(std::strlen(e.message), 255u);
  EXPECT_EQ(std::string(e.message), std::string(255, 'm'));
  EXPECT_EQ(e.frame_count, 16);
  EXPECT_STREQ(e.frames[0].function, "dig");
  EXPECT_EQ(e.frames[0].line, 3);
  EXPECT_EQ(e.frames[1].line, 4);
  EXPECT_EQ(e.location_present, 0);
  // The whole failure stays behind the record.
  EXPECT_EQ(run.runtime().last_failure().trace.size(), 21u);
}

TEST(ScriptRuntime, ATraceEntryWithoutAModuleTakesItFromTheFunctionText) {
  // The failure is built by hand, so each entry tries one rule. With no module given,
  // "jump.update" is split at its dot, while "step" has no dot and keeps an empty module. A given
  // module wins: "a.b.c" under physics only loses its part up to the first dot. A function text
  // equal to its module becomes <module>.
  VM::Failure failure;
  failure.kind = kFailType;
  failure.message = "bad";
  failure.trace.push_back(TraceEntry{"jump.update", "", 7, {}});
  failure.trace.push_back(TraceEntry{"step", "", 3, {}});
  failure.trace.push_back(TraceEntry{"a.b.c", "physics", 2, {}});
  failure.trace.push_back(TraceEntry{"tools", "tools", 9, {}});
  ScriptError e;
  // The record is filled with junk first, so a field that write_error_record skipped would show.
  // This covers the empty strings and the zero location flag below.
  std::memset(&e, 0x5a, sizeof e);
  write_error_record(failure, e);
  EXPECT_STREQ(e.kind_name, "TypeError");
  EXPECT_STREQ(e.message, "bad");
  ASSERT_EQ(e.frame_count, 4);
  EXPECT_STREQ(e.frames[0].module, "jump");
  EXPECT_STREQ(e.frames[0].function, "update");
  EXPECT_EQ(e.frames[0].line, 7);
  EXPECT_STREQ(e.frames[1].module, "");
  EXPECT_STREQ(e.frames[1].function, "step");
  EXPECT_STREQ(e.frames[2].module, "physics");
  EXPECT_STREQ(e.frames[2].function, "b.c");
  EXPECT_STREQ(e.frames[3].function, "<module>");  // the module's own code
  EXPECT_EQ(e.location_present, 0);
  EXPECT_STREQ(e.source_line, "");
}

TEST(ScriptRuntime, PrintedLinesCarryTheirModuleAndLine) {
  GameRun run({{"main", "def start():\n    print('a\\nb')\n    helper.say()\n"},
               {"helper", "def say():\n    print('hi', end='')\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  EXPECT_EQ(run.takePrinted(), (std::vector<PrintedLine>{
                                   {"a", "main", 2}, {"b", "main", 2}, {"hi", "helper", 2}}));
}

TEST(ScriptRuntime, AFailingHooksOutputIsDeliveredFirst) {
  GameRun run({{"main", "def update():\n    print('before')\n    [][0]\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  // This frame only loads. The next one runs update, which prints and then fails, and its output
  // must not be lost with the failure.
  run.frame();
  run.frame();
  EXPECT_TRUE(run.engine->runtimeFailed);
  EXPECT_STREQ(run.engine->runtimeFailure.kind_name, "IndexError");
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"before"}));
}

TEST(ScriptRuntime, WithoutASinkLinesGoToStandardOutput) {
  GameRun run({{"main", "def start():\n    print('one')\n    print('')\n    print('two')\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  // The sink is taken away before the frame that runs start. Each line then ends in a newline on
  // standard output, so print('') shows as the blank line between the other two.
  run.runtime().set_output_sink(nullptr, nullptr);
  run.start();
  ::testing::internal::CaptureStdout();
  run.frame();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "one\n\ntwo\n");
}

TEST(ScriptRuntime, WiringProblemsArePrintedToTheConsoleAtLoad) {
  // A listed mechanic without a file does not stop the compile. The problem is held until the
  // first frame loads the script, then goes to the console.
  GameRun run({{"main", "pass\n"}}, "{\"mechanics\": [{\"id\": \"ghost\"}]}");
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  EXPECT_EQ(run.consoleTexts(),
            (std::vector<std::string>{"The project lists the mechanic ghost, but has no ghost.py."}));
}

TEST(ScriptRuntime, RestartRunsTheModulesAgainAndClearsTheError) {
  GameRun run({{"main", "print('top')\ndef update():\n    [][0]\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  run.frame();
  EXPECT_TRUE(run.runtime().has_error());
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"top"}));
  // Restart clears the error and the loaded state at once but runs no script code. The next frame
  // runs the top level again, hence the second "top".
  run.engine->restart();
  EXPECT_FALSE(run.runtime().has_error());
  EXPECT_FALSE(run.engine->runtimeFailed);
  EXPECT_FALSE(run.runtime().loaded());
  run.frame();
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"top"}));
  // Only one frame has passed since the restart, so the update that fails has not been called
  // again yet.
  EXPECT_FALSE(run.runtime().has_error());
}

TEST(ScriptRuntime, StopForgetsTheVmAndTheNames) {
  GameRun run({{"main", "pass\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  KeltoScriptRuntime& rt = run.runtime();
  EXPECT_NE(rt.vm(), nullptr);
  EXPECT_EQ(rt.engine(), run.engine.get());
  // After this call index 1 is surely taken, so the empty text read from it after stop shows that
  // the names were dropped.
  rt.name_index("coin");
  rt.stop();
  EXPECT_EQ(rt.vm(), nullptr);
  EXPECT_EQ(rt.host(), nullptr);
  EXPECT_EQ(rt.engine(), nullptr);
  EXPECT_STREQ(rt.name_at(1), "");
  EXPECT_FALSE(rt.begin_frame("main", 0));
}

TEST(ScriptRuntime, ComponentLayoutProblemsAreKeptWithTheirPrefix) {
  // Only the Vector2 field is reported; the int field passes. The compile still succeeds, and the
  // problem can be read after start, before any frame has run.
  GameRun run({{"main", "component Player:\n  pos: Vector2\n  hp: int\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  EXPECT_EQ(run.runtime().layout_problems(),
            (std::vector<std::string>{"component field unsupported: Player.pos : Vector2"}));
  // The author sees it on the console of the first frame.
  run.frame();
  EXPECT_EQ(run.consoleTexts(), (std::vector<std::string>{"component field unsupported: Player.pos : Vector2"}));
}

}  // namespace
}  // namespace kelto_script
