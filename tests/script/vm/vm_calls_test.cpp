// Compiled programs run through the VM: results of calls by name, argument
// binding, the call-depth limit, failures with their traces, the
// instruction budget and the frame byte cap, and the VM left clean after a
// failure.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script {
namespace {

using testing::Package;
using testing::TestHost;

// The VM is built from the program and the host from the VM, and the members are declared in that
// order. Destruction runs the other way round, so the host goes first and the program outlives the
// VM.
struct CallsTest : ::testing::Test {
  Package package;
  Program program;
  std::unique_ptr<VM> vm;
  std::unique_ptr<TestHost> host;

  // Compiles the module "main", makes the VM with its host and runs the
  // module's top level.
  void load(const std::string& source, VMLimits limits = {}) {
    // Warnings are let through and any other diagnostic ends the load. An ASSERT in a helper
    // returns only from the helper, so after a failed load the test body still goes on.
    program = testing::compile_one(package, "main", source);
    ASSERT_TRUE(package.parse_diagnostics.empty());
    for (const Diagnostic& d : program.diagnostics) ASSERT_TRUE(is_warning(d.code)) << static_cast<int>(d.code);
    vm = std::make_unique<VM>(program, 0x100000, limits);
    host = std::make_unique<TestHost>(*vm);
    vm->set_host(host.get());
    // Functions and globals come into being when the module's top level runs, so no call by name
    // can find them before this.
    const RunResult r = vm->run_modules();
    ASSERT_TRUE(r.ok()) << r.failure.message;
  }
  RunResult call(const std::string& name, std::vector<Value> args = {}) {
    return vm->call_by_name(name, args);
  }
  // Calls the function and compares the repr of what it returns.
  void expect_repr(const std::string& name, const std::string& text) {
    const RunResult r = call(name);
    ASSERT_TRUE(r.ok()) << r.failure.message;
    EXPECT_EQ(vm->value_repr(r.value), text);
  }
  // Holds after a success, a failure or an interruption alike: a frame or value left behind would
  // be carried into the next call.
  void expect_clean() {
    EXPECT_TRUE(vm->frames().empty());
    EXPECT_TRUE(vm->stack().empty());
  }
};

// Functions are called by module and name joined with a dot. One that ends without a return gives
// None.
TEST_F(CallsTest, CallsByNameReturnTheirValue) {
  load("def add(a, b):\n    return a + b\n\ndef nothing():\n    pass\n");
  const RunResult r = call("main.add", {Value::from_int(2), Value::from_int(40)});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(r.value.as_int(), 42);
  EXPECT_TRUE(call("main.nothing").value.is_none());
  expect_clean();
}

// A name that nothing answers is named as the author wrote it, in the
// editor's words, not as the module's global it would have been.
TEST_F(CallsTest, AnUndefinedNameIsNamedAsWritten) {
  // The module still loads, because an unknown name becomes a failure only when the line that uses
  // it runs.
  load("def update():\n    move_player()\n"
       "def lookup():\n    return score + 1\n");
  for (const auto& [function, message] :
       {std::pair{"main.update", "move_player isn't defined here."},
        std::pair{"main.lookup", "score isn't defined here."}}) {
    const RunResult r = call(function);
    EXPECT_EQ(r.failure.kind, kFailName) << function;
    EXPECT_EQ(r.failure.message, message);
  }
}

// A call from the host drops surplus arguments, unlike a call inside a script, which refuses them.
// A missing argument fails before the function has a frame, which is why the trace is empty.
TEST_F(CallsTest, ExtraArgumentsAreIgnoredAndMissingOnesFail) {
  load("def one(a):\n    return a\n");
  const RunResult extra = call("main.one", {Value::from_int(1), Value::from_int(2)});
  ASSERT_TRUE(extra.ok());
  EXPECT_EQ(extra.value.as_int(), 1);
  const RunResult missing = call("main.one");
  EXPECT_EQ(missing.failure.kind, kFailArguments);
  EXPECT_EQ(missing.failure.message, "missing arguments");
  EXPECT_TRUE(missing.failure.trace.empty());
}

// A global that holds an int, a builtin and a name that does not exist get the same answer, so the
// caller need not tell them apart.
TEST_F(CallsTest, OnlyFunctionsCanBeCalledByName) {
  load("x = 5\n");
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"main.x", "main.x is not a function"},
      {"print", "print is not a function"},
      {"main.missing", "main.missing is not a function"},
  };
  for (const Case& c : cases) {
    const RunResult r = call(c.name);
    EXPECT_EQ(r.failure.kind, kFailName);
    EXPECT_EQ(r.failure.message, c.message);
  }
  // Functions are numbered from 0, so their count is the first index out of range.
  const RunResult r = vm->call(static_cast<std::uint32_t>(program.functions.size()), {}, nullptr);
  EXPECT_EQ(r.failure.kind, kFailName);
  EXPECT_EQ(r.failure.message, "no such function");
}

// In f(1, c=3) the b keeps its default of 10, so the sum is 1 * 100 + 10 * 10 + 3 = 203.
TEST_F(CallsTest, ScriptCallsBindDefaultsKeywordsAndRefuseExtras) {
  load(
      "def f(a, b=10, c=20):\n    return a * 100 + b * 10 + c\n"
      "def kw():\n    return f(1, c=3)\n"
      "def few():\n    return f()\n"
      "def many():\n    return f(1, 2, 3, 4)\n"
      "def unknown():\n    return f(1, d=2)\n");
  const RunResult kw = call("main.kw");
  ASSERT_TRUE(kw.ok()) << kw.failure.message;
  EXPECT_EQ(kw.value.as_int(), 100 + 100 + 3);
  // A missing argument inside script code is None, which then fails the sum.
  EXPECT_EQ(call("main.few").failure.kind, kFailType);
  // Too many arguments and an unknown keyword are argument failures raised by the call itself,
  // before the body of f can run.
  const RunResult many = call("main.many");
  EXPECT_EQ(many.failure.kind, kFailArguments);
  EXPECT_EQ(many.failure.message, "too many arguments");
  const RunResult unknown = call("main.unknown");
  EXPECT_EQ(unknown.failure.kind, kFailArguments);
  EXPECT_EQ(unknown.failure.message, "unexpected keyword argument 'd'");
  expect_clean();
}

