// The run of an Engine: construction, start, the runtime's attachment, the
// end of a run with its stored values and network session, and a run whose
// scripts did not compile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/host/script_name_hash.h"
#include "support/core_output.h"
#include "tests/engine/core/engine_fake_runtime.h"
#include "tests/engine/core/test_platform.h"

namespace {

StoredValue intValue(int64_t n) {
  StoredValue v;
  v.kind = StoredValue::Int;
  v.intValue = n;
  return v;
}

}  // namespace

TEST(EngineRun, ConstructionGivesTheDefaults) {
  // Declared before the Engine so that it is destroyed after it: the Engine keeps this pointer
  // and, when destroyed while hosting, still calls the platform.
  TestPlatform platform;
  Engine engine(&platform);
  EXPECT_EQ(engine.platform, &platform);
  EXPECT_EQ(engine.runtime, nullptr);
  EXPECT_FALSE(engine.started);
  EXPECT_FALSE(engine.runtimeFailed);
  EXPECT_FALSE(engine.compileFailed);
  EXPECT_EQ(engine.frame, 0u);
  EXPECT_EQ(engine.fps, 30u);
  EXPECT_EQ(engine.network.state, kNetIdle);
  EXPECT_TRUE(engine.effects.enabled);
  for (const RenderEffect& e : engine.effects.effects) {
    EXPECT_FALSE(e.on);
    EXPECT_EQ(e.intensity, 0.5f);
  }
}

TEST(EngineRun, StartPrintsItsLineStartsTheRuntimeAndReadsStoredValues) {
  TestPlatform platform;
  // Has to be in place before start(), which is what reads the text into the World.
  platform.storage = R"({"best":{"t":"i","v":40}})";
  FakeRuntime runtime;
  Engine engine(&platform);
  engine.setRuntime(&runtime);
  // Its line is a note for the log, never the terminal's.
  std::string logged;
  klu::setCoreLogSink([&](std::string_view text) { logged += text; });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  engine.start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The sink holds a reference to the local string, so it has to go before the test returns.
  klu::setCoreLogSink(nullptr);
  EXPECT_EQ(logged, "Engine::start\n");
  // Nothing here calls setCurrentEngine: start() itself makes the Engine current.
  EXPECT_EQ(currentEngine(), &engine);
  EXPECT_EQ(runtime.calls, std::vector<std::string>{"start"});
  // At least, not exactly: a vector may reserve more than it was asked for.
  EXPECT_GE(engine.immediateCommands.capacity(), kImmediateCommandsReserve);
  EXPECT_EQ(engine.whiteImage.width, 1);
  EXPECT_EQ(engine.whiteImage.height, 1);
  // An assertion that ends the test here, because at() on the next line throws when the key is
  // absent.
  ASSERT_EQ(engine.world.storedValues().count("best"), 1u);
  EXPECT_EQ(engine.world.storedValues().at("best").intValue, 40);
  // Loading does not count as a change. If it did, a run that stored nothing new would still write
  // the text back at shutdown.
  EXPECT_FALSE(engine.world.storedValuesChanged());
}

TEST(EngineRun, AFailedRuntimeStartIsTheRunsFailure) {
  TestPlatform platform;
  FakeRuntime runtime;
  runtime.startResult = false;
  runtime.fail("NameError", "name 'x' is not defined");
  Engine engine(&platform);
  engine.setRuntime(&runtime);
  testing::internal::CaptureStdout();
  engine.start();
  // The text is dropped, but the capture has to be closed: gtest allows one stdout capture at a
  // time, and a later test opens its own.
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(engine.runtimeFailed);
  EXPECT_STREQ(engine.runtimeFailure.kind_name, "NameError");
}

TEST(EngineRun, DestroyingTheCurrentEngineLeavesNoCurrentEngine) {
  TestPlatform platform;
  {
    // The inner block ends the Engine's life while it is still current, so its destruction has to
    // clear the global pointer; otherwise currentEngine() would dangle.
    Engine engine(&platform);
    setCurrentEngine(&engine);
  }
  EXPECT_EQ(currentEngine(), nullptr);
  EXPECT_EQ(engineLocation(), ScriptLocation{});
}

TEST(EngineRun, TheCurrentEnginesRuntimeStampsConsoleLines) {
  TestPlatform platform;
  FakeRuntime runtime;
  // Three different numbers, so a stamp with swapped fields would not pass.
  runtime.location = ScriptLocation{2, 5, 17};
  Engine engine(&platform);
  engine.setRuntime(&runtime);
  // The Engine is not started here, so it is made current by hand. The call returns the Engine it
  // displaces, which the last line puts back while checking that this one was current until then.
  Engine* previous = setCurrentEngine(&engine);
  engine.world.log(kLogScript, "hello", 0);
  EXPECT_EQ(engine.world.consoleLines().back().location, (ScriptLocation{2, 5, 17}));
  EXPECT_EQ(setCurrentEngine(previous), &engine);
}

