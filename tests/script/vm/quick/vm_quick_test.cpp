// The quick loop against the exact one: every program and call here runs
// twice, once as the VM runs it and once with a step observer set (which
// makes the VM go one bytecode instruction at a time through the handlers),
// and both runs must give the same values, printed lines and failures, down
// to the kind, the message and every traceback line. The operator cases
// reach each fused form with every kind of operand, so that each form's
// general path is taken as well as its fast one.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "script/vm/quick/quick_code.h"
#include "script/vm/values/value_keys.h"
#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script {
namespace {

namespace fs = std::filesystem;

enum class Loop { quick, exact };

// A compiled program with a VM that runs it in one of the two loops.
struct Runner {
  testing::Package package;
  Program program;
  std::unique_ptr<VM> vm;
  std::unique_ptr<testing::TestHost> host;

  // A helper module, when given, is compiled beside main, which imports it.
  Runner(const std::string& source, Loop loop, VMLimits limits = {}, const char* helper = nullptr) {
    if (helper) package.add("helper", helper);
    program = testing::compile_one(package, "main", source);
    vm = std::make_unique<VM>(program, 0x100000, limits);
    host = std::make_unique<testing::TestHost>(*vm);
    vm->set_host(host.get());
    if (loop == Loop::exact) vm->set_step_observer([](void*, const VM&) { return false; }, nullptr);
  }

  bool compiled() const {
    if (!package.parse_diagnostics.empty()) return false;
    for (const Diagnostic& d : program.diagnostics)
      if (!is_warning(d.code)) return false;
    return true;
  }

  // The value's repr, or the failure with its whole traceback.
  std::string outcome(const RunResult& r) {
    if (r.ok()) return "ok " + vm->value_repr(r.value);
    std::string text = "fail " + std::string(failure_kind_name(r.failure.kind)) + ": " +
                       r.failure.message;
    for (const TraceEntry& e : r.failure.trace) {
      text += "\n  " + e.module + "." + e.function + " line " + std::to_string(e.line);
      for (const auto& [name, value] : e.locals) text += " " + name + "=" + value;
    }
    return text;
  }

  std::string run_modules() {
    std::string text = outcome(vm->run_modules());
    for (const std::string& line : vm->printed_lines()) text += "\n> " + line;
    for (const std::string& line : host->console) text += "\n! " + line;
    return text;
  }

  std::string call(const std::string& name, const std::vector<Value>& args) {
    const std::string text = outcome(vm->call_by_name(name, args));
    vm->end_frame();
    return text;
  }
};

// Both loops over the same calls give the same outcomes.
void expect_same_calls(const std::string& source, const std::vector<std::string>& names,
                       const std::vector<std::vector<Value>>& argument_lists,
                       const char* helper = nullptr) {
  Runner quick(source, Loop::quick, {}, helper);
  Runner exact(source, Loop::exact, {}, helper);
  ASSERT_TRUE(quick.compiled()) << source;
  const std::string top = quick.run_modules();
  ASSERT_EQ(top.rfind("ok ", 0), 0u) << top;
  ASSERT_EQ(top, exact.run_modules());
  // Both failures and results must be among the outcomes compared, or the
  // cases test nothing.
  std::size_t succeeded = 0;
  std::size_t failed = 0;
  for (const std::string& name : names) {
    for (const std::vector<Value>& args : argument_lists) {
      const std::string a = quick.call(name, args);
      const std::string b = exact.call(name, args);
      ASSERT_EQ(a, b) << name << " (" << (args.empty() ? -1 : args[0].as_int()) << ", "
                      << (args.size() < 2 ? -1 : args[1].as_int()) << ")\n" << source;
      ++(a.rfind("ok ", 0) == 0 ? succeeded : failed);
    }
  }
  EXPECT_GT(succeeded, names.size() * argument_lists.size() / 4);
  EXPECT_GT(failed, 0u);
}

// Operands of every kind: small and huge ints (overflow), floats with zero
// and infinities, bools, None, strs, a list, a tuple and a dict.
const char* const kValues =
    "VALS = [0, 1, -7, 3, 2 ** 62, -(2 ** 62) * 2, 0.0, 2.5, -1.5, 1e308, True, False, None, "
    "'ab', '', [1, 2], (1,), {1: 2}, 64, -1]\n";

// A function t<n>(i, j) for each body, with a and b the values VALS[i] and
// VALS[j], added to the source and to the names to call.
void add_operand_functions(std::span<const char* const> bodies, int* n, std::string* source,
                           std::vector<std::string>* names) {
  for (const char* body : bodies) {
    const std::string name = "t" + std::to_string((*n)++);
    *source += "def " + name + "(i, j):\n    a = VALS[i]\n    b = VALS[j]\n" + body;
    names->push_back("main." + name);
  }
}

// Every pair of indexes of VALS, as arguments.
std::vector<std::vector<Value>> every_operand_pair() {
  std::vector<std::vector<Value>> pairs;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) pairs.push_back({Value::from_int(i), Value::from_int(j)});
  return pairs;
}

const char* const kOperators[] = {"+",  "-",  "*",  "/",  "//", "%",  "**", "&",  "|",  "^",  "<<",
                                  ">>", "==", "!=", "<",  "<=", ">",  ">=", "is", "is not", "in",
                                  "not in"};

TEST(VmQuickLoop, EveryFusedOperatorFormAgreesWithTheExactLoopOnEveryOperand) {
  // One function per operator and operand form: locals and constants on
  // either side (an int of 16 bits carried in the instruction, a larger one
  // read from the constants, a float constant, zero among them), values made
  // on the stack, the result pushed, stored or tested by a jump.
  const char* const kForms[] = {
      "    r = a OP b\n    return r\n",
      "    return a OP b\n",
      "    r = a OP 3\n    return r\n",
      "    r = (a,)[0] OP -3\n    return r\n",
      "    return a OP 70000\n",
      "    r = 2.5 OP b\n    return r\n",
      "    r = a OP 0.5\n    return r\n",
      "    return (a,)[0] OP 0.0\n",
      "    if 0.25 OP b:\n        return 1\n    return 2\n",
      "    r = (a,)[0] OP b\n    return r\n",
      "    return (a,)[0] OP 'ab'\n",
      "    r = (a,)[0] OP (b,)[0]\n    return r\n",
      "    if a OP b:\n        return 1\n    return 2\n",
      "    if not (a OP -1):\n        return 1\n    return 2\n",
      "    while a OP b:\n        return 1\n    return 2\n",
      "    assert a OP b, 'no'\n    return 1\n",
  };
  std::string source = kValues;
  std::vector<std::string> names;
  int n = 0;
  for (const char* op : kOperators) {
    for (const char* form : kForms) {
      std::string body = form;
      for (std::size_t at = body.find("OP"); at != std::string::npos; at = body.find("OP"))
        body.replace(at, 2, op);
      const std::string name = "t" + std::to_string(n++);
      source += "def " + name + "(i, j):\n    a = VALS[i]\n    b = VALS[j]\n" + body;
      names.push_back("main." + name);
    }
  }
  // Subscripts, negation, unpacking, len() and the list methods the loop
  // runs itself.
  const char* const kOthers[] = {
      "    r = a[b]\n    return r\n",
      "    return a[-1]\n",
      "    return (a, b)[1], [b, a][-2], a[0]\n",
      "    return [a, b][-3]\n",
      "    return (a,)[0][b]\n",
      "    r = -a\n    return r, -b\n",
      "    x, y = a\n    return y\n",
      "    return len(a)\n",
      "    return abs(a), min(a, b), max(a, b), max(b, a), min(a, 2), max(1.5, a), abs(a, b)\n",
      "    return min(a, b, 3), max(a, b, key=abs), min(a), abs(b) + abs(-2 ** 63)\n",
      "    return str(a) + str(b), str(a, b) if False else str()\n",
      "    r = [b, a]\n    r.append(a)\n    return r.pop(), r.pop(), r\n",
      "    return a.pop()\n",
      "    d = {a: b, 3: 4}\n    return d.get(a), d.get(b, 5), d.get(3), d.get(-1)\n",
      "    return {a: 1}.get(a, b, b)\n",
      "    return [a, b], (a, b), (a, b, a), (2.5, b), (a, 0.1), []\n",
      "    return [x for x in range(40) if x != b], {x: a for x in range(9)}, {b for x in 'ab'}\n",
      "    r = [0, 1, 2]\n    c = b\n    r[a] = c\n    return r\n",
      "    r = (a,)[0] * 0.5 - 0.25\n    return r, (b,)[0] * -2.5 + 1e308, [a][0] * 0.0 + -0.0\n",
      "    r = a * 0.5 - 0.25\n    return r, b * -2.5 + 1e308, a * 0.0 + -0.0\n",
      "    d = {}\n    c = b\n    d[a] = c\n    k = 1\n    a[k] = c\n    return d, a\n",
  };
  add_operand_functions(kOthers, &n, &source, &names);
  expect_same_calls(source, names, every_operand_pair());
}