// down(128) needs one frame for each n from 128 to 1 and just fits. down(129) asks for one more:
// that call is refused before it gets a frame, so the trace holds the 128 frames that were
// running.
TEST_F(CallsTest, CallDepthStopsAtOneHundredTwentyEightFrames) {
  load("def down(n):\n    if n > 1:\n        return down(n - 1)\n    return n\n");
  const RunResult deepest = call("main.down", {Value::from_int(128)});
  ASSERT_TRUE(deepest.ok()) << deepest.failure.message;
  EXPECT_EQ(deepest.value.as_int(), 1);
  const RunResult over = call("main.down", {Value::from_int(129)});
  EXPECT_EQ(over.failure.kind, kFailRecursion);
  EXPECT_EQ(over.failure.message, "maximum call depth exceeded");
  EXPECT_EQ(over.failure.trace.size(), 128u);
  expect_clean();
}

TEST_F(CallsTest, FailuresCarryTheTraceInnermostFirstWithoutTemporaries) {
  load(
      "def a(x):\n    return b(x + 1)\n"
      "def b(y):\n    return c(y)\n"
      "def c(z):\n    w = 'text'\n    return z // 0\n");
  const RunResult r = call("main.a", {Value::from_int(1)});
  ASSERT_EQ(r.failure.kind, kFailZeroDivision) << r.failure.message;
  ASSERT_EQ(r.failure.trace.size(), 3u);
  const TraceEntry& inner = r.failure.trace[0];
  EXPECT_NE(inner.function.find('c'), std::string::npos);
  EXPECT_EQ(inner.module, "main");
  EXPECT_EQ(inner.line, 7);
  // Parameters come before the locals assigned later, and the text is shown without quotes.
  ASSERT_EQ(inner.locals.size(), 2u);
  EXPECT_EQ(inner.locals[0], (std::pair<std::string, std::string>{"z", "2"}));
  EXPECT_EQ(inner.locals[1], (std::pair<std::string, std::string>{"w", "text"}));
  EXPECT_EQ(r.failure.trace[1].line, 4);
  EXPECT_EQ(r.failure.trace[2].line, 2);
  EXPECT_EQ(r.failure.trace[2].locals[0].second, "1");
  // Each frame carries the column of the instruction it stopped at, as the
  // line table places it: the last operand read before the operation.
  EXPECT_EQ(r.failure.trace[0].column, 17);
  // Counted from one, the 0 in "return z // 0" stands at column 17, the y in "return c(y)" at 14
  // and the 1 in "return b(x + 1)" at 18.
  EXPECT_EQ(r.failure.trace[1].column, 14);
  EXPECT_EQ(r.failure.trace[2].column, 18);
  // Unnamed values that the interrupted expressions had left on the stack must not show up among
  // the locals.
  for (const TraceEntry& e : r.failure.trace)
    for (const auto& local : e.locals) EXPECT_NE(local.first, "<temp>");
  expect_clean();
}

// The operators "or" and "and" give back one of their operands, not a bool: 0 or 7 is 7, 3 or 7 is
// 3, 0 and 7 is 0. count(4) adds 4 + 3 + 2 + 1 = 10.
TEST_F(CallsTest, ControlFlowAndAssertions) {
  load(
      "def pick(a, b):\n    return a or b\n"
      "def both(a, b):\n    return a and b\n"
      "def flip(a):\n    return not a\n"
      "def count(n):\n    total = 0\n    while n > 0:\n        total = total + n\n"
      "        n = n - 1\n    return total\n"
      "def check(ok):\n    assert ok\n"
      "def check_message(ok):\n    assert ok, 'bad ' + 'news'\n");
  struct Case {
    const char* name;
    std::vector<Value> args;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"main.pick", {Value::from_int(0), Value::from_int(7)}, 7},
      {"main.pick", {Value::from_int(3), Value::from_int(7)}, 3},
      {"main.both", {Value::from_int(3), Value::from_int(7)}, 7},
      {"main.both", {Value::from_int(0), Value::from_int(7)}, 0},
      {"main.count", {Value::from_int(4)}, 10},
  };
  for (const Case& c : cases) {
    const RunResult r = call(c.name, c.args);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.failure.message;
    EXPECT_EQ(r.value.as_int(), c.expected) << c.name;
  }
  EXPECT_TRUE(call("main.flip", {Value::from_int(0)}).value.as_bool());
  EXPECT_TRUE(call("main.check", {Value::from_bool(true)}).ok());
  const RunResult plain = call("main.check", {Value::from_bool(false)});
  EXPECT_EQ(plain.failure.kind, kFailAssertion);
  EXPECT_EQ(plain.failure.message, "assertion failed");
  // The message is an expression, so the two texts must be joined before the failure is made.
  const RunResult message = call("main.check_message", {Value::from_int(0)});
  EXPECT_EQ(message.failure.kind, kFailAssertion);
  EXPECT_EQ(message.failure.message, "bad news");
}

// inner(5) adds the captured k to get 15. The second program needs a function to reach itself
// through its own capture: again(4) gives 4 + 3 + 2 + 1 + 0 = 10.
TEST_F(CallsTest, ClosuresReadTheirCapturedValues) {
  load(
      "def outer(k):\n    def inner(x):\n        return x + k\n    return inner(5)\n"
      "def loop(n):\n    def again(i):\n        if i <= 0:\n            return 0\n"
      "        return i + again(i - 1)\n    return again(n)\n");
  const RunResult r = call("main.outer", {Value::from_int(10)});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(r.value.as_int(), 15);
  const RunResult rec = call("main.loop", {Value::from_int(4)});
  ASSERT_TRUE(rec.ok()) << rec.failure.message;
  EXPECT_EQ(rec.value.as_int(), 10);
}

TEST_F(CallsTest, CallingSomethingThatIsNotCallableFails) {
  load("def bad():\n    x = 5\n    return x()\n");
  const RunResult r = call("main.bad");
  EXPECT_EQ(r.failure.kind, kFailNotCallable);
  // A call inside a script names the value itself, here 5, rather than its type.
  EXPECT_EQ(r.failure.message, "5 is not callable");
}

