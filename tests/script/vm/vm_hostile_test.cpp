// Hostile scripts under the default limits: each one ends with its clear
// message (or, for printing, with its output cut by one line that says so)
// within a bounded time and a bounded amount of memory, and the same VM
// then runs its next call as usual. Each script runs in a child process,
// so that a fault or a runaway allocation fails the case, not the suite.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/vm/run_bounds.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script {
namespace {

using testing::Package;
using testing::TestHost;

// Memory beyond what the process held before that a hostile script may
// cost: the default budget (64 MB), the texts built beside it and a margin.
constexpr std::uint64_t kMemoryBound = 600ull << 20;
constexpr double kSecondsBound = 1.0;

struct Hostile {
  const char* name;
  const char* body;      // the body of attack(), indented by four spaces
  const char* expected;  // the start of the failure's message; "" when it succeeds
};

// The text that the failure of attack() ran into the budget gives.
constexpr const char* kOutOfSteps = "main.attack did not finish within 200000000 instructions";

const Hostile kHostile[] = {
    {"str of a huge list", "    return len(str(['x' * 16000000] * 1000))\n", kFrameBudgetExhausted},
    {"repr of a huge list", "    return len(repr(['x' * 16000000] * 1000))\n", kFrameBudgetExhausted},
    {"f-string of a huge list", "    return len(f\"{['x' * 16000000] * 1000}\")\n", kFrameBudgetExhausted},
    {"format of a huge list", "    return len('{}'.format(['x' * 16000000] * 1000))\n", kFrameBudgetExhausted},
    {"percent of a huge list", "    return len('%s' % (['x' * 16000000] * 1000,))\n", kFrameBudgetExhausted},
    {"join of a huge list's texts", "    return len(','.join([str(['x' * 16000000] * 100)]))\n", kFrameBudgetExhausted},
    {"method of a huge list", "    (['x' * 16000000] * 1000).foo()\n", "['xxxxxxxx"},
    {"key of a huge text", "    return {}['x' * 16000000]\n", "xxxxxxxx"},
    {"failure beside huge locals", "    big = ['x' * 16000000] * 1000\n    return big[5000]\n",
     "index out of range"},
    {"hasattr beside huge locals",
     "    big = ['x' * 16000000] * 1000\n    while True:\n        hasattr(1, 'foo')\n", kOutOfSteps},
    {"getattr with a default beside huge locals",
     "    big = ['x' * 16000000] * 1000\n    while True:\n        getattr(big, 'y', 0)\n", kOutOfSteps},
    {"rebinding a global to a huge text",
     "    global G\n    s = 'x' * 16000000\n    while True:\n        G = s\n", kFrameBudgetExhausted},
    {"growing a kept text forever",
     "    global G\n    G = ''\n    while True:\n        G += 'x' * 100000\n", kFrameBudgetExhausted},
    {"appending a huge text to a global list",
     "    s = 'x' * 16000000\n    while True:\n        L.append(s)\n", kFrameBudgetExhausted},
    {"printing a huge text forever", "    s = 'x' * 16000000\n    while True:\n        print(s)\n",
     kOutOfSteps},
    {"printing without line ends forever", "    while True:\n        print('x' * 100, end='')\n",
     kFrameBudgetExhausted},
    {"printing a huge list", "    print(['x' * 16000000] * 1000)\n", ""},
    {"counting in a huge list forever",
     "    L2 = [0] * 2000000\n    while True:\n        L2.count(1)\n", kOutOfSteps},
    {"a quadratic substring search", "    return ('a' * 8000000 + 'b') in 'a' * 16000000\n", ""},
    {"a quadratic backward search", "    return ('b' + 'a' * 8000000).rfind('a' * 16000000)\n", ""},
    {"searching a huge text forever",
     "    s = 'a' * 16000000\n    while True:\n        s.find('b')\n", kOutOfSteps},
    {"replacing in a huge text forever",
     "    s = 'a' * 16000000\n    while True:\n        s.count('ab')\n", kOutOfSteps},
    {"sorting lists of one shared list forever", "    x = 0\n    while True:\n        x = sorted([x] * 100)\n",
     kOutOfSteps},
    {"sorting forever", "    L2 = list(range(100000))\n    while True:\n        L2.sort()\n",
     kOutOfSteps},
    {"searching an ever deeper list for a list like it",
     "    x = 0\n    while True:\n        t = [x, 5] in x\n        x = [x, x]\n", kOutOfSteps},
    {"filing an ever deeper tuple in a set",
     "    x = (1, 2)\n    while True:\n        s = {x}\n        x = (x, x, x)\n", kOutOfSteps},
    {"looking an ever deeper tuple up in a set of one like it",
     "    a = (1, 2)\n    b = (1, 2)\n    while True:\n        t = a in {b: 0}\n        a = (a, a, a)\n"
     "        b = (b, b, b)\n",
     kOutOfSteps},
    {"spread calls with long keywords",
     "    d = {'p' * 1000: 1}\n    while True:\n        g(**d)\n", kFrameBudgetExhausted},
    {"zip of ten huge ranges",
     "    r = range(32000000)\n    return len(list(zip(r, r, r, r, r, r, r, r, r, r)))\n",
     kFrameBudgetExhausted},
    {"zip of ten large ranges",
     "    r = range(10000000)\n    return len(list(zip(r, r, r, r, r, r, r, r, r, r)))\n",
     kFrameBudgetExhausted},
    {"a set of many copies of a long tuple",
     "    x = (0, 5) * 65536\n    while True:\n        x = (x, 5) * 65536\n        s = set(x)\n",
     kOutOfSteps},
    {"counting a long tuple among copies of one like it",
     "    a = (0,) * 100000\n    b = (0,) * 100000\n    L2 = [a] * 100000\n    while True:\n"
     "        L2.count(b)\n",
     kOutOfSteps},
    {"a set of lists", "    return len(set([[i, i] for i in range(40000)]))\n", kOutOfSteps},
    {"a dict keyed by tuples of lists",
     "    d = {}\n    for i in range(40000):\n        d[([i],)] = i\n    return len(d)\n", kOutOfSteps},
    {"a huge range's length", "    return len(range(-2**62 * 2, (2**62 - 1) * 2 + 1))\n",
     "Python int too large to convert to C ssize_t"},
    {"growing a text forever", "    s = 'x'\n    while True:\n        s = s + s\n", kFrameBudgetExhausted},
    {"sum of a huge range", "    return sum(range(2**62))\n", kFrameBudgetExhausted},
    {"aggregating a huge list forever",
     "    L2 = [1] * 2000000\n    while True:\n        max(L2)\n        sum(L2)\n        all(L2)\n",
     kOutOfSteps},
    {"keeping a structure shared forty levels deep",
     "    global G\n    x = [1]\n    for i in range(40):\n        x = [x, x]\n    G = x\n    return 0\n", ""},
    {"keeping a dict that holds itself", "    global G\n    d = {}\n    d['self'] = d\n    G = d\n", ""},
    {"format of a huge width", "    return len(format(1, '999999999999'))\n", kFrameBudgetExhausted},
    {"str.format of a huge width", "    return len('{:{}}'.format(1, 10 ** 15))\n", kFrameBudgetExhausted},
    {"percent of a huge width", "    return len('%999999999999d' % 1)\n", kFrameBudgetExhausted},
    {"percent of a huge precision", "    return len('%.2000000000f' % 1.5)\n", kFrameBudgetExhausted},
    {"f-string of a huge width", "    return len(f'{1:999999999999}')\n", kFrameBudgetExhausted},
    {"f-string of a huge precision", "    return len(f'{1.5:.2000000000f}')\n", kFrameBudgetExhausted},
    {"f-string of a computed huge width", "    n = 10 ** 12\n    return len(f'{1:{n}}')\n",
     kFrameBudgetExhausted},
    {"wide fields forever", "    while True:\n        f'{1:10000000}'\n", kFrameBudgetExhausted},
    {"a wide field beside a huge text",
     "    big = ['x' * 15000000, 'y' * 15000000, 'z' * 15000000]\n    return len(f'{1:8000000}')\n",
     kFrameBudgetExhausted},
};

struct HostileTest : ::testing::Test {
  std::unique_ptr<Package> package;
  Program program;
  std::unique_ptr<VM> vm;
  std::unique_ptr<TestHost> host;