// A product added to or taken from the value before it (x + a * b), that
// value a local or made on the stack, in every operand form of the
// multiply, pushed or stored, as the left operand of more, and tested: with
// every kind of operand on each of the three places, ints whose product or
// sum overflows, strs and lists repeated.
TEST(VmQuickLoop, ProductsTakenBySumsAgreeWithTheExactLoopOnEveryOperand) {
  const char* const kForms[] = {
      "    r = x + a * b\n    return r\n",
      "    return x - a * b\n",
      "    r = x + a * 0.5\n    return r\n",
      "    r = x - 0.5 * b\n    return r\n",
      "    r = x + a * 3\n    return r\n",
      "    return x + a * 70000\n",
      "    r = x - 70000 * b\n    return r\n",
      "    r = x + (a,)[0] * b\n    return r\n",
      "    return x - (a,)[0] * (b,)[0]\n",
      "    r = x + (a,)[0] * 2.5\n    return r\n",
      "    r = x - (a,)[0] * -3\n    return r\n",
      "    return x + (a,)[0] * 'ab'\n",
      "    r = x + (a,)[0] * G\n    return r\n",
      "    r = x - a * G\n    return r\n",
      "    x -= b * a\n    x += a * b\n    return x\n",
      "    return (x,)[0] + a * b - b * a, [x - a * b]\n",
      "    return (x,)[0] + a * 0.5, (x,)[0] - 3 * b, (x,)[0] + (a,)[0] * G, (x,)[0] - a * 70000\n",
      "    if x + a * b:\n        return 1\n    return 2\n",
  };
  std::string source = std::string(kValues) + "G = 3\n";
  std::vector<std::string> names;
  int n = 0;
  for (const char* body : kForms) {
    const std::string name = "t" + std::to_string(n++);
    source += "def " + name + "(i, j, k):\n    a = VALS[i]\n    b = VALS[j]\n    x = VALS[k]\n" + body;
    names.push_back("main." + name);
  }
  // Addends: an int, one near the limit, floats, a bool, None, a str and a list.
  const int kAddends[] = {1, 4, 7, 9, 10, 12, 13, 15};
  std::vector<std::vector<Value>> triples;
  for (int k : kAddends)
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 20; ++j)
        triples.push_back({Value::from_int(i), Value::from_int(j), Value::from_int(k)});
  expect_same_calls(source, names, triples);
}

// return x, y into a caller that unpacks it (dx, dy = f()), the pair a
// Vector2, a tuple or made of any kind of value; callers that keep the
// pair, hand it on, unpack it into one local twice or into three, and a
// call from outside the loop.
TEST(VmQuickLoop, PairsReturnedIntoUnpackingCallersAgreeWithTheExactLoop) {
  const char* const kForms[] = {
      "    x, y = pair(a, b)\n    return x, y\n",
      "    p = pair(a, b)\n    return p, p[0]\n",
      "    x, x = pair(a, b)\n    return x\n",
      "    return pair(a, b)\n",
      "    x, y = through(a, b)\n    return x, y\n",
      "    x, y, z = pair(a, b)\n    return z\n",
      "    y = b\n    for k in range(3):\n        x, y = pair(y, a)\n    return x, y\n",
      "    x, y = scaled(a, b)\n    return x, y\n",
      "    x, y = deeper(a, b)\n    return y, x\n",
      "    p = deeper(a, b)\n    return p\n",
      "    x, y = kept_on(a, b)\n    return x, y\n",
  };
  std::string source = std::string(kValues) +
                       "def pair(a, b):\n    return a, b\n"
                       "def through(a, b):\n    return pair(a, b)\n"
                       "def deeper(a, b):\n    return through(b, a)\n"
                       "def kept_on(a, b):\n    p = through(a, b)\n    return p\n"
                       "def scaled(a, b):\n    return a * 0.5, b * 2\n";
  std::vector<std::string> names = {"main.pair", "main.through", "main.deeper"};
  int n = 0;
  add_operand_functions(kForms, &n, &source, &names);
  expect_same_calls(source, names, every_operand_pair());
}

// A pair handed straight to the caller's locals is paid for as the one the
// exact loop makes: the frame's bytes after a loop of such calls are those
// of the same loop keeping its pairs, in either loop; the frame's memory
// running out fails both loops alike; and the budget, which pays for
// memory too, stops the quick loop no later than the exact one.
TEST(VmQuickLoop, PairsHandedOnPayAsTheMadeOnesInBothLoops) {
  const std::string source =
      "def pair(a, b):\n    return a, b\n"
      "def churn(n):\n"
      "    total = 0.0\n"
      "    for k in range(n):\n"
      "        x, y = pair(k + 0.1, k)\n"
      "        total += x + y\n"
      "    return total\n"
      "def kept(n):\n"
      "    total = 0.0\n"
      "    for k in range(n):\n"
      "        p = pair(k + 0.1, k)\n"
      "        total += p[0] + p[1]\n"
      "    return total\n"
      "def through(a, b):\n    return pair(a, b)\n"
      "def handed(n):\n"
      "    total = 0.0\n"
      "    for k in range(n):\n"
      "        x, y = through(k + 0.1, k)\n"
      "        total += x + y\n"
      "    return total\n";
  for (std::int64_t n : {1, 10, 57}) {
    SCOPED_TRACE(n);
    const char* const kNames[] = {"main.churn", "main.kept", "main.handed"};
    std::uint64_t bytes[2][3] = {};
    for (Loop loop : {Loop::quick, Loop::exact}) {
      for (size_t f = 0; f < std::size(kNames); ++f) {
        Runner runner(source, loop);
        ASSERT_EQ(runner.run_modules().rfind("ok ", 0), 0u);
        const std::uint64_t before = runner.vm->heap().frame_bytes();
        ASSERT_EQ(runner.vm->call_by_name(kNames[f], {Value::from_int(n)}).ok(), true);
        bytes[loop == Loop::exact][f] = runner.vm->heap().frame_bytes() - before;
      }
    }
    EXPECT_GT(bytes[0][0], 0u);
    for (size_t f = 0; f < std::size(kNames); ++f) {
      EXPECT_EQ(bytes[0][f], bytes[0][0]) << kNames[f];
      EXPECT_EQ(bytes[1][f], bytes[0][0]) << kNames[f];
    }
  }
  VMLimits small;
  small.frame_bytes = 6000;
  Runner quick(source, Loop::quick, small);
  Runner exact(source, Loop::exact, small);
  ASSERT_EQ(quick.run_modules(), exact.run_modules());
  const std::string failure = "fail MemoryError: frame budget exhausted\n  main.pair line 2";
  EXPECT_EQ(quick.call("main.churn", {Value::from_int(400)}).rfind(failure, 0), 0u);
  EXPECT_EQ(exact.call("main.churn", {Value::from_int(400)}).rfind(failure, 0), 0u);
  for (std::uint64_t budget = 40; budget < 3000; budget += 97) {
    VMLimits limits;
    limits.instruction_budget = budget;
    Runner quick_within(source, Loop::quick, limits);
    Runner exact_within(source, Loop::exact, limits);
    ASSERT_EQ(quick_within.run_modules(), exact_within.run_modules());
    SCOPED_TRACE("budget " + std::to_string(budget));
    for (const std::string name : {"churn", "handed"}) {
      const std::string a = quick_within.call("main." + name, {Value::from_int(100)});
      const std::string b = exact_within.call("main." + name, {Value::from_int(100)});
      if (a.rfind("fail ", 0) != 0) {
        EXPECT_EQ(a, b);
      } else {
        EXPECT_EQ(a.rfind("fail Error: main." + name + " did not finish within", 0), 0u) << a;
      }
    }
  }
}

