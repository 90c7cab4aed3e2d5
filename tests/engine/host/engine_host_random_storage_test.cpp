// The random and storage modules from scripts: the generator's outputs and
// bounded draws against a model written apart from the engine, the exact
// failures, and stored values with their changed mark.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/host/engine_host_expressions.h"
#include "tests/engine/host/python_lines.h"

namespace kelto_script::testing {
namespace {

// Calls the random and storage modules through scripts, and in places the host directly, and
// compares what comes back with exact expected values. The generator is checked by its raw outputs
// and by replaying a script's draws beside a Python model started from the same state, so one
// extra or missing draw shifts what follows. The storage tests also look at the world object
// behind the script, for the kept values and the changed mark. Order matters within a test, since
// generator state and stored values carry over from call to call.
class HostRandom : public HostExpressions {};

// These raw words tie to the script's floats: random.random() is the word times 2**-32, so
// 3210414086 / 4294967296 gives the 0.7474827780388296 expected in other tests.
TEST_F(HostRandom, TheFirstOutputsFromTheInitialState) {
  load("");
  EXPECT_EQ(host->next_random(), 3210414086u);
  EXPECT_EQ(host->next_random(), 1932810334u);
  EXPECT_EQ(host->next_random(), 3154934685u);
}

TEST_F(HostRandom, CallsAndFailures) {
  // The expressions share one generator, so random.random() must stay first to see the first
  // output. seeded() draws once, then reseeds with 3986995898, which is 0xEDA4BABA, the model's
  // default seed, and so gets that first output again. The bounds 0 and 4294967294 span 2**32 - 1
  // values and are accepted; one value more is refused.
  const std::vector<std::string> got = results({
      "random.random()",
      "seeded()",
      "random.randint(3, 3)",
      "random.randint(5, 1)",
      "random.randint(0, 4294967295)",
      "random.randint(-9223372036854775807 - 1, 9223372036854775807)",
      "random.randint(0, 4294967294) >= 0",
      "random.randint(-9223372036854775807 - 1, -9223372036854775807 - 1)",
      "random.randint(2.5, True)",
      "random.choice([])",
      "random.choice(5)",
      "random.choice('abc')",
      "random.choice(('only',))",
      "random.shuffle((1, 2))",
      "random.shuffle(5)",
      "random.seed(1)",
  }, "def seeded():\n    random.random()\n    random.seed(3986995898)\n    return random.random()\n");
  const std::vector<std::string> want = {
      "0.7474827780388296",
      "0.7474827780388296",
      "3",
      "fail: randint(a, b): a must be <= b",
      "fail: randint(a, b): the range is too wide (at most 2**32 values)",
      "fail: randint(a, b): the range is too wide (at most 2**32 values)",
      "True",
      "-9223372036854775808",
      "0",
      "fail: random.choice on an empty sequence",
      "fail: random.choice needs a sequence",
      "fail: random.choice on an empty sequence",
      "'only'",
      "fail: random.shuffle needs a list",
      "fail: random.shuffle needs a list",
      "None",
  };
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << i;
}

// The generator, its bounded draw and shuffle as the engine documents them,
// in Python; the script's draws must be the same numbers in the same order.
constexpr const char* kModel = R"(
M = 0xFFFFFFFF
def rotl(x, k): return ((x << k) | (x >> (32 - k))) & M
class G:
    def __init__(self, seed=0xEDA4BABA): self.s, self.f, self.a, self.b = seed & M, 69, 233, 0
    def next(self):
        t = (self.f * self.a + self.b + self.s) & M
        self.s = rotl(t, 3); self.f = self.s | 2; self.a ^= rotl(t, 2)
        self.b = (self.b ^ (self.s & 0xFF) ^ ((self.a >> 8) & 0xFF) ^ 1) & 0xFF
        return ((self.a << 5) ^ (self.s >> 18) ^ self.s ^ (2 * self.b)) & M
    def below(self, n):
        mask = 1
        while n & ~mask: mask = (mask << 1) | 1
        while True:
            x = self.next() & mask
            if x < n: return x
g = G()
print(repr([g.below(7) + 1 for _ in range(20)]))
print(repr([-5 + g.below(11) for _ in range(20)]))
l = list(range(10))
for i in range(len(l), 1, -1):
    j = g.below(i); l[i - 1], l[j] = l[j], l[i - 1]
print(repr(l))
print(repr(g.next() * 2.0 ** -32 * (3.0 - -1.0) + -1.0))
print(repr([0, 1, 2][g.below(3)]))
g = G(-7)
print(repr(g.next() * 2.0 ** -32))
)";

// The model's below(n) widens a mask of ones until it covers n, then redraws while the masked word
// is n or more. For randint(1, 7), n is 7 and the mask 7, so a masked 7 is thrown away and costs
// another output. The engine must reject the same words, or its later draws drift from the
// model's.
TEST_F(HostRandom, DrawsFollowTheGeneratorModel) {
  const auto want = python_lines(kModel);
  if (!want) GTEST_FAIL() << "python3 is not available";
  // The draws must keep the model's order: two runs of 20, the shuffle, uniform, then choice. The
  // returned list is evaluated left to right, which puts uniform before choice.
  load("def draws():\n"
       "    out = [random.randint(1, 7) for _ in range(20)]\n"
       "    more = [random.randint(-5, 5) for _ in range(20)]\n"
       "    l = list(range(10))\n"
       "    random.shuffle(l)\n"
       "    return [repr(out), repr(more), repr(l), repr(random.uniform(-1, 3)), repr(random.choice([0, 1, 2]))]\n"
       "def reseeded():\n    random.seed(-7)\n    return random.random()\n");
  const Value v = value_of("draws");
  const auto* list = as_list_object(v);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 5u);
  ASSERT_EQ(want->size(), 6u);
  // The first five items are already repr texts made by the script, so they are compared as they
  // are; reseeded returns a float and needs value_repr.
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(text_of(list->items[i]), (*want)[i]) << i;
  EXPECT_EQ(vm->value_repr(value_of("reseeded")), (*want)[5]);
}