  void load(const std::string& body) {
    host.reset();
    vm.reset();
    package = std::make_unique<Package>();
    // g has a parameter with a long name.
    program = testing::compile_one(
        *package, "main",
        "G = 0\nL = []\n\ndef g(" + std::string(1000, 'p') + "=0):\n    return 0\n\ndef attack():\n" +
            body + "\ndef fine():\n    return [41 + 1, str(7), f'{8}']\n");
    ASSERT_TRUE(package->parse_diagnostics.empty());
    for (const Diagnostic& d : program.diagnostics) ASSERT_TRUE(is_warning(d.code)) << d.code;
    vm = std::make_unique<VM>(program, 0x100000);
    host = std::make_unique<TestHost>(*vm);
    vm->set_host(host.get());
    ASSERT_TRUE(vm->run_modules().ok());
  }
};

// The report a child sends: the failure's message (or "ok"), whether the
// output was bounded and cut as it should be, and the next call's text.
std::string attack_report(VM& vm) {
  const RunResult r = vm.call_by_name("main.attack", {});
  std::string report = r.ok() ? "ok" : r.failure.message;
  std::uint64_t printed = 0;
  for (const std::string& line : vm.printed_lines()) printed += line.size();
  std::uint64_t locals = 0;
  for (const TraceEntry& e : r.failure.trace)
    for (const auto& [name, text] : e.locals) locals = std::max<std::uint64_t>(locals, text.size());
  vm.clear_printed_lines();
  vm.end_frame();
  const RunResult next = vm.call_by_name("main.fine", {});
  const std::string after = next.ok() ? vm.value_repr(next.value) : next.failure.message;
  return report + "\n" + std::to_string(printed) + "\n" + std::to_string(locals) + "\n" + after;
}

TEST_F(HostileTest, EachEndsClearlyWithinTimeAndMemoryAndTheVMGoesOn) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    load(h.body);
    // Four times the bound: past it a case has run away, and is stopped.
    const double cap = 4 * kSecondsBound * testing::kSlowdown;
    const auto run = [&] { return testing::run_bounded([&] { return attack_report(*vm); }, cap); };
    testing::RunCost cost = run();
    ASSERT_FALSE(cost.over_cap) << "still running after " << cap << " s of processor time";
    ASSERT_TRUE(cost.finished) << "the child did not report";
    // A loaded machine slows a run down (shared caches, page faults); a run
    // over the bound is tried once more and the faster one counts.
    if (cost.seconds >= kSecondsBound * testing::kSlowdown) {
      const testing::RunCost again = run();
      ASSERT_TRUE(again.finished) << "the child did not report";
      if (again.seconds < cost.seconds) cost = again;
    }
    EXPECT_LT(cost.seconds, kSecondsBound * testing::kSlowdown);
    EXPECT_LT(cost.peak_bytes, kMemoryBound);
    const std::string& report = cost.report;
    const std::size_t a = report.find('\n');
    const std::size_t b = report.find('\n', a + 1);
    const std::size_t c = report.find('\n', b + 1);
    const std::string message = report.substr(0, a);
    if (*h.expected == '\0') {
      EXPECT_EQ(message, "ok");
    } else {
      EXPECT_EQ(message.substr(0, std::string(h.expected).size()), h.expected) << message;
    }
    // Quoted texts are cut with an ellipsis; no message grows with its value.
    EXPECT_LT(message.size(), 2 * kQuotedTextBytes + 100);
    EXPECT_LE(std::stoull(report.substr(a + 1, b - a - 1)), kPrintedBytesPerFrame + 200);
    EXPECT_LE(std::stoull(report.substr(b + 1, c - b - 1)), kQuotedTextBytes + 3);
    EXPECT_EQ(report.substr(c + 1), "[42, '7', '8']");
  }
}