// int() of strs: plain digits up to the longest the loop reads itself and
// past it, signs, spaces, underscores, other bases, digits that are not
// ASCII, texts that are no number, and values that are not strs.
TEST(VmQuickLoop, IntOfTextAgreesWithTheExactLoop) {
  const std::string source =
      std::string(kValues) +
      "TEXTS = ['0', '7', '007', '42', '123456789012345678', '999999999999999999', "
      "'1234567890123456789', '99999999999999999999', '-5', '+5', ' 8', '9 ', '1_000', "
      "'', ' ', 'x', '1x', '\u0663', '4\u0663', '0x1f', '1.5', '\\n12\\n']\n"
      "def plain(i, j):\n"
      "    t = TEXTS[i]\n"
      "    return int(t), int(t) + j\n"
      "def based(i, j):\n"
      "    return int(TEXTS[i], 16), int(TEXTS[i], base=0)\n"
      "def other(i, j):\n"
      "    return int(VALS[i])\n";
  std::vector<std::vector<Value>> pairs;
  for (int i = 0; i < 20; ++i)
    for (int j : {0, 3}) pairs.push_back({Value::from_int(i), Value::from_int(j)});
  for (int i = 20; i < 22; ++i) pairs.push_back({Value::from_int(i), Value::from_int(1)});
  expect_same_calls(source, {"main.plain", "main.based", "main.other"}, pairs);
}

TEST(VmQuickLoop, LoopsCallsAndFailuresAgreeWithTheExactLoop) {
  const std::string source =
      std::string(kValues) +
      "def walk(i, j):\n"
      "    total = 0\n"
      "    for x in VALS[i]:\n"
      "        total = total + x\n"
      "    return total\n"
      "def pairs(i, j):\n"
      "    out = []\n"
      "    for k, v in {'a': i, 'b': j}.items():\n"
      "        out.append(k * v)\n"
      "    return out\n"
      "def nested(i, j):\n"
      "    s = 0\n"
      "    for x in range(i):\n"
      "        for y in range(j):\n"
      "            if x == y:\n"
      "                continue\n"
      "            if x * y > 30:\n"
      "                break\n"
      "            s += x * y\n"
      "    return s\n"
      "def count_down(i, j):\n"
      "    while i > j:\n"
      "        i -= 1\n"
      "    return i\n"
      "def depth(n, j):\n"
      "    if n == 0:\n"
      "        return VALS[j] + 1\n"
      "    return depth(n - 1, j) + 1\n"
      "def with_default(a, b=10, c=VALS):\n"
      "    return a * b\n"
      "def defaults(i, j):\n"
      "    return with_default(i) + with_default(i, j) + with_default(b=i, a=j)\n"
      "def too_many(i, j):\n"
      "    return with_default(i, j, 3, 4)\n"
      "def methods(i, j):\n"
      "    xs = [i, j]\n"
      "    xs.append(i + j)\n"
      "    xs.extend(VALS[i:j])\n"
      "    return xs.pop() if xs else len(xs)\n"
      "def texts(i, j):\n"
      "    s = VALS[i]\n"
      "    return s.upper() + str(len(s))\n"
      "def truth(i, j):\n"
      "    v = VALS[i]\n"
      "    r = 0\n"
      "    if v:\n"
      "        r = 1\n"
      "    if v and VALS[j]:\n"
      "        r += 2\n"
      "    if v or VALS[j]:\n"
      "        r += 4\n"
      "    return r, not v\n"
      "def globals_too(i, j):\n"
      "    global COUNT\n"
      "    COUNT = COUNT + i\n"
      "    return COUNT\n"
      "COUNT = 0\n"
      "def grow(i, j):\n"
      "    d = {}\n"
      "    for k in range(i * 3):\n"
      "        d[k % 7] = d.get(k % 7, 0) + VALS[j]\n"
      "    return d, [v for v in d if v > 2], {v: v for v in range(i)}\n"
      "def recurse(i, j):\n"
      "    return recurse(i + 1, j)\n"
      "KEPT = [0, 1.5, 'a', [2]]\n"
      "TABLE = {'a': 1, 2: 'b', 3.0: None}\n"
      "def stores(i, j):\n"
      "    xs = [0, 1, 2, 3]\n"
      "    d = {'a': 1, 0: 2, 1.0: 3}\n"
      "    xs[VALS[i] if i < 4 else i - 8] = VALS[j]\n"
      "    d[VALS[i]] = VALS[j]\n"
      "    d['a'] = xs\n"
      "    KEPT[i % 5 - 1] = VALS[j]\n"
      "    TABLE[VALS[i]] = VALS[j]\n"
      "    TABLE['a'] = j\n"
      "    VALS[j][VALS[i]] = i\n"
      "    return xs, d, KEPT, TABLE\n"
      "def local_stores(i, j):\n"
      "    xs = [0, 1, 2, 3]\n"
      "    k = i - 6\n"
      "    xs[k] = VALS[j]\n"
      "    d = {'a': 1, 64: 2}\n"
      "    d['a'] = xs\n"
      "    d['b'] = k\n"
      "    d[VALS[k]] = k\n"
      "    return xs, d\n"
      "def kw(a, b=2, c=VALS, d=None):\n"
      "    return a, b, len(c), d\n"
      "def keywords(i, j):\n"
      "    r = [kw(i), kw(i, j), kw(b=i, a=j), kw(i, d=j), kw(d=i, c='xy', b=j, a=1)]\n"
      "    if i == 1:\n"
      "        r.append(kw(b=j))\n"
      "    if i == 2:\n"
      "        r.append(kw(i, a=j))\n"
      "    if i == 3:\n"
      "        r.append(kw(i, j, 1, 2, 3))\n"
      "    if i == 4:\n"
      "        r.append(max(i, j, key=abs))\n"
      "    if i == 5:\n"
      "        r.append(VALS[j](x=1))\n"
      "    if i == 6:\n"
      "        r.append(kw(i, e=j))\n"
      "    return r\n"
      "def kw2(d, c=1, b=2, a=3):\n"
      "    return a, b, c, d\n"
      "def many(p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15, p16=0, p17=1):\n"
      "    return p0 + p16 * p17 + p15\n"
      "def maker(n):\n"
      "    return lambda a, b=n: a * b\n"
      "SCALERS = [maker(2), maker(VALS[3]), maker('x')]\n"
      "def plans(i, j):\n"
      "    r = []\n"
      "    for k in range(4):\n"
      "        f = kw if (i + k) % 2 else kw2\n"
      "        r.append(f(b=i, a=j, d=k))\n"
      "        r.append(f(k, b=j))\n"
      "        r.append(SCALERS[k % 3](a=i))\n"
      "        r.append(SCALERS[(k + i) % 3](i, b=j))\n"
      "        r.append(many(k, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, p15=i, p17=j))\n"
      "    if i == 7:\n"
      "        r.append(f(c=1))\n"
      "    if i == 8:\n"
      "        r.append(many(p16=1))\n"
      "    if i == 9:\n"
      "        r.append(f(k, d=j))\n"
      "    return r\n"
      "ODD = [range(0), range(2), len, 0, 1, '', 'x', None, [], [0], 2.5, (1, 2, 3)]\n"
      "W = 6\n"
      "H = 'tall'\n"
      "def chains(i, j):\n"
      "    a = ODD[i % 12]\n"
      "    b = ODD[j % 12]\n"
      "    r = 0\n"
      "    if a and b:\n"
      "        r += 1\n"
      "    if a or b:\n"
      "        r += 2\n"
      "    if not a and not b:\n"
      "        r += 4\n"
      "    if (a or b) and (b or a):\n"
      "        r += 8\n"
      "    if a and b or b and a:\n"
      "        r += 16\n"
      "    if 0 < i < j <= 13:\n"
      "        r += 32\n"
      "    while a and r < 100:\n"
      "        r += 64\n"
      "    for k in range(3):\n"
      "        if k == 1 and a:\n"
      "            continue\n"
      "        if not b:\n"
      "            continue\n"
      "        if b or k > 1:\n"
      "            break\n"
      "        r += 128\n"
      "    return r, a and b, a or b, not a or b\n"
      "def bounds(i, j):\n"
      "    stack = [(i, j), [j, i], (i - 5, 2), (ODD[i % 12], 1), (1, 2, 3) if j == 13 else (0, 0)]\n"
      "    seen = 0\n"
      "    while stack:\n"
      "        x, y = stack.pop()\n"
      "        if x < 0 or y < 0 or x >= W or y >= VALS[j]:\n"
      "            continue\n"
      "        if i == 19 and x * 2 > W * y:\n"
      "            seen += x > H\n"
      "        if i == 18 and y < MISSING:\n"
      "            seen -= 1\n"
      "        seen += x * W + y - W\n"
      "    return seen\n"
      "def statements(i, j):\n"
      "    xs = [i]\n"
      "    d = {'a': i}\n"
      "    s = 'ab' * i\n"
      "    xs.append(j)\n"
      "    KEPT.append(j)\n"
      "    d.get('a')\n"
      "    d.get('b', j)\n"
      "    s.upper()\n"
      "    xs.pop()\n"
      "    KEPT.pop()\n"
      "    if i == 2:\n"
      "        xs.pop(5)\n"
      "    if i == 3:\n"
      "        VALS[j].append(1)\n"
      "    if i == 4:\n"
      "        s.nothing()\n"
      "    xs.sort(key=lambda v: -v)\n"
      "    return xs, d, s, len(KEPT)\n"
      "def chars(i, j):\n"
      "    out = []\n"
      "    for ch in 'ab\xc3\xa9 c' * i:\n"
      "        out.append(ch)\n"
      "        out.append(ch is 'a')\n"
      "    return out, VALS[j] in TABLE, VALS[j] not in {'ab': 1, 64: 2, 1: 3}\n"
      "def kept(i, j):\n"
      "    global LOOPED\n"
      "    d = {'v': VALS[i], 'w': VALS[j]}\n"
      "    d['self'] = d\n"
      "    shared = [d, VALS[j]]\n"
      "    LOOPED = [shared, shared, d]\n"
      "    return LOOPED[0] is LOOPED[1], LOOPED[2]['self'] is LOOPED[0][0], LOOPED[2]['w'] + i\n"
      "def remainders(i, j):\n"
      "    # Remainders of a local by an int as tests: both signs, both jumps,\n"
      "    # a float local, and a zero divisor.\n"
      "    out = []\n"
      "    for n in range(i - 9, i + 9):\n"
      "        if n % 3 == 0:\n"
      "            out.append(n)\n"
      "        if n % -4 != 1:\n"
      "            out.append(-n)\n"
      "        while n % 7 != 3:\n"
      "            n += 1\n"
      "        out.append(n)\n"
      "    x = i * 0.5\n"
      "    if x % 2 == 0:\n"
      "        out.append(x)\n"
      "    if i > 18 and i % 0 == 0:\n"
      "        out.append(0)\n"
      "    return out\n"
      "def wide(i, j):\n"
      "    w = 4090 + i * 3\n"
      "    return (len(format(VALS[i], str(w))), len('{:>{}}'.format(VALS[j], w)),\n"
      "            len('%*s' % (w, VALS[i]) if i > 17 else '%4097s' % (VALS[i],)), len(f'{VALS[j]:{w}.{j}}'))\n";
  std::vector<std::vector<Value>> pairs;
  for (int i = 0; i < 20; ++i)
    for (int j : {0, 1, 3, 13, 14, 15})
      pairs.push_back({Value::from_int(i), Value::from_int(j)});
  expect_same_calls(source,
                    {"main.walk", "main.pairs", "main.nested", "main.count_down", "main.depth",
                     "main.defaults", "main.too_many", "main.methods", "main.texts", "main.truth",
                     "main.globals_too", "main.grow", "main.recurse", "main.stores",
                     "main.local_stores", "main.keywords", "main.plans", "main.chars",
                     "main.chains", "main.bounds", "main.statements", "main.kept", "main.wide",
                     "main.remainders"},
                    pairs);
}