// fine is called in the same frame in which spin used up its budget, so each call from outside
// must start with a budget of its own. Three rounds show that the failure can repeat without
// wearing the VM down.
TEST_F(CallsTest, AHookThatNeverEndsFailsAtTheBudgetAndTheGameGoesOn) {
  VMLimits limits;
  limits.instruction_budget = 20000;
  load("def spin():\n    while True:\n        pass\n\ndef fine():\n    return 1\n", limits);
  for (int frame = 0; frame < 3; ++frame) {
    const RunResult r = call("main.spin");
    EXPECT_EQ(r.failure.kind, kFailError);
    EXPECT_EQ(r.failure.message, "main.spin did not finish within 20000 instructions");
    EXPECT_FALSE(r.failure.trace.empty());
    expect_clean();
    const RunResult ok = call("main.fine");
    ASSERT_TRUE(ok.ok()) << ok.failure.message;
    EXPECT_EQ(ok.value.as_int(), 1);
    vm->end_frame();
  }
}

// Recursion that spends the budget on its calls fails at a call, with every
// frame's line and locals in the trace, and leaves the VM clean.
TEST_F(CallsTest, ACallPastTheBudgetFailsWithTheWholeTrace) {
  VMLimits limits;
  limits.instruction_budget = 400;
  load("def down(n):\n    m = n * 2\n    return down(n + 1) + m\n", limits);
  const RunResult r = call("main.down", {Value::from_int(0)});
  EXPECT_EQ(r.failure.kind, kFailError);
  EXPECT_EQ(r.failure.message, "main.down did not finish within 400 instructions");
  // More than 10 frames show that the recursion really ran. Fewer than 128 show that the budget
  // ended it and not the limit on call depth, which would give another failure.
  ASSERT_GT(r.failure.trace.size(), 10u);
  ASSERT_LT(r.failure.trace.size(), 128u);
  // Innermost first: each frame stopped at its call, its n one less than
  // the frame it called.
  const std::size_t depth = r.failure.trace.size();
  // The outermost call has n = 0 and is last in the trace, so entry i has n = depth - 1 - i. With
  // 50 frames, entry 0 would hold n = 49 and m = 98.
  for (std::size_t i = 0; i < depth; ++i) {
    const TraceEntry& e = r.failure.trace[i];
    EXPECT_EQ(e.line, 3) << i;
    ASSERT_EQ(e.locals.size(), 2u) << i;
    const std::string n = std::to_string(depth - 1 - i);
    EXPECT_EQ(e.locals[0], (std::pair<std::string, std::string>{"n", n})) << i;
    EXPECT_EQ(e.locals[1].second, std::to_string((depth - 1 - i) * 2)) << i;
  }
  expect_clean();
  // The same call must stop at the same depth again; a different depth would mean that part of the
  // first run's count was carried over.
  const RunResult again = call("main.down", {Value::from_int(0)});
  EXPECT_EQ(again.failure.trace.size(), depth);
  expect_clean();
}

// Growing a text past the cap fails as the budget, whether the text is
// concatenated or written straight into its str (f-strings, joins, case
// maps, str() of an int), and so do short texts kept as they are cut up and
// mapped, and walking a non-ASCII str, which makes a str per character (in
// a loop and when collected), rather than ending early as if the text were
// shorter; the next frame runs again.
TEST_F(CallsTest, FrameMemoryPastTheCapFailsAsFrameBudgetExhausted) {
  // A cap of 1 MiB. A text that starts as one byte and doubles each round gets there in about 20
  // rounds, long before the instruction budget could matter.
  VMLimits limits;
  limits.frame_bytes = 1 << 20;
  const std::string grow = "def attack():\n    s = 'x'\n    n = 12345\n    while True:\n";
  // The text itself is about 100000 bytes and fits the cap. Its 50000 characters pass 1 MiB once
  // each str made for one of them takes more than 20 bytes or so.
  const std::string walk = "S = '\u00e9' * 50000\ndef attack():\n";
  // The bracket of append is left open here; the attacks that use this text close it.
  const std::string keep = "def attack():\n    kept = []\n    while True:\n        kept.append(";
  const std::string attacks[] = {
      grow + "        s = s + s\n",
      grow + "        s = f'{s}{s}{n}'\n",
      grow + "        s = ''.join([s, s, 'x'])\n",
      grow + "        s = (s + s).upper()\n",
      grow + "        s = str(n) + s.replace('x', 'xy')\n",
      walk + "    n = 0\n    for c in S:\n        n += 1\n    return n\n",
      walk + "    return len(list(S))\n",
      // Short texts cut and mapped a word at a time, their pieces made together.
      keep + "'a,b,c,d,e,f'.split(','))\n",
      keep + "' a, b '.strip().replace(',', '').replace(' ', '-').title())\n",
  };
  for (const std::string& attack : attacks) {
    SCOPED_TRACE(attack);
    // The host was made from the VM, so it goes first. Each attack then starts with a VM whose
    // memory count is fresh.
    host.reset();
    vm.reset();
    load(attack + "\ndef fine():\n    return f'{2}'\n", limits);
    const RunResult r = call("main.attack");
    EXPECT_EQ(r.failure.kind, kFailMemory) << vm->value_text(r.value);
    EXPECT_EQ(r.failure.message, "frame budget exhausted");
    expect_clean();
    // Ending the frame gives its memory back, and fine needs that, as its f-string makes a new
    // str.
    vm->end_frame();
    const RunResult ok = call("main.fine");
    EXPECT_EQ(vm->value_text(ok.value), "2");
    vm->end_frame();
  }
}

// Each round fails two calls deep, with the index 10 into a list of three. If unwinding left even
// a few values on the stack each time, 500 rounds would push its capacity past the bound checked
// at the end.
TEST_F(CallsTest, AGameThatFailsEveryFrameDoesNotGrow) {
  load("def update(n):\n    a = [n, n, n]\n    return helper(a, n)\n"
       "def helper(a, n):\n    return a[n]\n");
  for (int frame = 0; frame < 500; ++frame) {
    const RunResult r = call("main.update", {Value::from_int(10)});
    ASSERT_EQ(r.failure.kind, kFailIndex) << r.failure.message;
    expect_clean();
    vm->end_frame();
  }
  EXPECT_LE(vm->stack().capacity(), 2048u);
}