TEST(EngineRun, SetRuntimeInstallsTheRuntimesNameHashAndNullRemovesIt) {
  TestPlatform platform;
  FakeRuntime runtime;
  Engine engine(&platform);
  EXPECT_FALSE(engine.world.nameHashHook().installed());
  engine.setRuntime(&runtime);
  ASSERT_TRUE(engine.world.nameHashHook().installed());
  const std::string longName(300, 'q');
  // The empty name and the 300-byte one cover both ends of the length, so the installed hook must
  // agree with script_name_hash beyond ordinary short names.
  for (std::string_view name : {std::string_view("Health"), std::string_view(""), std::string_view(longName)})
    EXPECT_EQ(engine.world.nameHashHook()(name), kelto_script::script_name_hash(name));
  // Detaching has to take out the hook together with the pointer, or names would still be hashed
  // on behalf of a runtime that is gone.
  engine.setRuntime(nullptr);
  EXPECT_FALSE(engine.world.nameHashHook().installed());
  EXPECT_EQ(engine.runtime, nullptr);
}

TEST(EngineRun, RestartRestartsTheRuntimeAndClearsTheFailure) {
  TestPlatform platform;
  FakeRuntime runtime;
  Engine engine(&platform);
  engine.setRuntime(&runtime);
  // The failure is planted by hand, so only restart() can have cleared the flag and the message.
  // The call list also shows that it uses the runtime's restart and not a stop followed by a
  // start.
  engine.runtimeFailed = true;
  std::strcpy(engine.runtimeFailure.message, "boom");
  engine.restart();
  EXPECT_EQ(runtime.calls, std::vector<std::string>{"restart"});
  EXPECT_FALSE(engine.runtimeFailed);
  EXPECT_STREQ(engine.runtimeFailure.message, "");
}