TEST(VmQuickLoop, CorpusAndBenchmarkProgramsPrintTheSameInBothLoops) {
  std::vector<fs::path> files;
  for (const fs::path& dir : {fs::path(KELTO_TEST_DATA_DIR) / "vm_corpus",
                              fs::path(KELTO_TEST_DATA_DIR) / "../../bench/programs"})
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".py") files.push_back(e.path());
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Runner quick(text.str(), Loop::quick);
    Runner exact(text.str(), Loop::exact);
    ASSERT_TRUE(quick.compiled());
    EXPECT_EQ(quick.run_modules(), exact.run_modules());
    if (quick.vm->has_global("main.run")) {
      EXPECT_EQ(quick.call("main.run", {}), exact.call("main.run", {}));
    }
  }
}

// Dict lookups, stores, membership and get() with keys of every kind: equal
// strs that are other objects, ints beside the equal float and bool, an int
// and a str of one hash, dicts that grow during the stores, kept dicts and
// deleted entries; and keys of one hash paying their comparisons.
// Int keys alike in their low bits (multiples of large powers of two,
// negatives, runs) are all found, deleted and stored again, in both loops.
TEST(VmQuickLoop, IntKeysAlikeInTheirLowBitsAreAllFound) {
  const std::string source =
      "def strided(shift):\n"
      "    d = {}\n"
      "    keys = [n << shift for n in range(1000)] + [-(n << shift) - 1 for n in range(500)]\n"
      "    for k in keys:\n"
      "        d[k] = k\n"
      "    for k in keys[::3]:\n"
      "        del d[k]\n"
      "    for k in keys[::6]:\n"
      "        d[k] = -k\n"
      "    found = 0\n"
      "    for i in range(len(keys)):\n"
      "        k = keys[i]\n"
      "        want = None if i % 3 == 0 and i % 6 != 0 else (-k if i % 6 == 0 else k)\n"
      "        if d.get(k) == want and (k in d) == (want is not None):\n"
      "            found += 1\n"
      "    return found, len(d), list(d)[:3] == [keys[1], keys[2], keys[4]]\n";
  for (const Loop loop : {Loop::quick, Loop::exact}) {
    for (int shift : {0, 1, 12, 20, 32, 40, 50}) {
      Runner runner(source, loop);
      ASSERT_TRUE(runner.compiled());
      ASSERT_EQ(runner.run_modules(), "ok None");
      EXPECT_EQ(runner.call("main.strided", {Value::from_int(shift)}), "ok (1500, 1250, True)") << shift;
    }
  }
}