// items + [n] makes a new list during the call, and end_frame follows at once. Storing it in a
// global must therefore keep it alive past the frame, with what earlier rounds put in it.
TEST_F(CallsTest, StoredGlobalsOutliveTheFrame) {
  load("items = []\ndef keep(n):\n    global items\n    items = items + [n]\n"
       "def total():\n    s = 0\n    for x in items:\n        s = s + x\n    return s\n");
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(call("main.keep", {Value::from_int(i)}).ok());
    vm->end_frame();
  }
  const RunResult r = call("main.total");
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(r.value.as_int(), 10);
  EXPECT_EQ(vm->value_text(vm->get_global("main.items")), "[1, 2, 3, 4]");
}

// Values that hold themselves: equality, ordering and membership that could
// never end fail clearly, and keeping one keeps its cycle, as Python does.
TEST_F(CallsTest, ValuesThatHoldThemselvesFailClearly) {
  // a and b have the same shape but are separate lists, so comparing them leads from the 1s back
  // to the same pair without end. In lt the extra 0 in b makes the lengths differ, which must not
  // settle the order before the items are compared.
  load("kept = [0]\n"
       "def pair():\n    a = [1]\n    a.append(a)\n    b = [1]\n    b.append(b)\n"
       "    return a, b\n"
       "def eq():\n    a, b = pair()\n    return a == b\n"
       "def lt():\n    a, b = pair()\n    b.append(0)\n    return a < b\n"
       "def member():\n    a, b = pair()\n    return a in [b]\n"
       "def index():\n    a, b = pair()\n    return [b].index(a)\n"
       "def same():\n    a, b = pair()\n    return a == a, a in [a], [1, a] == [2, b], str(a)\n"
       "def keep():\n    global kept\n    a, b = pair()\n    kept = a\n"
       "def keep_in():\n    a, b = pair()\n    kept.append({'k': [a]})\n"
       "def keep_at():\n    a, b = pair()\n    kept[0] = a\n");
  for (const char* name : {"main.eq", "main.lt", "main.member", "main.index"}) {
    SCOPED_TRACE(name);
    const RunResult r = call(name);
    EXPECT_EQ(r.failure.kind, kFailRecursion);
    EXPECT_EQ(r.failure.message, "values that contain themselves cannot be compared");
    expect_clean();
  }
  // These end because the cycle is never walked: a is the same object as itself, and [1, a] and
  // [2, b] already differ in their first items. str writes [...] where a list comes round to
  // itself.
  expect_repr("main.same", "(True, True, False, '[1, [...]]')");
  const struct {
    const char* name;
    const char* kept;
  } keeps[] = {
      {"main.keep_in", "[0, {'k': [[1, [...]]]}]"},
      {"main.keep_at", "[[1, [...]], {'k': [[1, [...]]]}]"},
      {"main.keep", "[1, [...]]"},
  };
  // The rows build on each other and must stay in this order: keep_in appends to the [0] from the
  // load, keep_at then replaces its first item, and keep puts a new list in its place.
  for (const auto& keep : keeps) {
    SCOPED_TRACE(keep.name);
    const RunResult r = call(keep.name);
    EXPECT_TRUE(r.ok()) << r.failure.message;
    vm->end_frame();
    EXPECT_EQ(vm->value_text(vm->get_global("main.kept")), keep.kept);
  }
  // The kept list is its own second item, not a copy of it.
  const ListObject* kept = as_list_object(vm->get_global("main.kept"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->items[1].object(), kept);
}

// Parts shared many times over (each level holds the one below twice) are
// compared once per part, not once per path.
TEST_F(CallsTest, SharedPartsAreComparedOncePerPart) {
  // build(60) makes 61 lists, but there are 2^60 paths down to the innermost one, so a walk that
  // follows paths would not finish. The change to c is made in a shared list three levels down and
  // makes it unequal to a. The tuples are 5000 levels deep and built apart, so finding u under the
  // key t needs equal hashes as well as equality by value.
  load("def build(n):\n    x = [1]\n    for i in range(n):\n        x = [x, x]\n    return x\n"
       "def compare():\n    a = build(60)\n    b = build(60)\n    c = build(60)\n"
       "    c[1][1][1][0] = 2\n"
       "    return a == b, a in [c, b], a == c, a != b\n"
       "def deep_key():\n    t = ()\n    u = ()\n    for i in range(5000):\n"
       "        t = (t, t)\n        u = (u, u)\n    return {t: 1}.get(u, 0), u in {t}, t == u\n");
  expect_repr("main.compare", "(True, True, False, False)");
  expect_repr("main.deep_key", "(1, True, True)");
}

// Deep walks: a value that holds itself a hundred levels down fails as one
// at the top does, deep equal and unequal values answer, and the walks'
// work stacks are kept for the next walk rather than given back.
TEST_F(CallsTest, DeepComparisonsFindCyclesAndKeepTheirWorkStacks) {
  // chain wraps [last] in n lists, each with a 1 in front. ring puts the whole chain into the list
  // at its bottom, so the cycle closes only after a hundred levels. In deep the chains differ, if
  // at all, in the innermost item, which forces a walk through the full 20000 levels.
  load("def chain(n, last):\n    x = [last]\n    for i in range(n):\n        x = [1, x]\n    return x\n"
       "def ring(n):\n    top = [0]\n    x = chain(n, top)\n    top[0] = x\n    return x\n"
       "def rings():\n    return ring(100) == ring(100)\n"
       "def deep():\n    a = chain(20000, 0)\n    return a == chain(20000, 0), a == chain(20000, 1),"
       " a in [chain(20000, 1), chain(20000, 0)]\n");
  const RunResult r = call("main.rings");
  EXPECT_EQ(r.failure.kind, kFailRecursion);
  EXPECT_EQ(r.failure.message, "values that contain themselves cannot be compared");
  expect_repr("main.deep", "(True, False, True)");
  const std::size_t kept = vm->walk_scratch()->kept_bytes();
  // Some memory must be kept after the first walk, and the same walks again must leave just as
  // much: less would mean it was given back, more that it grows with use.
  EXPECT_GT(kept, 0u);
  expect_repr("main.deep", "(True, False, True)");
  EXPECT_EQ(vm->walk_scratch()->kept_bytes(), kept);
}

// read runs the same code each time while x is changed by the script and by the host in turn. A
// place remembered from an earlier lookup must not outlive a deletion or hide a new value. The
// second round repeats this on a name that has already been deleted and made again.
TEST_F(CallsTest, GlobalsAreFoundAgainAfterTheyAreDeletedOrRebound) {
  load("x = 1\ndef read():\n    return x\ndef drop():\n    global x\n    del x\n"
       "def bind(v):\n    global x\n    x = v\n");
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(call("main.bind", {Value::from_int(5 + round)}).ok());
    EXPECT_EQ(call("main.read").value.as_int(), 5 + round);
    vm->set_global("main.x", Value::from_int(7));
    EXPECT_EQ(call("main.read").value.as_int(), 7);
    ASSERT_TRUE(call("main.drop").ok());
    const RunResult gone = call("main.read");
    EXPECT_EQ(gone.failure.kind, kFailName) << gone.failure.message;
    expect_clean();
    vm->set_global("main.x", Value::from_int(9));
    EXPECT_EQ(call("main.read").value.as_int(), 9);
    EXPECT_TRUE(vm->delete_global("main.x"));
    EXPECT_EQ(call("main.read").failure.kind, kFailName);
  }
}