TEST(EngineRun, ShutdownWritesStoredValuesOnlyWhenChangedAndNotEmpty) {
  struct Case {
    const char* name;
    bool changed;
    bool hasValue;
    size_t writes;
  };
  const Case cases[] = {
      {"unchanged with a value", false, true, 0},
      {"changed without values", true, false, 0},
      {"changed with a value", true, true, 1},
      {"unchanged and empty", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform platform;
    FakeRuntime runtime;
    Engine engine(&platform);
    engine.setRuntime(&runtime);
    // Filling the map directly does not set the changed mark, which lets the two columns of the
    // table vary independently.
    if (c.hasValue) engine.world.storedValues()["coins"] = intValue(7);
    if (c.changed) engine.world.markStoredValuesChanged();
    // No row expects 99, so a shutdown that never stops the runtime fails the comparison below.
    size_t writesBeforeStop = 99;
    // Counting the writes from inside the stop fixes the order: stored values are written before
    // the runtime stops, not after.
    runtime.onStop = [&] { writesBeforeStop = platform.storageWrites.size(); };
    engine.shutdown();
    EXPECT_EQ(writesBeforeStop, c.writes);
    // Guards the index below, which would be out of range if nothing had been written.
    ASSERT_EQ(platform.storageWrites.size(), c.writes);
    if (c.writes) {
      EXPECT_EQ(platform.storageWrites[0], R"({"coins":{"t":"i","v":7}})");
    }
    // The session clears the mark itself.
    EXPECT_EQ(engine.world.storedValuesChanged(), c.changed);
    EXPECT_EQ(runtime.calls, std::vector<std::string>{"stop"});
    // The callback refers to writesBeforeStop, which is declared after the Engine and so ends its
    // life first. With the runtime detached, the Engine's destruction cannot reach that callback.
    engine.setRuntime(nullptr);
    engine.world.clearStoredValuesChanged();
  }
}

TEST(EngineRun, EndingARunClosesTheNetworkSessionByItsState) {
  struct Case {
    uint8_t state;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {kNetIdle, {}},
      {kNetConnecting, {"disconnect"}},
      {kNetConnected, {"disconnect"}},
      {kNetHosting, {"stop hosting"}},
  };
  for (const Case& c : cases) {
    // Cast because a uint8_t would be printed as a character.
    SCOPED_TRACE(int(c.state));
    TestPlatform platform;
    {
      Engine engine(&platform);
      engine.network.state = c.state;
      engine.network.inbox.push_back({1, {1, 2, 3}});
      engine.shutdown();
      EXPECT_EQ(engine.network.state, kNetIdle);
      // Only a session that was open is torn down: an idle Engine keeps its message, while the
      // other three states empty the inbox.
      EXPECT_EQ(engine.network.inbox.empty(), c.state != kNetIdle);
      EXPECT_EQ(platform.netCalls, c.calls);
      // No engine was current: the run's own platform was told all the same.
      EXPECT_EQ(currentEngine(), nullptr);
    }
    // Checked again after destruction: shutdown left the state idle, so the destructor must not
    // disconnect or stop hosting a second time.
    EXPECT_EQ(platform.netCalls, c.calls);
  }
}

TEST(EngineRun, DestroyingAHostingEngineStopsHosting) {
  TestPlatform platform;
  {
    Engine engine(&platform);
    // No shutdown() follows, so the call recorded below can only come from the destructor.
    engine.network.state = kNetHosting;
  }
  EXPECT_EQ(platform.netCalls, std::vector<std::string>{"stop hosting"});
}

TEST(EngineRun, ARunWithoutARuntimeReportsTheCompileFailureFromItsFirstFrame) {
  TestPlatform platform;
  Engine engine(&platform);
  // No runtime is attached in this test, so the failure reported by update() has to come from
  // compileFailure.
  engine.compileFailed = true;
  std::strcpy(engine.compileFailure.kind_name, "SyntaxError");
  std::strcpy(engine.compileFailure.message, "invalid syntax");
  engine.compileFailure.location_present = 1;
  engine.compileFailure.location_line = 3;
  // A body that moves shows that the World still steps.
  Entity map = engine.world.spawn(0);
  GridMapComponent& grid = engine.world.gridMaps()[map];
  grid.rows = grid.columns = 4;
  grid.tileWidth = grid.tileHeight = 16;
  // One cell for each of the 4 x 4 tiles; the size has to match rows times columns.
  grid.cells.assign(16, MapCell{});
  Entity mover = engine.world.spawn(0);
  ASSERT_TRUE(engine.world.attach(mover, map));
  GridBody& body = engine.world.body(mover.index);
  body.present = 1;
  body.width = body.height = 4;
  // The step is in 1/65536 of a unit: 0x10000 moves the body by one, so x reads 1, 2 and 3 after
  // the three updates.
  body.moveX = 0x10000;
  testing::internal::CaptureStdout();
  engine.start();
  testing::internal::GetCapturedStdout();
  const InputSnapshot none;
  for (int f = 0; f < 3; ++f) {
    engine.update(none, nullptr);
    EXPECT_TRUE(engine.runtimeFailed);
    EXPECT_STREQ(engine.runtimeFailure.kind_name, "SyntaxError");
    EXPECT_EQ(engine.runtimeFailure.location_line, 3);
    // The World steps, but the run's own frame counter and started flag stay as they were at
    // construction.
    EXPECT_EQ(engine.frame, 0u);
    EXPECT_FALSE(engine.started);
    EXPECT_EQ(engine.world.body(mover.index).x, f + 1);
  }
}

TEST(EngineRun, WithNoCurrentEngineNamesReadEmptyAndAssetsAreCachedMissing) {
  TestPlatform platform;
  platform.files["theme.ogg"] = "OggS";
  FakeRuntime runtime;
  // The runtime turns the name into a number; getting the text back from it goes through the
  // current Engine, as the two nameText() checks show.
  const uint64_t theme = runtime.name_index("theme");
  Engine engine(&platform);
  engine.setRuntime(&runtime);
  ASSERT_EQ(currentEngine(), nullptr);
  EXPECT_EQ(Engine::nameText(theme), "");
  // Although called on an Engine that has the runtime, the lookup finds no name text while no
  // Engine is current, so it stores an empty asset under this number.
  const MusicAsset* asset = engine.musicAsset(theme);
  EXPECT_TRUE(asset->bytes.empty());
  EXPECT_EQ(asset->kind, kMusicNone);
  // Cached: the name does not get a second look once an engine is current.
  setCurrentEngine(&engine);
  EXPECT_EQ(Engine::nameText(theme), "theme");
  EXPECT_EQ(engine.musicAsset(theme), asset);
  EXPECT_TRUE(asset->bytes.empty());
  // The file exists on the platform but was never asked for, neither by the first lookup nor by
  // the cached one.
  EXPECT_EQ(platform.fileRequests.count("theme.ogg"), 0u);
  setCurrentEngine(nullptr);
}