TEST(VmQuickLoop, DictKeysAgreeWithTheExactLoopOnEveryKind) {
  // An int with the hash of the str 'ab': two unequal keys of one hash.
  char ab[] = "ab";
  StrObject text;
  text.bytes = ab;
  text.length = 2;
  text.chars = 2;
  const std::uint64_t collide = str_hash(&text);
  ASSERT_EQ(int_hash(collide), str_hash(&text));
  ASSERT_NE(static_cast<std::int64_t>(collide), INT64_MIN);
  const std::string same_hash = std::to_string(static_cast<std::int64_t>(collide));
  const std::string source =
      "SAME = " + same_hash + "\n"
      "KEYS = ['k1', 'k' + str(1), 1, 1.0, True, 0, False, 0.0, None, (1, 2), 'ab', SAME,\n"
      "        'a' * 20, 'a' * 19 + 'b', '\xc3\xa9', 2 ** 62, -5, '', 'xyzw', [1]]\n"
      "KEPT = {'k1': 0, 'ab': 1, 2: 2}\n"
      "def lookups(i, j):\n"
      "    d = {'k1': 1, 1: 'one', 'ab': 2, SAME: 3, 'a' * 20: 4, '': 5, 0.0: 6, (1, 2): 7}\n"
      "    k = KEYS[i]\n"
      "    return k in d, KEYS[j] not in d, d.get(k, j), d.get(KEYS[j]), d[k]\n"
      "def stores(i, j):\n"
      "    d = {}\n"
      "    for n in range(j * 5):\n"
      "        d['k' + str(n)] = n\n"
      "        d[n] = d.get('k' + str(n // 2), -1)\n"
      "    d[KEYS[i]] = j\n"
      "    d[KEYS[j]] = d[KEYS[i]] + 1\n"
      "    return d, len(d)\n"
      "def kept(i, j):\n"
      "    KEPT['k' + str(i)] = [j]\n"
      "    KEPT[KEYS[i]] = j\n"
      "    KEPT['ab'] = KEPT.get(KEYS[j], 0)\n"
      "    return KEPT, KEYS[i] in KEPT, KEPT[KEYS[j]]\n"
      "def deleted(i, j):\n"
      "    d = {}\n"
      "    for n in range(16):\n"
      "        d[n] = n\n"
      "    for n in range(0, 16, 2):\n"
      "        del d[n]\n"
      "    d[KEYS[i]] = 'new'\n"
      "    d[KEYS[j]] = 'again'\n"
      "    return d, [d.get(n) for n in range(16)], KEYS[i] in d, d[j]\n"
      "def collide(i, j):\n"
      "    d = {'ab': 1} if i % 2 else {SAME: 1}\n"
      "    d['ab' if i % 2 else SAME] = 2\n"
      "    d[SAME if i % 2 else 'ab'] = 3\n"
      "    return d, d['ab'], d[SAME], SAME in d, d.get('ab'), KEYS[j] in d, d[KEYS[i]]\n"
      "def mixed(i, j):\n"
      "    d = {KEYS[i]: 'a'}\n"
      "    d[1.0] = 'b'\n"
      "    d[True] = 'c'\n"
      "    d[0] = 'd'\n"
      "    return d, d[1], d.get(KEYS[j]), 1.0 in d, KEYS[j] in {'k1', 1, 'ab'}, d[KEYS[j]]\n"
      "def counts(i, j):\n"
      "    counts = {}\n"
      "    for n in range(i * 7):\n"
      "        key = 'w' + str(n % (j + 1))\n"
      "        counts[key] = counts.get(key, 0) + 1\n"
      "        if key in counts:\n"
      "            counts[key] += 1\n"
      "    return counts, counts['w' + str(i)]\n";
  const std::vector<std::string> names = {"main.lookups", "main.stores",  "main.kept",
                                          "main.deleted", "main.collide", "main.mixed",
                                          "main.counts"};
  std::vector<std::vector<Value>> pairs;
  for (int i = 0; i < 20; ++i)
    for (int j : {0, 1, 2, 3, 4, 10, 11, 12, 19})
      pairs.push_back({Value::from_int(i), Value::from_int(j)});
  expect_same_calls(source, names, pairs);


  // Each lookup of SAME compares it with 'ab' first, and the second
  // comparison of one walk is paid from the budget: a loop of them runs out
  // of it in both loops, a loop of lookups that compare once does not.
  const std::string walks = source +
                            "def walks(i, j):\n"
                            "    d = {'ab': 1, SAME: 2} if i else {'ba': 1, SAME: 2}\n"
                            "    t = 0\n"
                            "    for n in range(3000):\n"
                            "        t += d[SAME] + (SAME in d) + d.get(SAME, 0)\n"
                            "    return t\n";
  VMLimits limits;
  limits.instruction_budget = 400000;
  Runner quick(walks, Loop::quick, limits);
  Runner exact(walks, Loop::exact, limits);
  ASSERT_EQ(quick.run_modules(), exact.run_modules());
  for (Runner* runner : {&quick, &exact}) {
    EXPECT_EQ(runner->call("main.walks", {Value::from_int(1), Value::from_int(0)})
                  .rfind("fail Error: main.walks did not finish within 400000 instructions", 0),
              0u);
    EXPECT_EQ(runner->call("main.walks", {Value::from_int(0), Value::from_int(0)}), "ok 15000");
  }
}

// Script calls made while the locals and the stack grow under them: plain,
// with defaults and with keywords, from a frame with many locals, deep
// enough that the arrays move mid-call, and failing at the bottom with the
// whole trace and its locals.
TEST(VmQuickLoop, CallsThatGrowTheLocalsAndTheStackAgreeWithTheExactLoop) {
  const std::string source =
      std::string(kValues) +
      "def wide(n, j, k=3):\n"
      "    a0 = a1 = a2 = a3 = a4 = a5 = a6 = a7 = a8 = a9 = n\n"
      "    b0 = b1 = b2 = b3 = b4 = b5 = b6 = b7 = b8 = b9 = j\n"
      "    if n == 0:\n"
      "        return VALS[j] + k\n"
      "    if n % 3 == 0:\n"
      "        r = wide(n - 1, j)\n"
      "    elif n % 3 == 1:\n"
      "        r = wide(k=n, j=j, n=n - 1)\n"
      "    else:\n"
      "        r = wide(n - 1, j, a9 + b9)\n"
      "    return a0 + b0 + (n, j, k, r, a5, b5, [a1, b1, a2])[3]\n"
      "def plain(n, j):\n"
      "    m = n\n"
      "    return m if m == 0 else plain(m - 1, j) + VALS[j]\n"
      "def tall(i, j):\n"
      "    return wide(i * 6, j), plain(i * 5 + j, j)\n";
  std::vector<std::vector<Value>> pairs;
  for (int i = 0; i < 23; i += 2)
    for (int j : {1, 3, 13, 14})
      pairs.push_back({Value::from_int(i), Value::from_int(j)});
  expect_same_calls(source, {"main.tall"}, pairs);
  // `m = n` ran as one move from local to local.
  testing::Package package;
  const Program program = testing::compile_one(package, "main", source);
  VM vm(program, 0x100000);
  QuickPool pool = make_quick_pool(vm.constants());
  bool moved = false;
  for (const FunctionCode& f : program.functions)
    for (const QuickInstr& in : make_quick_code(program, f, pool).code) moved = moved || in.op == QuickOp::move_local;
  EXPECT_TRUE(moved);
}

// Frames stand on the stack above their callee slots: recursion down to the
// deepest call and past it, plain, with keywords and with defaults, each
// frame with a local not yet bound when the failure's trace is taken; calls
// that fail at the bottom after binding, while binding (too many arguments,
// a keyword no parameter has), or in a key function a builtin calls back;
// float() of every kind of value; and each with the budget too small,
// enough, or run out half-way.
const char* const kDeepCalls =
    "def down(n, j, k=1):\n"
    "    if n == 0:\n"
    "        return VALS[j] + k\n"
    "    t = down(n - 1, j)\n"
    "    return t + n * 2\n"
    "def down_kw(n, j, k=1):\n"
    "    u = n\n"
    "    if n == 0:\n"
    "        return VALS[j] * k\n"
    "    t = down_kw(k=k + 1, j=j, n=n - 1)\n"
    "    return t - u\n"
    "def down_defaults(n, j, k=2, m=3):\n"
    "    if n == 0:\n"
    "        return VALS[j] // m\n"
    "    return down_defaults(n - 1, j) + k\n"
    "def deep(i, j):\n"
    "    return down(i * 6, j), down_kw(i * 6 + 1, j), down_defaults(i * 7, j)\n"
    "def kw3(a, b=2, c=3):\n"
    "    return a - b * c\n"
    "def bind_at(n, j):\n"
    "    if n > 0:\n"
    "        return bind_at(n - 1, j) + 1\n"
    "    if j == 1:\n"
    "        return kw3(1, 2, 3, 4)\n"
    "    if j == 3:\n"
    "        return kw3(1, zz=j)\n"
    "    return kw3(j, c=n) + kw3(c=j, a=n)\n"
    "def midway(i, j):\n"
    "    held = [i, j]\n"
    "    return bind_at(i * 5, j), held\n"
    "def keyed(i, j):\n"
    "    return sorted(range(i), key=lambda v: down(v, j if v == i - 1 else 0))\n"
    "def floats(i, j):\n"
    "    return float(VALS[i]), float(VALS[j] if j < 13 else i), float(*VALS[i:i + 2])\n";