// The loop runs the int and float cases of the operators itself; at their
// edges it must answer as the general operators do.
TEST_F(CallsTest, InlineOperatorCasesEndAsTheGeneralOperatorsDo) {
  // The functions take two arguments so that one table can drive them; item ignores its second.
  // key stores b under a and then b + 1 over it, so 5 and 1 give 2.
  load("def add(a, b):\n    return a + b\ndef sub(a, b):\n    return a - b\n"
       "def mul(a, b):\n    return a * b\ndef div(a, b):\n    return a / b\n"
       "def fdiv(a, b):\n    return a // b\ndef mod(a, b):\n    return a % b\n"
       "def shl(a, b):\n    return a << b\ndef lt(a, b):\n    return a < b\n"
       "def eq(a, b):\n    return a == b\ndef item(a, b):\n    return [1, 2, 3][a]\n"
       "def key(a, b):\n    d = {a: b}\n    d[a] = b + 1\n    return d[a]\n"
       "def slice_key(a, b):\n    d = {}\n    d[a:b] = 1\n    return d[a:b]\n");
  const Value big = Value::from_int(INT64_MAX);
  const Value small = Value::from_int(INT64_MIN);
  const Value nan = Value::from_float(std::numeric_limits<double>::quiet_NaN());
  struct Case {
    const char* function;
    Value a, b;
    std::uint8_t kind;
    const char* text;  // the result's repr, or the failure's message
  };
  // The edges are where a plain machine operation would go wrong. The smallest int // -1 would be
  // 2^63, which does not fit, yet the remainder of the same pair is a valid 0. Division rounds
  // down, so 7 // -2 is -4, and a remainder takes the divisor's sign, so -7 % 3 is 2. 1 << 63
  // would land in the sign bit and counts as overflow.
  const Case cases[] = {
      {"add", big, Value::from_int(1), kFailOverflow, "integer overflow"},
      {"sub", small, Value::from_int(1), kFailOverflow, "integer overflow"},
      {"mul", big, Value::from_int(2), kFailOverflow, "integer overflow"},
      {"fdiv", small, Value::from_int(-1), kFailOverflow, "integer overflow"},
      {"fdiv", Value::from_int(7), Value::from_int(-2), kFailNone, "-4"},
      {"mod", Value::from_int(-7), Value::from_int(3), kFailNone, "2"},
      {"mod", small, Value::from_int(-1), kFailNone, "0"},
      {"mod", Value::from_int(1), Value::from_int(0), kFailZeroDivision, "division by zero"},
      {"div", Value::from_int(1), Value::from_int(0), kFailZeroDivision, "division by zero"},
      {"div", Value::from_float(1.0), Value::from_float(0.0), kFailZeroDivision, "division by zero"},
      {"div", Value::from_int(1), Value::from_int(4), kFailNone, "0.25"},
      {"add", Value::from_float(0.5), Value::from_int(1), kFailNone, "1.5"},
      {"shl", Value::from_int(1), Value::from_int(-1), kFailValue, "negative shift count"},
      {"shl", Value::from_int(1), Value::from_int(63), kFailOverflow, "integer overflow"},
      {"lt", nan, Value::from_float(1.0), kFailNone, "False"},
      {"lt", big, Value::from_float(9.3e18), kFailNone, "True"},
      {"lt", Value::from_int(320), Value::from_float(320.5), kFailNone, "True"},
      {"lt", Value::from_float(-0.5), Value::from_int(0), kFailNone, "True"},
      {"lt", Value::from_int(1), nan, kFailNone, "False"},
      // Past 2^53 the int does not convert exactly: 2^53 + 1 > 2^53 as a float.
      {"lt", Value::from_float(9007199254740992.0), Value::from_int(9007199254740993), kFailNone,
       "True"},
      {"lt", Value::from_int(9007199254740993), Value::from_float(9007199254740992.0), kFailNone,
       "False"},
      {"lt", Value::from_int(9007199254740992), Value::from_float(9007199254740992.0), kFailNone,
       "False"},
      {"lt", Value::from_bool(false), Value::from_int(1), kFailNone, "True"},
      {"eq", Value::from_int(1), Value::from_float(1.0), kFailNone, "True"},
      {"item", Value::from_int(-1), Value{}, kFailNone, "3"},
      {"item", Value::from_int(-4), Value{}, kFailIndex, "index out of range"},
      {"key", Value::from_int(5), Value::from_int(1), kFailNone, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + vm->value_repr(c.a) + " " + vm->value_repr(c.b));
    const RunResult r = call(std::string("main.") + c.function, {c.a, c.b});
    EXPECT_EQ(r.failure.kind, c.kind);
    // One column serves both outcomes: the repr of the result when the call succeeds, the
    // failure's message when it does not.
    EXPECT_EQ(r.ok() ? vm->value_repr(r.value) : r.failure.message, c.text);
    expect_clean();
  }
  // A slice is no key, even once stored as one.
  EXPECT_EQ(call("main.slice_key", {Value::from_int(1), Value::from_int(2)}).failure.kind, kFailType);
}

