// Engine calls in loops, run four ways through the real engine host: the
// quick loop and the exact loop, each with the host's direct functions
// (which read the arguments on the VM's stack) and without them (the
// general builtin call). All four give the same values, failures with their
// messages and tracebacks, builtin call counts, and run out of the
// instruction budget and of frame memory at the same place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {
namespace {

// Each is an expression of the loop's i (0 to n - 1), kept as a value and
// made as a dropped statement; es holds entities.
const char* const kCalls[] = {
    "math.sin(i * 0.5)",
    "math.cos(i) + math.tan(i / 7)",
    "math.exp(i / 4) - math.log10(i + 1) - math.log2(i + 1)",
    "math.atan2(i, -2) + math.hypot(i, 3)",
    "math.pow(2, i / 2) + math.fmod(i, 3) + math.copysign(i, -1.5)",
    "math.radians(i) + math.degrees(i) + math.fabs(-i)",
    "math.sqrt(i - 5)",
    "math.log(i + 1, 2) + math.log(i + 1)",
    "math.floor(i / 3) + math.ceil(i / 3) + math.trunc(-i / 3)",
    "math.gcd(i, 6) + math.factorial(i % 5)",
    "math.isnan(i) or math.isclose(i, 2.0)",
    "math.dist((0, 0), (i, 1))",
    "math.sin(True) + math.cos('text')",
    "math.sin(x=i)",
    "math.sin(i, 2)",
    "math.atan2(i)",
    "Vector2(i, 2)",
    "Vector2(i * 0.5).x - Vector2(i * 0.5).y",
    "(Vector2i(i / 3, -1.5).x, Vector2i(i / 3, -1.5).y)",
    "(Vector3(i, 'x', True).y, Vector3(i, 'x', True).z)",
    "Vector3i(-i / 2, i).x",
    "Vector4(i).w",
    "(Vector4i(i, i, i, 0.5).x, Vector4i(i, i, i, 0.5).w)",
    "(Color(i / 10, 0.5).r, Color(i / 10, 0.5).g, Color(i / 10, 0.5).b, Color().a)",
    "Vector2(1, 2, i)",
    "(Vector2(i, 1) + Vector2(1, 1)).x",
    "Rect(i, 2)",
    "Circle(i)",
    "Line(0, 0, i, 1)",
    "Camera()",
    "random.random() + random.uniform(i, 2)",
    "random.randint(0, i) + random.randint(i, 3)",
    "random.choice((1, 2, i)) if i != 4 else random.choice(())",
    "random.seed(i % 2) or random.random()",
    "len(world.all()) + len(world.near(i, 0, 1.5)) + len(world.pick(i, 0))",
    "world.get('nobody') is None",
    "world.near('a', 0, 1)",
    "world.destroy(es[1]) or world.destroy(i)",
    "draw.rect(i, 2, 3, 4, fill=(1, 0, 0), stroke=Color(0, 1, 0), stroke_width=i)",
    "draw.circle(i, 2, 3, stroke=(1, 1, 1)) or draw.line(0, 0, i, i, width=2)",
    "draw.polyline([0, 0, i, 1, 2, i], closed=i % 2, color=(1, 0, 1))",
    "draw.polyline('points')",
    "Rect(i, 2, fill=(1, 0, 0), pivot=(0.5, 0.5)) and Circle(radius=i, stroke_width=2)",
    "Camera(zoom=i)",
    "es[i % 3].has('Mover')",
    "es[i % 3].has('shape') or es[i % 3].has('body')",
    "es[i % 3].has(i)",
    "es[i % 3].has(Mover)",
    "es[i % 3].has()",
    "es[i % 3].has('Mover', i)",
    "es[0].has(name='Mover')",
    "es[i % 3].tween('x', to=i)",
    "es[i % 3].fly(i)",
};

// Three entities, the last gone, for the entity methods.
std::string game(const char* call) {
  return std::string("component Mover:\n  dx: float\n"
                     "es = (world.spawn(x=1, Mover={'dx': 1.0}), world.spawn(x=2, shape=Rect(4, 4)), world.spawn())\n"
                     "world.destroy(es[2])\n"
                     "def kept(n):\n"
                     "    out = []\n"
                     "    for i in range(n):\n"
                     "        out.append(") + call + ")\n"
         "    return out\n"
         "def dropped(n):\n"
         "    for i in range(n):\n"
         "        " + call + "\n"
         "    return n\n";
}

struct Way {
  bool exact;
  bool direct;
};
// Quick then exact, with direct functions and then without.
const Way kWays[] = {{false, true}, {true, true}, {false, false}, {true, false}};

// Roomy limits, an instruction budget that runs out within the loop, and
// frame memory that does. The kept values' list is left out of the last:
// its growth is counted as the C heap rounds it.
struct Limits {
  const char* name;
  VMLimits limits;
  int64_t n;
  bool keeps;
};
const Limits kLimits[] = {
    {"roomy", VMLimits{}, 12, true},
    {"few instructions", VMLimits{400, 64ull << 20}, 100, true},
    {"little memory", VMLimits{200'000'000, 256 << 10}, 20000, false},
};

class DirectCallRun : public HostRun {
 protected:
  // The outcome of kept(n) and of dropped(n), each with its builtin call
  // count and console lines.
  std::string run(const std::string& source, const Limits& limits, const Way& way) {
    // A fresh package, so that what earlier runs kept does not count
    // against this one's memory.
    host.reset();
    vm.reset();
    fresh_package = std::make_unique<Package>();
    world = World();
    services.quads.clear();
    services.lines.clear();
    program = compile_one(*fresh_package, "main", source);
    EXPECT_TRUE(fresh_package->parse_diagnostics.empty());
    vm = std::make_unique<VM>(program, 0x100000, limits.limits);
    host = std::make_unique<EngineHost>(world, &services, vm.get(), &program);
    host->offer_direct_natives(way.direct);
    vm->set_host(host.get());
    EXPECT_TRUE(host->build_layouts(problems));
    const RunResult top = vm->run_modules();
    EXPECT_TRUE(top.ok()) << top.failure.message;
    if (way.exact) vm->set_step_observer([](void*, const VM&) { return false; }, nullptr);
    std::string text;
    for (const char* function : {"kept", "dropped"}) {
      if (!limits.keeps && function == std::string("kept")) continue;
      host->begin_frame(1);
      text += outcome_text(vm->call_by_name(std::string("main.") + function, {Value::from_int(limits.n)}));
      text += "\n  calls " + std::to_string(host->builtin_call_count()) + " quads " +
              std::to_string(services.quads.size()) + " lines " + std::to_string(services.lines.size()) + "\n";
      vm->end_frame();
    }
    for (const auto& line : world.consoleLines()) text += "! " + line.text + "\n";
    return text;
  }