TEST(VmQuickLoop, DeepCallsAndCallsFailingMidWayAgreeWithTheExactLoop) {
  const std::string source = std::string(kValues) + kDeepCalls;
  std::vector<std::vector<Value>> pairs;
  for (int i = 0; i < 20; ++i)
    for (int j : {0, 1, 3, 13, 15})
      pairs.push_back({Value::from_int(i), Value::from_int(j)});
  expect_same_calls(source, {"main.deep", "main.midway", "main.keyed", "main.floats"}, pairs);
}

TEST(VmQuickLoop, DeepCallsRunOutOfTheBudgetInBothLoops) {
  const std::string source = std::string(kValues) + kDeepCalls;
  struct Case {
    const char* function;
    std::uint64_t budget;
    bool finishes;
  };
  const Case cases[] = {
      {"main.deep", 40, false},    {"main.deep", 400, false},    {"main.deep", 1'000'000, true},
      {"main.midway", 30, false},  {"main.midway", 1'000'000, true},
      {"main.keyed", 60, false},   {"main.keyed", 1'000'000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.budget));
    VMLimits limits;
    limits.instruction_budget = c.budget;
    std::string outcomes[2];
    for (const Loop loop : {Loop::quick, Loop::exact}) {
      Runner r(source, loop);
      ASSERT_TRUE(r.compiled());
      ASSERT_EQ(r.run_modules().rfind("ok ", 0), 0u);
      r.vm->set_limits(limits);
      const RunResult result = r.vm->call_by_name(c.function, {Value::from_int(9), Value::from_int(0)});
      ASSERT_EQ(result.ok(), c.finishes) << result.failure.message;
      // Where the budget ran out differs (the quick loop pays a call's
      // instructions when it makes it); what it says does not.
      outcomes[loop == Loop::quick ? 0 : 1] =
          result.ok() ? r.outcome(result)
                      : std::string(failure_kind_name(result.failure.kind)) + ": " + result.failure.message;
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
    if (!c.finishes) {
      EXPECT_NE(outcomes[0].find("did not finish within " + std::to_string(c.budget) + " instructions"),
                std::string::npos);
    }
  }
}

// Recursion down to the deepest frame and one past it, plainly, with
// defaults and with keywords: both loops give the same result, or the same
// failure with every frame of its traceback and the locals each frame holds.
const char* const kCallsAtTheLimits =
    "def plain(n, j):\n"
    "    if n == 0:\n"
    "        return j\n"
    "    return plain(n - 1, j) + 1\n"
    "def with_defaults(n, j, k=1, m=2):\n"
    "    if n == 0:\n"
    "        return j * m\n"
    "    return with_defaults(n - 1, j) + k\n"
    "def with_keywords(n, j, k=1):\n"
    "    if n == 0:\n"
    "        return j - k\n"
    "    return with_keywords(k=k + 1, j=j, n=n - 1)\n"
    "def limits(n, j):\n"
    "    return plain(n, j), with_defaults(n, j), with_keywords(n, j)\n";

TEST(VmQuickLoop, RecursionToTheDeepestFrameAndPastItAgreesWithTheExactLoop) {
  std::vector<std::vector<Value>> depths;
  const int deepest = static_cast<int>(kMaxCallDepth);
  for (int n = deepest - 8; n <= deepest + 1; ++n) depths.push_back({Value::from_int(n), Value::from_int(3)});
  expect_same_calls(kCallsAtTheLimits, {"main.plain", "main.with_defaults", "main.with_keywords", "main.limits"},
                    depths);
}

// The budget running out at each instruction of a recursion, at a call
// among them: the quick loop pays a function's code when it calls it, so
// it may stop where the exact loop goes on, never the other way round; a
// run that finishes gives the same result in both.
TEST(VmQuickLoop, CallsRunOutOfTheBudgetAtEachPointInBothLoops) {
  Runner quick(kCallsAtTheLimits, Loop::quick);
  Runner exact(kCallsAtTheLimits, Loop::exact);
  ASSERT_TRUE(quick.compiled());
  ASSERT_EQ(quick.run_modules(), exact.run_modules());
  std::size_t finished = 0;
  std::size_t stopped = 0;
  for (std::uint64_t budget = 1; budget < 400; ++budget) {
    SCOPED_TRACE("within " + std::to_string(budget));
    VMLimits limits;
    limits.instruction_budget = budget;
    quick.vm->set_limits(limits);
    exact.vm->set_limits(limits);
    const std::string a = quick.call("main.limits", {Value::from_int(4), Value::from_int(3)});
    const std::string b = exact.call("main.limits", {Value::from_int(4), Value::from_int(3)});
    // The trace runs from the frame that stopped out to the one called.
    const std::string failure =
        "fail Error: main.limits did not finish within " + std::to_string(budget) + " instructions\n  main.";
    const std::string outermost = "\n  main.limits line 14 n=4 j=3";
    if (a.rfind("ok ", 0) == 0) {
      EXPECT_EQ(a, b);
      ++finished;
      continue;
    }
    ++stopped;
    EXPECT_EQ(a.rfind(failure, 0), 0u) << a;
    EXPECT_TRUE(a.ends_with(outermost)) << a;
    if (b.rfind("ok ", 0) == 0) continue;
    EXPECT_EQ(b.rfind(failure, 0), 0u) << b;
    EXPECT_TRUE(b.ends_with(outermost)) << b;
  }
  EXPECT_GT(finished, 0u);
  EXPECT_GT(stopped, 100u);
}

// Calls of another module's functions, made for their effect and for
// their result, with defaults and keywords, with failures raised below
// them, and deep enough to pass the deepest frame.
TEST(VmQuickLoop, CallsOfAnImportedModuleAgreeWithTheExactLoop) {
  const char* const helper =
      "COUNT = [0]\n"
      "def bump(n, j=1):\n"
      "    COUNT[0] = COUNT[0] + n * j\n"
      "    return COUNT[0]\n"
      "def fail_at(n, j):\n"
      "    if n == j:\n"
      "        return n // 0\n"
      "    return n\n";
  const std::string source =
      "import helper\n"
      "def effects(i, j):\n"
      "    helper.bump(i)\n"
      "    helper.bump(i, j=j)\n"
      "    for k in range(i):\n"
      "        helper.bump(k)\n"
      "        helper.fail_at(k, j)\n"
      "    return helper.bump(0), helper.COUNT[0]\n"
      "def deep(i, j):\n"
      "    if i == 0:\n"
      "        helper.fail_at(j, 3)\n"
      "        return j\n"
      "    helper.bump(1)\n"
      "    return deep(i - 1, j) + 1\n";
  std::vector<std::vector<Value>> pairs;
  for (int i = 0; i < 8; ++i)
    for (int j : {1, 3, 5})
      pairs.push_back({Value::from_int(i), Value::from_int(j)});
  pairs.push_back({Value::from_int(kMaxCallDepth), Value::from_int(2)});
  expect_same_calls(source, {"main.effects", "main.deep"}, pairs, helper);
}