TEST_F(HostRandom, ShufflingNoneOrOneItemDrawsNothing) {
  // A shuffle draws once for each position from the last down to the second, so these two lists
  // leave the generator untouched and random() still returns the first output.
  load("def short():\n    random.shuffle([])\n    random.shuffle([9])\n    return random.random()\n");
  EXPECT_EQ(vm->value_repr(value_of("short")), "0.7474827780388296");
}

TEST_F(HostRandom, ANameTheModulesDoNotServeFails) {
  load("");
  NativeCall call;
  Value out;
  std::string message;
  EXPECT_FALSE(host->run_random("random.gauss", call, &out, &message));
  EXPECT_EQ(message, "the engine has no 'random.gauss'");
  EXPECT_FALSE(host->run_storage("storage.keys", call, &out, &message));
  EXPECT_EQ(message, "the engine has no 'storage.keys'");
}

class HostStorage : public HostExpressions {};

TEST_F(HostStorage, SaveLoadHasDeleteAndClear) {
  // Each expression depends on the ones before it. Loading 'b' with default True must give the
  // stored False, so a false value is not taken for a missing one. The refused save of [1] must
  // leave 'hello' in place, and the refused None must not create 'n'.
  load_expressions({
      "storage.save('i', 2**40)",
      "storage.load('i')",
      "storage.save('f', 1.25)",
      "storage.load('f')",
      "storage.save('s', 'hello')",
      "storage.load('s')",
      "storage.save('b', False)",
      "storage.load('b', True)",
      "storage.load('missing', 7)",
      "storage.load('missing')",
      "storage.has('s')",
      "storage.save('s', [1])",
      "storage.load('s')",
      "storage.save('n', None)",
      "storage.has('n')",
      "storage.delete('s')",
      "storage.has('s')",
      "storage.save(5, 'no key')",
      "storage.load('')",
  });
  const std::vector<std::string> want = {
      "None", "1099511627776", "None", "1.25", "None", "'hello'", "None", "False", "7", "None", "True",
      "fail: storage.save: value must be int, float, str or bool", "'hello'",
      "fail: storage.save: value must be int, float, str or bool", "False", "None", "False", "None",
      "'no key'",
  };
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(result(i), want[i]) << i;
  const auto& values = world.storedValues();
  ASSERT_TRUE(values.contains("i"));
  EXPECT_EQ(values.at("i").kind, StoredValue::Int);
  EXPECT_EQ(values.at("i").intValue, int64_t{1} << 40);
  EXPECT_EQ(values.at("f").kind, StoredValue::Float);
  EXPECT_EQ(values.at("b").kind, StoredValue::Bool);
}

TEST_F(HostStorage, EveryChangeMarksTheValuesAndAFailedSaveDoesNot) {
  load("def save_bad():\n    storage.save('k', [1])\n"
       "def delete_missing():\n    storage.delete('nothing')\n"
       "def clear():\n    storage.clear()\n"
       "def save():\n    storage.save('k', 1)\n"
       "def read():\n    return storage.load('k', 0) + (1 if storage.has('k') else 0)\n");
  // The failed save and the read come before anything that sets the mark, because nothing has
  // reset it yet.
  EXPECT_FALSE(call("save_bad").ok());
  EXPECT_FALSE(world.storedValuesChanged());
  ASSERT_TRUE(call("read").ok());
  EXPECT_FALSE(world.storedValuesChanged());
  // Deleting a missing key, and clearing a store that is already empty, still set the mark: it
  // records the call, not a difference in the values. Resetting it between steps lets each call be
  // seen on its own.
  ASSERT_TRUE(call("delete_missing").ok());
  EXPECT_TRUE(world.storedValuesChanged());
  world.clearStoredValuesChanged();
  ASSERT_TRUE(call("clear").ok());
  EXPECT_TRUE(world.storedValuesChanged());
  world.clearStoredValuesChanged();
  ASSERT_TRUE(call("save").ok());
  EXPECT_TRUE(world.storedValuesChanged());
  // The 2 is the loaded 1 plus 1 for has('k'); an unsaved key would give 0.
  EXPECT_EQ(vm->value_repr(value_of("read")), "2");
  ASSERT_TRUE(call("clear").ok());
  EXPECT_TRUE(world.storedValues().empty());
}

}  // namespace
}  // namespace kelto_script::testing