  std::unique_ptr<Package> fresh_package;
};

TEST_F(DirectCallRun, EngineCallsAgreeDirectOrGeneralInTheQuickAndTheExactLoop) {
  for (const char* call : kCalls) {
    const std::string source = game(call);
    for (const Limits& limits : kLimits) {
      SCOPED_TRACE(std::string(call) + " with " + limits.name);
      std::string outcomes[std::size(kWays)];
      for (size_t w = 0; w < std::size(kWays); ++w) outcomes[w] = run(source, limits, kWays[w]);
      // Direct or general, the exact loop runs out of its budget at the
      // same place. The quick loop pays a block at a time, and where it
      // hands an instruction to the handlers pays that one again, so its
      // outcomes agree with each other and with the exact loop's while the
      // budget lasts.
      EXPECT_EQ(outcomes[1], outcomes[3]) << "exact";
      if (limits.limits.instruction_budget == VMLimits{}.instruction_budget) {
        EXPECT_EQ(outcomes[0], outcomes[2]) << "quick";
        EXPECT_EQ(outcomes[0], outcomes[1]);
      }
    }
  }
}

TEST_F(DirectCallRun, EngineCallsAnswerOrFailAsTheModulesDo) {
  struct Case {
    const char* call;
    const char* starts;  // the outcome of kept(12) with roomy limits
  };
  const Case cases[] = {
      {"math.sqrt(i - 5)", "fail TypeError: math.sqrt of a negative number\n  kept line 8 n=12 out=[] i=0"},
      {"math.sin(i, 2)", "fail TypeError: math.sin takes 1 arguments, got 2"},
      {"math.sin(x=i)", "fail "},
      {"math.fabs(-i)", "ok [0.0, 1.0, 2.0, 3.0"},
      {"Vector2i(i / 3, -1.5).x", "ok [0, 0, 0, 1, 1, 1, 2"},
      {"Vector2i(i / 3, -1.5).y", "ok [-1, -1, -1"},
      {"Vector3(i, 'x', True).z", "ok [1.0, 1.0"},
      {"Color(i / 4).g", "ok [1.0, 1.0"},
      {"Color(i / 4).r", "ok [0.0, 0.25, 0.5"},
      {"es[i % 3].has('Mover')", "ok [True, False, False, True"},
      {"es[i % 3].has('shape')", "ok [False, True, False, False"},
      {"len(world.all()) + len(world.near(i, 0, 1.5)) + len(world.pick(i, 0))", "ok [3, 4, 4, 3, 2, 2, 2"},
      {"world.destroy(es[1]) or world.destroy(i)", "fail TypeError: world.destroy needs an entity"},
      {"es[i % 3].has(Mover)", "ok [True, False, False, True"},
      {"es[i % 3].fly(i)", "fail AttributeError: <entity 1> has no method 'fly'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const std::string text = run(game(c.call), kLimits[0], kWays[0]);
    EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
  }
  // Every call is counted, each made twice by kept and dropped.
  EXPECT_NE(run(game("Vector2(i, 2)"), kLimits[0], kWays[0]).find("calls 12 "), std::string::npos);
  // Draws queue their commands, kept and dropped alike.
  EXPECT_NE(run(game("draw.rect(i, 2, 3, 4, fill=(1, 0, 0))"), kLimits[0], kWays[0]).find("quads 24 lines 0\n"),
            std::string::npos);
  // The tight limits stop the loops.
  for (const char* call : {"Vector2(i, 2)", "math.sin(i)"}) {
    EXPECT_NE(run(game(call), kLimits[1], kWays[0]).find("fail "), std::string::npos) << call;
  }
  EXPECT_NE(run(game("Vector2(i, 2)"), kLimits[2], kWays[0]).find("frame budget exhausted"), std::string::npos);
}

}  // namespace
}  // namespace kelto_script::testing