// Loops whose budget runs out at every point of their turn (in the step of
// a range of any step or a list, in an operator with an int carried in the
// instruction, at a loop's back jump). The quick loop pays a function's
// code when it is called and a loop's turn at its back jump, so the two
// loops may stop a few instructions apart: both fail with the budget's
// message, the quick one inside the loop it ran.
TEST(VmQuickLoop, LoopsFailAtTheBudgetInBothLoops) {
  const std::string source =
      "def ranges(n):\n"
      "    t = 0\n"
      "    for i in range(n):\n"
      "        t += i * 3 - 1\n"
      "    for i in range(n, 0, -2):\n"
      "        t -= i % 7\n"
      "    return t\n"
      "def big_steps(n):\n"
      "    t = 0\n"
      "    for i in range(2 ** 62, -(2 ** 62) * 2, -(2 ** 56) - n):\n"
      "        t += i >> 56\n"
      "    for i in range(-(2 ** 62) * 2, (2 ** 62 - 1) * 2 + 1, 2 ** 55 + n):\n"
      "        t -= i >> 56\n"
      "    return t\n"
      "def lists(n):\n"
      "    t = 0.5\n"
      "    for x in [1, 2.5, True] * n:\n"
      "        t = t * 2 + x\n"
      "    return t\n"
      "def counted(n):\n"
      "    i = 0\n"
      "    while i < n:\n"
      "        i += 1\n"
      "        if i & 1:\n"
      "            continue\n"
      "    return [k * k for k in range(i) if k % 3]\n";
  for (std::uint64_t budget = 19; budget < 400; budget += 7) {
    VMLimits limits;
    limits.instruction_budget = budget;
    Runner quick(source, Loop::quick, limits);
    Runner exact(source, Loop::exact, limits);
    ASSERT_TRUE(quick.compiled());
    ASSERT_EQ(quick.run_modules(), exact.run_modules());
    for (const char* name : {"main.ranges", "main.big_steps", "main.lists", "main.counted"}) {
      SCOPED_TRACE(std::string(name) + " within " + std::to_string(budget));
      const std::string a = quick.call(name, {Value::from_int(200)});
      const std::string b = exact.call(name, {Value::from_int(200)});
      const std::string failure = "fail Error: " + std::string(name) + " did not finish within " +
                                  std::to_string(budget) + " instructions\n  " + name + " line ";
      EXPECT_EQ(a.rfind(failure, 0), 0u) << a;
      EXPECT_EQ(b.rfind(failure, 0), 0u) << b;
    }
  }
}

// The instructions a line of code becomes: which operands an operator reads
// in place, the loop steps that store their item and the turns that go
// straight on into them.
// The names of a function's quick instructions, each between spaces.
std::string quick_op_names(const Program& program, const FunctionCode& function) {
  VM vm(program, 0x100000);
  QuickPool pool = make_quick_pool(vm.constants());
  std::string names;
  for (const QuickInstr& in : make_quick_code(program, function, pool).code)
    names += std::string(" ") + quick_op_name(in.op) + " ";
  return names;
}

