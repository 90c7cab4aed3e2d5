// Strs kept in globals and built up by `s += piece`: at module level as
// inside functions, in one frame or across many, the cost stays linear in
// the text, every str keeps its own text, and what is replaced is given
// back at the end of the frame.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

using testing::Package;

// The pieces the scripts add, one per step: ASCII and two- and three-byte
// characters, so the kept texts are indexed by code point too.
const char* const kPieces = "PIECES = ['a', 'b', '\xc3\xa9', 'c', '\xe2\x82\xac', 'de']\n";
const char* const kPieceTexts[] = {"a", "b", "\xc3\xa9", "c", "\xe2\x82\xac", "de"};

std::string expected_text(int steps) {
  std::string text;
  for (int i = 0; i < steps; ++i) text += kPieceTexts[i % 6];
  return text;
}

struct KeptTextTest : ::testing::Test {
  std::unique_ptr<Package> package = std::make_unique<Package>();
  Program program;
  std::unique_ptr<VM> vm;

  void load(const std::string& source) {
    program = testing::compile_one(*package, "main", kPieces + source);
    ASSERT_TRUE(package->parse_diagnostics.empty());
    vm = std::make_unique<VM>(program, 0x100000);
    const RunResult r = vm->run_modules();
    ASSERT_TRUE(r.ok()) << r.failure.message;
  }
  std::string text_of(const char* global) {
    const StrObject* s = as_str_object(vm->get_global(global));
    return s ? std::string(s->data(), s->length) : "(not a str)";
  }
};

TEST_F(KeptTextTest, AModuleLevelLoopBuildsAHundredThousandStepsInOneFrame) {
  load("s = ''\nfor i in range(100000):\n    s += PIECES[i % 6]\nn = len(s)\nlast = s[-1]\n"
       "middle = s[50000:50006]\n");
  const std::string expected = expected_text(100000);
  EXPECT_EQ(text_of("main.s"), expected);
  // CPython's answers.
  EXPECT_EQ(vm->get_global("main.n").as_int(), 116666);
  EXPECT_EQ(text_of("main.last"), "c");
  EXPECT_EQ(text_of("main.middle"), "eab\xc3\xa9" "c\xe2\x82\xac");
  // Linear: the frame held some bytes a step, not the sum of the prefixes.
  EXPECT_LT(vm->heap().used_bytes(), 128u * 100000);
  vm->end_frame();
  EXPECT_LT(vm->heap().kept_bytes(), 4 * expected.size());
  EXPECT_EQ(text_of("main.s"), expected);
}

TEST_F(KeptTextTest, AGlobalGrowsAcrossFramesInLinearMemory) {
  load("s = ''\nk = 0\n\ndef grow(n):\n    global s, k\n    for i in range(n):\n"
       "        s += PIECES[k % 6]\n        k += 1\n");
  struct Case {
    int steps_per_frame;
    int frames;
  };
  const Case cases[] = {{10000, 10}, {1, 2000}, {37, 100}};
  int steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps_per_frame);
    for (int frame = 0; frame < c.frames; ++frame) {
      const RunResult r = vm->call_by_name("main.grow", {Value::from_int(c.steps_per_frame)});
      ASSERT_TRUE(r.ok()) << r.failure.message;
      vm->end_frame();
    }
    steps += c.steps_per_frame * c.frames;
    const std::string expected = expected_text(steps);
    EXPECT_EQ(text_of("main.s"), expected);
    EXPECT_LT(vm->heap().kept_bytes(), 4 * expected.size() + 4096);
  }
}

// Frame values may hold a kept str that a store replaces, or the bytes of a
// text no kept str holds: both stay whole to the end of the frame, and what
// nothing keeps is given back then.
TEST_F(KeptTextTest, FrameValuesOfReplacedTextsLastTheFrameAndNothingIsLeftBehind) {
  load("G = 'g' * 80\n\ndef churn():\n    global G\n    old = G\n    G += 'x'\n    mid = G\n"
       "    G = 'other' * 20\n    G = old + 'y'\n    G += 'z'\n    return old[-2:] + mid[-2:] + G[-3:]\n"
       "\ndef temporaries():\n    n = 0\n    for i in range(1000):\n        n += len(G + 'w' * 10)\n"
       "    return n\n");
  vm->end_frame();
  const std::uint64_t settled = vm->heap().kept_bytes();
  for (int frame = 0; frame < 3; ++frame) {
    const RunResult r = vm->call_by_name("main.temporaries", {});
    ASSERT_TRUE(r.ok()) << r.failure.message;
    EXPECT_EQ(r.value.as_int(), 1000 * 90);
    vm->end_frame();
    EXPECT_EQ(vm->heap().kept_bytes(), settled);
  }
  std::string g(80, 'g');
  for (int frame = 0; frame < 3; ++frame) {
    const RunResult r = vm->call_by_name("main.churn", {});
    ASSERT_TRUE(r.ok()) << r.failure.message;
    const StrObject* answer = as_str_object(r.value);
    ASSERT_NE(answer, nullptr);
    const std::string old = g;
    g += "yz";
    EXPECT_EQ(std::string(answer->data(), answer->length),
              old.substr(old.size() - 2) + old.substr(old.size() - 1) + "x" + g.substr(g.size() - 3));
    vm->end_frame();
    EXPECT_EQ(text_of("main.G"), g);
    EXPECT_LT(vm->heap().kept_bytes(), settled + 8 * g.size());
  }
}

}  // namespace
}  // namespace kelto_script