// The same append runs on a list that is kept in a global and on one that lives for the call. The
// [n] added to items is made during the call and must still be there after end_frame, while here
// ends as [1, 2] in the first round.
TEST_F(CallsTest, AppendsToFrameAndStoredListsBothKeepTheirItems) {
  load("items = []\ndef keep(n):\n    items.append([n])\n    here = []\n    here.append(n)\n"
       "    here.append(here[0] + 1)\n    return here\n");
  for (int i = 1; i <= 2; ++i) {
    const RunResult r = call("main.keep", {Value::from_int(i)});
    ASSERT_TRUE(r.ok()) << r.failure.message;
    EXPECT_EQ(vm->value_text(r.value), "[" + std::to_string(i) + ", " + std::to_string(i + 1) + "]");
    vm->end_frame();
  }
  EXPECT_EQ(vm->value_text(vm->get_global("main.items")), "[[1], [2]]");
}

// The observer is asked as the script steps and stops the run when it returns true, here at its
// 51st call. The result then has no failure kind and still is not ok, so a caller that looks at
// the kind alone would take the run for finished.
TEST_F(CallsTest, StepObserverStopsTheRunWithoutAFailure) {
  load("def spin():\n    while True:\n        pass\n");
  int steps = 0;
  vm->set_step_observer(
      [](void* user, const VM&) { return ++*static_cast<int*>(user) > 50; }, &steps);
  const RunResult r = call("main.spin");
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.failure.kind, kFailNone);
  EXPECT_FALSE(r.ok());
  expect_clean();
}

// The count is checked against what the function accepts before the host is asked, so the host's
// list of called rows stays empty.
TEST_F(CallsTest, NativeCallsCheckTheirArgumentCount) {
  load("def one():\n    return random.randint(1)\n"
       "def few():\n    return world.near(1)\n");
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"main.one", "random.randint takes 2 arguments, got 1"},
      {"main.few", "world.near takes 3 to 19 arguments, got 1"},
  };
  for (const Case& c : cases) {
    const RunResult r = call(c.name);
    EXPECT_EQ(r.failure.kind, kFailType);
    EXPECT_EQ(r.failure.message, c.message);
    expect_clean();
  }
  EXPECT_TRUE(host->rows_called.empty());
}

// With no handler the host refuses and the VM makes up the message from the function's name. Text
// that a handler writes takes its place.
TEST_F(CallsTest, AFailedNativeCallNamesItsRowOrGivesTheHostsText) {
  load("def roll():\n    return random.random()\n");
  RunResult r = call("main.roll");
  EXPECT_EQ(r.failure.kind, kFailType);
  EXPECT_EQ(r.failure.message, "random.random failed");
  host->value_error_next = true;
  EXPECT_EQ(call("main.roll").failure.kind, kFailValue);
  host->calls["random.random"] = [](const NativeCall&, Value*, std::string* message) {
    *message = "no dice";
    return false;
  };
  EXPECT_EQ(call("main.roll").failure.message, "no dice");
  host->calls["random.random"] = [](const NativeCall& call, Value* out, std::string*) {
    *out = Value::from_int(call.args.count + 4);
    return true;
  };
  r = call("main.roll");
  ASSERT_TRUE(r.ok()) << r.failure.message;
  // The call has no arguments, so the handler's count + 4 is 4.
  EXPECT_EQ(r.value.as_int(), 4);
  // Without a host nothing is called and the call fails the same way.
  vm->set_host(nullptr);
  r = call("main.roll");
  EXPECT_EQ(r.failure.kind, kFailType);
  EXPECT_EQ(r.failure.message, "random.random failed");
}

// The calls before the global is made give the VM the chance to remember where the name led. The
// new global must still win over the engine's function, and deleting it must bring that function
// back.
TEST_F(CallsTest, AGlobalMadeAfterAnEngineNameWasReadComesFirst) {
  load("def roll():\n    return random.random()\n");
  host->calls["random.random"] = [](const NativeCall&, Value* out, std::string*) {
    *out = Value::from_int(4);
    return true;
  };
  for (int i = 0; i < 2; ++i) {
    const RunResult r = call("main.roll");
    ASSERT_TRUE(r.ok()) << r.failure.message;
    EXPECT_EQ(r.value.as_int(), 4);
  }
  ASSERT_TRUE(vm->set_global("random.random", vm->get_global("len")));
  const RunResult r = call("main.roll");
  EXPECT_EQ(r.failure.kind, kFailType);
  // This is the message of the builtin len, called without arguments. That the host has still seen
  // two calls shows that the third never reached it.
  EXPECT_EQ(r.failure.message, "len() takes 1 argument (0 given)");
  EXPECT_EQ(host->rows_called.size(), 2u);
  ASSERT_TRUE(vm->delete_global("random.random"));
  EXPECT_EQ(call("main.roll").value.as_int(), 4);
}

TEST_F(CallsTest, NativeArgumentsStayValidWhenTheHostCallsBackAndTheStackGrows) {
  std::string list = "[";
  // The literal holds 3001 ones, which are on the stack together before they become a list. That
  // is meant to make the stack grow, and so move, while the outer call's arguments are in use.
  for (int i = 0; i < 3000; ++i) list += "1, ";
  list += "1]";
  load("def deep():\n    return len_of(" + list + ")\n"
       "def len_of(x):\n    return x\n"
       "def outer():\n    return random.seed(7) + 1\n");
  host->calls["random.seed"] = [this](const NativeCall& call, Value* out, std::string*) {
    // The host runs a whole script call from inside a native call. The 7 read afterwards must
    // still be the outer argument, giving 7 + 1 = 8.
    const RunResult inner = vm->call_by_name("main.deep", {});
    if (!inner.ok()) return false;
    // Read after the nested run pushed 3000 values.
    *out = call.args.positional[0];
    return true;
  };
  const RunResult r = call("main.outer");
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(r.value.as_int(), 8);
  expect_clean();
}