TEST(VmQuickLoop, LinesBecomeTheirFusedInstructions) {
  struct Case {
    const char* line;
    const char* form;
  };
  const Case cases[] = {
      {"r = a + 3", "add_li_l"},
      {"r = a - -32768", "subtract_li_l"},
      {"r = a * 32768", "multiply_lk_l"},
      {"r = a % 2.5", "modulo_lf_l"},
      {"r = a % 70000", "modulo_lk_l"},
      {"r = 0.5 - a", "subtract_fl_l"},
      {"r = (a,)[0] / 0.0", "divide_sf_l"},
      {"r = a < 1.5", "compare_lt_lf_l"},
      {"r = (a,)[0] // 7", "floor_divide_si_l"},
      {"r = (a,)[0] & 'x'", "bit_and_sk_l"},
      {"r = a[0]", "load_index_li_l"},
      {"r = 1\n    a[b] = r", "store_local_index_ll"},
      {"r = (a,)[0] * 0.5 - 0.25", "multiply_subtract_ff_l"},
      {"r = ((a,)[0] * 0.5 + 0.25, 1)", "multiply_add_ff_s"},
      {"r = (a,)[0] * 0.5 + b", "multiply_sf_s"},
      {"r = a * 0.5 - 0.25", "multiply_subtract_lff_l"},
      {"r = (a * 0.5 + 0.25, 1)", "multiply_add_lff_s"},
      {"r = 1\n    a[0] = r", "store_index_lk"},
      {"r = 3 < a", "compare_lt_kl_l"},
      {"r = a < b", "compare_lt_ll_l"},
      {"for r in a: pass", "for_iter_store"},
      {"for r in a: pass", "for_iter_store_back"},
      {"for r, s in a: pass", "for_iter_back"},
      {"r = b + a * 0.5", "add_local_product_lf_l"},
      {"r = b - 2 * a", "subtract_local_product_kl_l"},
      {"r = (b + a * b, 1)", "add_local_product_ll_s"},
      {"r = (a,)[0] - a * b", "subtract_product_ll_l"},
      {"r = (a,)[0] + (a,)[0] * 0.5", "add_product_sf_l"},
      {"r = a.x + a.y * b", "add_product_sl_l"},
      {"r = b * a + a", "multiply_ll_s"},
      {"return (a, b)", "return_pair"},
      {"r = max(a, b)", "load_local2"},
      {"r = a.x", "load_local_attr"},
      {"a.x = b", "store_local_attr"},
      {"r = 0\n    if a.x > 320:\n        r = 1", "local_attr_gt_i_jf"},
      {"r = 0\n    if a.y <= -7:\n        r = 1", "local_attr_le_i_jf"},
      {"r = 0\n    while r < 5:\n        if a.x < 2:\n            break\n        r += 1", "local_attr_lt_i_jt"},
      {"r = 0\n    while a.x >= 0:\n        r = 1\n        break", "local_attr_ge_i_jf"},
      {"r = 0\n    if a.x > 0.5:\n        r = 1", "load_local_attr"},
      {"r = 0\n    if a % 10 == 0:\n        r = 1", "local_remainder_eq_jf"},
      {"r = 0\n    if a % 10 != 3:\n        r = 1", "local_remainder_eq_jt"},
      {"r = 0\n    while a % 2 == 1:\n        a += 1", "local_remainder_eq_jf"},
      {"r = 0\n    if a % 10 == b:\n        r = 1", "modulo_li_s"},
      {"a.x = a.x + b\n    r = 0", "store_kept_attr"},
      {"a.x += b.y * 2\n    r = 0", "store_kept_attr"},
      {"a.x = -a.x\n    r = 0", "store_kept_attr"},
      // A whole update of floats in place is one instruction, the kept
      // read's instructions behind it; any other sum or product is not.
      {"a.x = a.x + b\n    r = 0", "update_attr_sum"},
      {"a.x -= 0.5\n    r = 0", "update_attr_sum"},
      {"a.x += 3\n    r = 0", "update_attr_sum"},
      {"a.x += b.y * b\n    r = 0", "update_attr_product"},
      {"a.x = a.x - b * b\n    r = 0", "update_attr_product"},
      {"a.x += b.y * 2\n    r = 0", "load_local_attr_kept"},
      {"a.x = a.x * b\n    r = 0", "load_local_attr_kept"},
      {"a.x = -a.x\n    r = 0", "load_local_attr_kept"},
      // Another attribute, another object, a call or a jump on the way:
      // the store finds its attribute itself.
      {"a.y = a.x + 1\n    r = 0", "store_local_attr"},
      {"a.x = b.x + 1\n    r = 0", "store_local_attr"},
      {"a.x = a.x + len(b)\n    r = 0", "store_local_attr"},
      {"a.x = a.x if b else 0\n    r = 0", "store_local_attr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing::Package package;
    const Program program =
        testing::compile_one(package, "main", std::string("def f(a, b):\n    ") + c.line + "\n    return r\n");
    const std::string names = quick_op_names(program, program.functions.back());
    EXPECT_NE(names.find(std::string(" ") + c.form + " "), std::string::npos) << names;
  }
}

// A view made into a local that only its fields are read and written
// through is made over the one before; a view that may be seen elsewhere
// (handed on, returned, copied, captured, a parameter, or brought by a
// jump) is made anew.
TEST(VmQuickLoop, ViewsThatNeverLeaveTheirLocalAreMadeOverTheOldOne) {
  struct Case {
    const char* body;
    bool renewed;
  };
  const Case cases[] = {
      {"for e in es:\n        b = e.Body\n        b.vx = b.vx + 1\n    return 0", true},
      {"b = es.Body\n    b.vx = 1\n    b = o.Body\n    return b.vx", true},
      {"b = es.Body\n    return b", false},
      {"b = es.Body\n    o.append(b)\n    return 0", false},
      {"b = es.Body\n    c = b\n    return c.vx", false},
      {"b = es.Body\n    b.vx += 1\n    print(b)\n    return 0", false},
      {"b = es.Body\n    b = o\n    return b.vx", false},
      {"b = es.Body\n    b.grow()\n    return 0", false},
      {"b = es.Body\n    def g():\n        return b.vx\n    return g()", false},
      {"es = es.Body\n    return es.vx", false},
      {"b = o if es else es.Body\n    return b.vx", false},
      {"for b in o:\n        b = es.Body\n    return b.vx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    testing::Package package;
    const Program program = testing::compile_one(
        package, "main", std::string("component Body:\n  vx: float\ndef f(es, o):\n    ") + c.body + "\n");
    const auto f = std::find_if(program.functions.begin(), program.functions.end(),
                                [&](const FunctionCode& fn) { return program.names[fn.name] == "f"; });
    ASSERT_NE(f, program.functions.end());
    const std::string names = quick_op_names(program, *f);
    EXPECT_EQ(names.find(" renew_local_component ") != std::string::npos, c.renewed) << names;
  }
}

// Engine calls from a loop, plain and with keywords, succeeding, refused by
// their argument counts, failing in the host, and calling back into the VM:
// the same results, failures, tracebacks and calls made in both loops.
TEST(VmQuickLoop, EngineCallsAgreeWithTheExactLoop) {
  const std::string source =
      "def helper(x):\n"
      "    return x * 2\n"
      "def engine(i, j):\n"
      "    total = 0.0\n"
      "    for k in range(i):\n"
      "        total += math.sin(k)\n"
      "        total += draw.rect(k, 2, 3, 4, fill=(1, 0, 0))\n"
      "    if j == 1:\n"
      "        total += math.sin()\n"
      "    if j == 2:\n"
      "        total += math.cos(k)\n"
      "    if j == 3:\n"
      "        total += draw.rect(1, 2, 3, 4, fill=-1)\n"
      "    if j == 4:\n"
      "        total += math.sin(-1)\n"
      "    return total\n";
  std::vector<std::string> outcomes[2];
  std::vector<std::string> calls[2];
  for (const Loop loop : {Loop::quick, Loop::exact}) {
    Runner r(source, loop);
    ASSERT_TRUE(r.compiled());
    VM& vm = *r.vm;
    r.host->calls["math.sin"] = [&vm](const NativeCall& call, Value* out, std::string* message) {
      const Value x = call.args.positional[0];
      if (x.is_int() && x.as_int() < 0) {
        *message = "no negative angles here";
        return false;
      }
      // Back into the VM, which runs its own call on top of this one.
      const RunResult twice = vm.call_by_name("main.helper", {x});
      if (!twice.ok()) return false;
      *out = Value::from_float(static_cast<double>(twice.value.as_int()) + 0.5);
      return true;
    };
    r.host->calls["draw.rect"] = [](const NativeCall& call, Value* out, std::string*) {
      const Value* fill = call.args.find_keyword("fill");
      if (!fill || fill->is_int()) return false;
      *out = Value::from_int(call.args.positional[0].as_int() + call.args.count);
      return true;
    };
    const std::size_t at = loop == Loop::quick ? 0 : 1;
    outcomes[at].push_back(r.run_modules());
    for (int i : {0, 1, 5})
      for (int j : {0, 1, 2, 3, 4})
        outcomes[at].push_back(r.call("main.engine", {Value::from_int(i), Value::from_int(j)}));
    calls[at] = r.host->rows_called;
  }
  EXPECT_EQ(outcomes[0], outcomes[1]);
  EXPECT_EQ(calls[0], calls[1]);
  EXPECT_EQ(outcomes[0][11], "ok 52.5");
  EXPECT_NE(outcomes[0][12].find("fail TypeError: math.sin takes 1 argument"), std::string::npos);
  EXPECT_NE(outcomes[0][14].find("fail TypeError: draw.rect failed"), std::string::npos);
  EXPECT_NE(outcomes[0][15].find("fail TypeError: no negative angles here"), std::string::npos);
}

// The quick form covers every byte of the code with runs, and every jump
// of its own lands on the start of a run. Jumps that land on jumps (the
// tests of `and`, `or` and chained comparisons, `continue`) go straight on
// to where those lead, so some bytecode targets are no run's start: the
// handlers walk on from there (the agreement tests above take those paths).
TEST(VmQuickLoop, RunsTileTheCodeAndQuickJumpsLandOnRunStarts) {
  testing::Package package;
  const Program program = testing::compile_one(
      package, "main",
      "def f(n):\n    t = 0\n    for i in range(n):\n        if i % 3 == 0 and i > 2:\n"
      "            t += i * 2\n        elif i < 5:\n            t -= 1\n    while t > 10:\n"
      "        t = t // 2\n    return t\n"
      "def g(xs, w):\n    n = 0\n    for x in xs:\n        if x < 0 or x >= w or 0 < x < 2:\n"
      "            continue\n        if not x and n:\n            break\n        n += x\n    return n\n");
  VM vm(program, 0x100000);
  QuickPool pool = make_quick_pool(vm.constants());
  std::size_t passed_over = 0;
  for (const FunctionCode& f : program.functions) {
    const QuickCode q = make_quick_code(program, f, pool);
    ASSERT_TRUE(q.fast);
    ASSERT_EQ(q.start.size(), q.code.size() + 1);
    EXPECT_EQ(q.start.front(), 0u);
    EXPECT_EQ(q.start.back(), f.code.size());
    std::size_t starts = 0;
    for (std::size_t i = 0; i < q.code.size(); ++i) {
      // ran_off alone covers nothing.
      if (i + 1 < q.code.size()) {
        EXPECT_LT(q.start[i], q.start[i + 1]);
      }
      EXPECT_EQ(q.index_of[q.start[i]], i);
    }
    for (std::uint32_t at = 0; at < f.code.size(); ++at) starts += q.index_of[at] != kNotStart;
    EXPECT_EQ(starts, q.code.size() - 1);  // all but ran_off, which stands at the end
    for (std::size_t i = 0; i < q.code.size(); ++i) {
      const std::string name = quick_op_name(q.code[i].op);
      const bool jumps = name.find("jump") != std::string::npos || name.find("for_iter") == 0 ||
                         name.find("test_local") == 0 || name.ends_with("_jf") || name.ends_with("_jt");
      if (!jumps) continue;
      const std::int64_t to = static_cast<std::int64_t>(i) + 1 + q.code[i].c;
      EXPECT_GE(to, 0) << name << " at " << i;
      EXPECT_LT(to, static_cast<std::int64_t>(q.code.size())) << name << " at " << i;
    }
    for (const testing::Instruction& in : testing::instructions(f)) {
      if (!opcode_is_jump(opcode_byte(in.op))) continue;
      const std::uint32_t next = in.offset + 1 + opcode_operand_size(in.op);
      const auto target = static_cast<std::uint32_t>(static_cast<std::int64_t>(next) + jump_offset(in.operand));
      passed_over += q.index_of[target] == kNotStart;
    }
  }
  EXPECT_GT(passed_over, 0u);
  for (std::size_t k = 1; k < program.functions.size(); ++k)
    EXPECT_LT(make_quick_code(program, program.functions[k], pool).code.size(),
              testing::instructions(program.functions[k]).size() * 3 / 5);
}

}  // namespace
}  // namespace kelto_script