TEST_F(HostileTest, QuotedTextsAreCutWithAnEllipsis) {
  load("    (['x' * 16000000] * 1000).foo()\n");
  const RunResult r = vm->call_by_name("main.attack", {});
  ASSERT_EQ(r.failure.kind, kFailAttribute);
  const std::string cut = "['" + std::string(kQuotedTextBytes - 2, 'x') + "\u2026";
  EXPECT_EQ(r.failure.message, cut + " has no method 'foo'");
}

TEST_F(HostileTest, PrintedOutputPastTheBoundEndsInOneLineThatSaysSo) {
  load("    for i in range(100000):\n        print('y' * 100)\n    return 1\n");
  const RunResult r = vm->call_by_name("main.attack", {});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  const std::vector<std::string>& lines = vm->printed_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), kPrintedOutputCut);
  // Whole lines up to the cut, which may fall inside the last of them.
  ASSERT_GE(lines.size(), 3u);
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) ASSERT_EQ(lines[i], std::string(100, 'y'));
  EXPECT_EQ(lines[lines.size() - 2], std::string(lines[lines.size() - 2].size(), 'y'));
  EXPECT_LT(lines.size(), kPrintedBytesPerFrame / 100);
  // The next frame prints again.
  vm->clear_printed_lines();
  vm->end_frame();
  ASSERT_TRUE(vm->call_by_name("main.attack", {}).ok());
  EXPECT_EQ(vm->printed_lines().front(), std::string(100, 'y'));
}

TEST_F(HostileTest, ReplacedKeptValuesAreReclaimedAtTheEndOfFrame) {
  load("    global G\n    for i in range(10):\n        G = 'x' * 1000000 + str(i)\n");
  for (int frame = 0; frame < 30; ++frame) {
    const RunResult r = vm->call_by_name("main.attack", {});
    ASSERT_TRUE(r.ok()) << r.failure.message;
    vm->end_frame();
    // Only the last text is kept.
    EXPECT_LT(vm->heap().kept_bytes(), 2'000'000u);
  }
}

}  // namespace
}  // namespace kelto_script