TEST_F(CallsTest, PrintedLinesCarryTheirModuleAndLine) {
  load("def show(a, b):\n    log(a)\n\n    log(b)\n");
  // print_text adds no line end, so the texts of the two calls run together into "12".
  host->calls["log"] = [this](const NativeCall& call, Value*, std::string*) {
    vm->print_text(vm->value_text(call.args.positional[0]));
    return true;
  };
  const RunResult r = call("main.show", {Value::from_int(1), Value::from_int(2)});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  // Neither print ended its line; the end of the call finishes it where it began.
  ASSERT_EQ(vm->printed_lines(), (std::vector<std::string>{"12"}));
  const std::uint64_t at = vm->printed_locations()[0];
  EXPECT_EQ(vm->string_at(static_cast<std::uint32_t>(at)), "main");
  EXPECT_EQ(at >> 32, 2u);
}

// The spread list fills a with 5 and the spread dict gives b = 10, so the sum is 15. A key that is
// not a str cannot name a parameter.
TEST_F(CallsTest, SpreadKeywordsMustBeStrings) {
  load("def f(a=1, b=2):\n    return a + b\n"
       "def good():\n    return f(*[5], **{'b': 10})\n"
       "def bad():\n    return f(**{1: 2})\n");
  const RunResult good = call("main.good");
  ASSERT_TRUE(good.ok()) << good.failure.message;
  EXPECT_EQ(good.value.as_int(), 15);
  const RunResult bad = call("main.bad");
  EXPECT_EQ(bad.failure.kind, kFailType);
  EXPECT_EQ(bad.failure.message, "keywords must be strings");
}

TEST_F(CallsTest, TracebackWarningsGoToTheConsoleAndTheScriptGoesOn) {
  load("def warn():\n    log(1)\n    return 5\n");
  host->calls["log"] = [this](const NativeCall&, Value*, std::string*) {
    vm->print_traceback("careful");
    return true;
  };
  const RunResult r = call("main.warn");
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(r.value.as_int(), 5);
  ASSERT_EQ(host->console.size(), 1u);
  EXPECT_EQ(host->console[0], "careful\n  in warn, line 2");
  vm->print_traceback("outside");
  EXPECT_EQ(host->console.back(), "outside");
}

// A function value is bound more strictly than from inside a script: a missing argument is a
// failure here and not None. The same failure object is passed to each call and must be set anew
// by each one that fails.
TEST_F(CallsTest, CallKeyRunsAFunctionValue) {
  load("def add(a, b):\n    return a + b\ndef broken(a):\n    return a.nothing\n");
  Value out;
  VM::Failure failure;
  ASSERT_TRUE(vm->call_key(vm->get_global("main.add"), {Value::from_int(1), Value::from_int(2)},
                           &out, &failure));
  EXPECT_EQ(out.as_int(), 3);
  EXPECT_FALSE(vm->call_key(vm->get_global("main.add"), {}, &out, &failure));
  EXPECT_EQ(failure.kind, kFailArguments);
  EXPECT_FALSE(vm->call_key(Value::from_int(4), {}, &out, &failure));
  EXPECT_EQ(failure.kind, kFailNotCallable);
}

// The result is a code: 2 while a script runs, 5 for a number outside the range 1 to 6, 4 for an
// int given to a bool setting and 0 when the value is taken. during starts at -1, so a 2 also
// shows that the hook ran.
TEST_F(CallsTest, TuneSettingsChangeOnlyBetweenFrames) {
  load("SPEED: tune(1, 6) = 2\nDEBUG: tune() = True\ndef hook():\n    log(1)\n"
       "def speed():\n    return SPEED\n");
  int during = -1;
  host->calls["log"] = [this, &during](const NativeCall&, Value*, std::string*) {
    during = vm->set_tune("main.SPEED", Value::from_int(3));
    return true;
  };
  ASSERT_TRUE(call("main.hook").ok());
  EXPECT_EQ(during, 2);
  EXPECT_EQ(vm->set_tune("main.SPEED", Value::from_int(7)), 5);
  EXPECT_EQ(vm->set_tune("main.DEBUG", Value::from_int(1)), 4);
  EXPECT_EQ(vm->set_tune("main.SPEED", Value::from_int(4)), 0);
  EXPECT_EQ(call("main.speed").value.as_int(), 4);
}

// The entity travels as the receiver and is not counted among the arguments, so e.has('Health')
// arrives with a count of 1. A method that the engine does not know fails as a missing attribute.
TEST_F(CallsTest, EntityMethodsReachTheHostWithTheEntityAsReceiver) {
  load("def check(e):\n    return e.has('Health')\n"
       "def nothing(e):\n    return e.fly()\n");
  std::uint64_t seen = 0;
  host->calls["has"] = [&seen](const NativeCall& call, Value* out, std::string*) {
    seen = call.receiver.entity_handle();
    *out = Value::from_bool(call.args.count == 1);
    return true;
  };
  const std::uint64_t e = host->spawn();
  const RunResult r = call("main.check", {Value::from_entity(e)});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_TRUE(r.value.as_bool());
  EXPECT_EQ(seen, e);
  const RunResult missing = call("main.nothing", {Value::from_entity(e)});
  EXPECT_EQ(missing.failure.kind, kFailAttribute);
  EXPECT_EQ(missing.failure.message, "<entity 1> has no method 'fly'");
}

