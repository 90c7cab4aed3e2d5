// Console lines: numbering across frames and copies, kinds, and the script
// location taken from the current engine's runtime.
#include <gtest/gtest.h>

#include "tests/engine/world/world_test_support.h"

namespace {

// Stands in for a script runtime through static functions that receive the object as a void
// pointer. The location is read from it at each call; nameAt ignores the object and knows only id
// 3.
struct FakeRuntime {
  ScriptLocation at;
  static ScriptLocation location(void* self) { return static_cast<FakeRuntime*>(self)->at; }
  static std::string nameAt(void*, uint64_t id) { return id == 3 ? "main.py" : ""; }
};

// Installs a source for the test's lifetime and restores the previous one.
struct CurrentSource {
  // The engine keeps a pointer to this member, so the object must stay where it is until the
  // destructor runs.
  EngineLocationSource source;
  const EngineLocationSource* previous;
  explicit CurrentSource(FakeRuntime& r) : source{&FakeRuntime::location, &FakeRuntime::nameAt, &r} {
    previous = setEngineLocationSource(&source);
  }
  ~CurrentSource() { setEngineLocationSource(previous); }
};

}  // namespace

TEST(Console, LinesAreNumberedAndStampedWithTheRunningLocation) {
  World w;
  FakeRuntime runtime;
  // Declared after the runtime so that it is destroyed first, while the runtime it points to still
  // exists.
  CurrentSource current(runtime);
  for (uint32_t line = 10; line < 13; ++line) {
    runtime.at = ScriptLocation{3, 4, line};
    w.log(kLogScript, "tick " + std::to_string(line), 0);
  }
  ASSERT_EQ(w.consoleLines().size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const WorldLogLine& l = w.consoleLines()[i];
    EXPECT_EQ(l.number, i);
    EXPECT_EQ(l.kind, kLogScript);
    EXPECT_EQ(l.location, (ScriptLocation{3, 4, 10 + i}));
    EXPECT_EQ(l.text, "tick " + std::to_string(10 + i));
  }
  EXPECT_EQ(engineNameAt(3), "main.py");
}

// With no source installed, logging still works and names are empty, even for id 3. Entity bits
// hold the generation in the upper 32 bits and the slot in the lower.
TEST(Console, WithoutARuntimeTheLocationIsZero) {
  World w;
  w.log(kLogEntity, "about it", Entity{4, 2}.bits());
  ASSERT_EQ(w.consoleLines().size(), 1u);
  EXPECT_EQ(w.consoleLines()[0].location, ScriptLocation{});
  EXPECT_EQ(w.consoleLines()[0].entity, (uint64_t(2) << 32) | 4);
  EXPECT_EQ(engineNameAt(0), "");
  EXPECT_EQ(engineNameAt(3), "");
}

// Clearing drops lines but not the counter, so c gets 2 after a and b took 0 and 1. A copy
// continues with 3 without adding to the original.
TEST(Console, NumbersKeepRisingAcrossFramesAndCopies) {
  World w;
  w.log(kLogEngine, "a", 0);
  w.log(kLogEngine, "b", 0);
  w.clearConsoleLines();
  w.log(kLogEngine, "c", 0);
  ASSERT_EQ(w.consoleLines().size(), 1u);
  EXPECT_EQ(w.consoleLines()[0].number, 2u);
  World copy = w;
  copy.log(kLogEngine, "d", 0);
  EXPECT_EQ(copy.consoleLines().back().number, 3u);
  EXPECT_EQ(w.consoleLines().size(), 1u);
}