// In itself the list is both the receiver and the argument of append, and it must end up holding
// itself rather than a copy.
TEST_F(CallsTest, ValueMethodsRunThroughOneReusedMethodObject) {
  load("def up(s):\n    return s.upper()\n"
       "def itself():\n    items = [1]\n    items.append(items)\n    return items\n"
       "def missing(s):\n    return s.fly()\n");
  const RunResult up = call("main.up", {Value::from_object(vm->new_str_object("abc", 3, false))});
  ASSERT_TRUE(up.ok()) << up.failure.message;
  EXPECT_EQ(vm->value_text(up.value), "ABC");
  const RunResult itself = call("main.itself");
  ASSERT_TRUE(itself.ok()) << itself.failure.message;
  EXPECT_EQ(vm->value_text(itself.value), "[1, [...]]");
  const RunResult missing = call("main.missing", {Value::from_object(vm->new_str_object("q", 1, false))});
  EXPECT_EQ(missing.failure.kind, kFailAttribute);
  EXPECT_EQ(missing.failure.message, "q has no method 'fly'");
}

// A line break inside a text starts a new line, so the first print makes two, and an empty print
// still makes one. The x has no line end of its own and becomes a line when the call ends. Each
// line keeps the source line of the print that began it.
TEST_F(CallsTest, PrintCollectsLinesUntilTheOutermostCallEnds) {
  load("def show():\n    print('a\\nb')\n    print('')\n    print('x', end='')\n");
  const RunResult r = call("main.show");
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(vm->printed_lines(), (std::vector<std::string>{"a", "b", "", "x"}));
  const std::vector<std::uint64_t>& at = vm->printed_locations();
  ASSERT_EQ(at.size(), 4u);
  EXPECT_EQ(at[0] >> 32, 2u);
  EXPECT_EQ(at[2] >> 32, 3u);
  EXPECT_EQ(at[3] >> 32, 4u);
  EXPECT_EQ(vm->string_at(static_cast<std::uint32_t>(at[3])), "main");
}

// Hand-assembled functions for what the compiler never emits.
struct AssembledTest : ::testing::Test {
  Program program;

  void add(std::vector<std::uint8_t> code, std::uint8_t locals = 0) {
    FunctionCode f;
    f.name = 0;
    f.module = 0;
    f.local_count = locals;
    f.code = std::move(code);
    f.lines = {{0, 3, 1}};
    program.functions.push_back(std::move(f));
  }
  static std::uint8_t op(Opcode o) { return opcode_byte(o); }
};

// The jump distance takes two bytes, low byte first, and counts from the end of the instruction,
// so 1, 0 skips the one-byte nop. In the third function a jump of 0 lands where going on would, so
// only the pop shows: the true must be gone for return to find the 5.
TEST_F(AssembledTest, ConditionalPopsKeepTheValueOnlyWhenTheyJump) {
  program.names = {"main"};
  // load_false; jump_if_false_or_pop +1; nop; return
  add({op(Opcode::load_false), op(Opcode::jump_if_false_or_pop), 1, 0, op(Opcode::nop),
       op(Opcode::return_)});
  // load_true; jump_if_true_or_pop +0: a true top jumps and stays to be returned.
  add({op(Opcode::load_true), op(Opcode::jump_if_true_or_pop), 0, 0, op(Opcode::return_)});
  // load_small_int 5; load_true; jump_if_false_or_pop +0: a true top is popped.
  add({op(Opcode::load_small_int), 5, op(Opcode::load_true), op(Opcode::jump_if_false_or_pop), 0,
       0, op(Opcode::return_)});
  VM vm(program, 0x100000);
  RunResult r = vm.call(0, {}, nullptr);
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_TRUE(r.value.is_bool());
  EXPECT_FALSE(r.value.as_bool());
  r = vm.call(1, {}, nullptr);
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_TRUE(r.value.as_bool());
  r = vm.call(2, {}, nullptr);
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(r.value.as_int(), 5);
}

// Code that simply stops and an instruction cut off before its operand give the same failure. The
// byte 90 stands for no instruction and must be reported rather than run.
TEST_F(AssembledTest, UnfinishedAndUnknownCodeFailsClearly) {
  program.names = {"main"};
  add({op(Opcode::nop)});
  add({op(Opcode::import_name), 0, 0});
  add({op(Opcode::make_closure), 0, 0, 0});
  add({90});
  add({op(Opcode::load_const)});
  VM vm(program, 0x100000);
  struct Case {
    std::uint32_t function;
    std::uint8_t kind;
    const char* message;
  };
  const Case cases[] = {
      {0, kFailNotImplemented, "ran off the end of a function"},
      {1, kFailNotImplemented, "import_name is not implemented yet"},
      {2, kFailNotImplemented, "module predates the current format"},
      {3, kFailNotImplemented, "<count> is not implemented yet"},
      {4, kFailNotImplemented, "ran off the end of a function"},
  };
  for (const Case& c : cases) {
    // One VM runs the cases in turn, so each failure has to clear its frame before the next call.
    const RunResult r = vm.call(c.function, {}, nullptr);
    EXPECT_EQ(r.failure.kind, c.kind) << c.message;
    EXPECT_EQ(r.failure.message, c.message);
    ASSERT_EQ(r.failure.trace.size(), 1u);
    EXPECT_EQ(r.failure.trace[0].line, 3);
    EXPECT_TRUE(vm.frames().empty());
  }
}

// The function cannot capture itself while it is being made, so it starts with None in its capture
// and gets itself put there once it is stored in the local.
TEST_F(AssembledTest, RebindingACaptureClosesAFunctionOverItself) {
  program.names = {"main"};
  // make_function 1 (0 defaults, 1 capture) from a None; store_local 0;
  // rebind_upvalue 0 0 0; load_local 0; return
  add({op(Opcode::load_nil), op(Opcode::make_function), 1, 0, 0, 1, op(Opcode::store_local), 0,
       op(Opcode::rebind_upvalue), 0, 0, 0, op(Opcode::load_local), 0, op(Opcode::return_)},
      1);
  add({op(Opcode::return_nil)});
  VM vm(program, 0x100000);
  const RunResult r = vm.call(0, {}, nullptr);
  ASSERT_TRUE(r.ok()) << r.failure.message;
  FunctionObject* f = as_function_object(r.value);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->function, 1u);
  // Compared by pointer, because a copy of the function would hold the old None in its own
  // capture.
  EXPECT_EQ(f->captures()[0].object(), f);
}

}  // namespace
}  // namespace kelto_script
