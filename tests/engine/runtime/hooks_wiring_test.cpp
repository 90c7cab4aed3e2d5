// Hook wiring against loaded programs: the order of the mechanics' hooks
// around main.py's own, the gate and "pauses", missing pieces as problems,
// and failures that end a phase.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/hook_wiring.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace klu::mechanics {
namespace {

using kelto_script::RunResult;
using kelto_script::Value;

// Drives a HookDispatcher against small compiled script programs and compares the lines they print
// with the calls expected. The usual path is that `loud` writes module source whose functions
// print their own names, `Game` compiles and runs it, `mechanic` describes the hooks to wire, and
// the dispatcher then runs a phase. Reading the printed lines also clears them, so each comparison
// covers just the calls since the one before. A dispatcher keeps its wiring and gate answers
// between calls, so the order of gate, hit and update calls within a test matters.
ProjectMechanic mechanic(std::string module, Hooks hooks, std::vector<std::string> needs = {},
                         std::string id = "") {
  ProjectMechanic m;
  // An empty id falls back to a copy of the module name, so this has to come before the next line
  // moves `module` away.
  m.id = id.empty() ? module : std::move(id);
  m.module = std::move(module);
  m.hooks = std::move(hooks);
  m.requirements = std::move(needs);
  return m;
}

// The values are positional: start, update, on_hit_tile, on_hit_body, pauses, gate. A change in
// the order of the fields of Hooks has to be followed here and in the tests that brace-initialise
// it.
Hooks early(bool pauses = false) { return Hooks{false, kUpdateEarly, false, false, pauses, ""}; }
Hooks late(bool pauses = false) { return Hooks{false, kUpdateLate, false, false, pauses, ""}; }
Hooks startHook() { return Hooks{true, kUpdateNone, false, false, false, ""}; }

// A module whose hook functions print their qualified names.
std::string loud(const std::string& module, const std::vector<std::string>& functions) {
  // For module "main" and function "update" the text is a def of update(*args) that prints
  // main.update. The *args lets one template serve hooks called without arguments and hit hooks
  // called with two.
  std::string text;
  for (const std::string& f : functions)
    text += "def " + f + "(*args):\n    print('" + module + "." + f + "')\n";
  return text;
}

// Members are destroyed in reverse order of declaration, so the VM goes before the program it was
// built from; keep `vm_` last.
class Game {
 public:
  explicit Game(const std::map<std::string, std::string>& modules) {
    for (const auto& [name, source] : modules) package_.add(name, source);
    program_ = package_.compile();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and can't
    // be used in a constructor.
    EXPECT_TRUE(program_.diagnostics.empty());
    vm_ = std::make_unique<kelto_script::VM>(program_, 0x100000);
    // Running the modules' top level defines their functions and globals. It has to happen before
    // a dispatcher looks hooks up, and before a test overrides a global such as pause.answer.
    EXPECT_TRUE(vm_->run_modules().ok());
  }

  kelto_script::VM& vm() { return *vm_; }

  // The printed lines since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> lines = vm_->printed_lines();
    vm_->clear_printed_lines();
    return lines;
  }

 private:
  kelto_script::testing::Package package_;
  kelto_script::Program program_;
  std::unique_ptr<kelto_script::VM> vm_;
};

std::vector<std::string> names(const std::vector<HookCall>& calls) {
  std::vector<std::string> out;
  for (const HookCall& c : calls) out.push_back(c.name);
  return out;
}

std::vector<std::string> modules(const std::vector<const ProjectMechanic*>& order) {
  std::vector<std::string> out;
  for (const ProjectMechanic* m : order) out.push_back(m->module);
  return out;
}

TEST(HookOrder, RequirementsComeFirstOrLastAndTiesGoByModuleName) {
  struct Case {
    std::vector<ProjectMechanic> list;
    std::vector<std::string> dependency;
    std::vector<std::string> dependents;
  };
  // Each case gives the list, then the order with requirements first, then the order with
  // dependents first. The second is no plain reversal: ties go by ascending name both ways, so c
  // needing b needing a, with a free d, gives a b c d and then c b a d. A requirement that is
  // unknown or names the mechanic itself has no effect, and the cycle of x and y falls back to
  // name order.
  const Case cases[] = {
      {{mechanic("b", {}), mechanic("a", {})}, {"a", "b"}, {"a", "b"}},
      {{mechanic("jump", {}, {"physics"}), mechanic("physics", {})},
       {"physics", "jump"},
       {"jump", "physics"}},
      // By id or by module name alike.
      {{mechanic("jump", {}, {"phys-id"}), mechanic("physics", {}, {}, "phys-id")},
       {"physics", "jump"},
       {"jump", "physics"}},
      {{mechanic("a", {}, {"missing", "a"}), mechanic("b", {})}, {"a", "b"}, {"a", "b"}},
      {{mechanic("x", {}, {"y"}), mechanic("y", {}, {"x"})}, {"x", "y"}, {"x", "y"}},
      {{mechanic("c", {}, {"b"}), mechanic("b", {}, {"a"}), mechanic("a", {}),
        mechanic("d", {})},
       {"a", "b", "c", "d"},
       {"c", "b", "a", "d"}},
      {{mechanic("ab", {}), mechanic("a", {})}, {"a", "ab"}, {"a", "ab"}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modules(hookOrder(c.list, false)), c.dependency);
    EXPECT_EQ(modules(hookOrder(c.list, true)), c.dependents);
  }
}

TEST(HookWiring, NoMechanicsCallsOnlyMainsHooks) {
  Game g({{"main", loud("main", {"start", "update", "on_hit_tile", "on_hit_body"})}});
  HookDispatcher d;
  d.rewire(g.vm());
  EXPECT_TRUE(d.wiring.problems.empty());
  EXPECT_TRUE(d.runStart(g.vm(), "main").ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"main.start"}));
  EXPECT_TRUE(d.runUpdate(g.vm(), "main").ok());
  EXPECT_TRUE(d.runUpdate(g.vm(), "main").ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"main.update", "main.update"}));
  // main counts as a listener simply by defining the function; no mechanic declares a hit hook
  // here.
  EXPECT_TRUE(d.wantsTileHits(g.vm()));
  EXPECT_TRUE(d.wantsBodyHits(g.vm()));
  // Settles the gate for the hits that follow, so it comes before the deliveries.
  EXPECT_TRUE(d.prepareHits(g.vm()).ok());
  EXPECT_TRUE(d.deliverTileHit(g.vm(), Value::from_entity(1), Value::from_int(3)).ok());
  EXPECT_TRUE(d.deliverBodyHit(g.vm(), Value::from_entity(1), Value::from_entity(2)).ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"main.on_hit_tile", "main.on_hit_body"}));
}

TEST(HookWiring, HitHooksAreWantedOnlyWhenSomeoneListens) {
  Game g({{"main", loud("main", {"update"})}});
  HookDispatcher d;
  d.rewire(g.vm());
  // main has no on_hit function and no mechanic is listed, so neither kind of hit has a receiver.
  EXPECT_FALSE(d.wantsTileHits(g.vm()));
  EXPECT_FALSE(d.wantsBodyHits(g.vm()));
}

TEST(HookWiring, EarlyAndLateUpdatesWrapMainsInDependencyOrder) {
  const std::map<std::string, std::string> sources = {
      {"main", loud("main", {"update"})},
      {"jump", loud("jump", {"update"})},
      {"physics", loud("physics", {"update"})},
  };
  for (bool isLate : {false, true}) {
    // A fresh game and dispatcher for each pass, so no wiring or printed line carries over from
    // the early case to the late one.
    Game g(sources);
    HookDispatcher d;
    const Hooks h = isLate ? late() : early();
    // jump is listed before the physics it needs, so the expected order can't come from the list
    // itself. Early updates run requirements first and late ones dependents first, which puts
    // physics outermost on both sides of main.
    d.mechanics = {mechanic("jump", h, {"physics"}), mechanic("physics", h)};
    EXPECT_TRUE(d.runUpdate(g.vm(), "main").ok());  // wires itself
    const std::vector<std::string> expected =
        isLate ? std::vector<std::string>{"main.update", "jump.update", "physics.update"}
               : std::vector<std::string>{"physics.update", "jump.update", "main.update"};
    EXPECT_EQ(g.take(), expected);
  }
}

TEST(HookWiring, MissingPiecesBecomeProblemsAndAreNotCalled) {
  Game g({{"main", loud("main", {"start"})},
          {"dash", loud("dash", {"update", "on_hit_body", "paused"})},
          {"coins", loud("coins", {"playing"})}});
  HookDispatcher d;
  // ghost and spare have no module, and each gets a single message whatever hooks it declares.
  // coins and dash both name a gate that exists; coins wins although dash is listed first, as it
  // sorts first by name. dash also declares a start and an on_hit_tile its source doesn't define.
  d.mechanics = {
      mechanic("ghost", Hooks{true, kUpdateEarly, false, false, false, "open"}),
      mechanic("dash", Hooks{true, kUpdateLate, true, true, false, "paused"}),
      mechanic("coins", Hooks{false, kUpdateNone, false, false, false, "playing"}),
      mechanic("spare", Hooks{false, kUpdateNone, false, false, false, "playing"}),
  };
  d.rewire(g.vm());
  EXPECT_EQ(d.wiring.problems,
            (std::vector<std::string>{
                "The project lists the mechanic ghost, but has no ghost.py.",
                "The project lists the mechanic spare, but has no spare.py.",
                "A project has one gate: coins.playing is used, and dash.paused is not.",
                "The mechanic dash says the engine calls its start(), but dash.py has no start().",
                "The mechanic dash says the engine calls its on_hit_tile(), but dash.py has no "
                "on_hit_tile().",
            }));
  EXPECT_EQ(d.wiring.gate, "coins.playing");
  EXPECT_TRUE(d.wiring.start.empty());
  // A missing function costs dash just that hook: its update and on_hit_body exist and are still
  // wired.
  EXPECT_EQ(names(d.wiring.late), (std::vector<std::string>{"dash.update"}));
  EXPECT_EQ(names(d.wiring.bodyHits), (std::vector<std::string>{"dash.on_hit_body"}));
  EXPECT_TRUE(d.wiring.tileHits.empty());
  EXPECT_TRUE(d.runStart(g.vm(), "main").ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"main.start"}));
}

TEST(HookWiring, AGateWhoseFunctionIsMissingLeavesThePlaceToTheNext) {
  Game g({{"main", ""}, {"a", loud("a", {"start"})}, {"b", loud("b", {"playing", "start"})}});
  HookDispatcher d;
  // b needs a, so a is considered first for the gate although it is listed second. Its nope()
  // doesn't exist, so b.playing gets the place, and no "one gate" message appears because a never
  // held it. a.start is wired all the same.
  d.mechanics = {mechanic("b", Hooks{true, 0, false, false, false, "playing"}, {"a"}),
                 mechanic("a", Hooks{true, 0, false, false, false, "nope"})};
  d.rewire(g.vm());
  EXPECT_EQ(d.wiring.problems,
            (std::vector<std::string>{
                "The mechanic a pauses the game through nope(), but a.py has no nope()."}));
  EXPECT_EQ(d.wiring.gate, "b.playing");
  EXPECT_EQ(names(d.wiring.start), (std::vector<std::string>{"a.start", "b.start"}));
}

TEST(HookWiring, AMechanicThatIsNotAutoKeepsOnlyItsGate) {
  Game g({{"main", ""}, {"menu", loud("menu", {"start", "update", "playing"})}});
  HookDispatcher d;
  ProjectMechanic m = mechanic("menu", Hooks{true, kUpdateEarly, true, true, true, "playing"});
  m.automatic = false;
  d.mechanics = {m};
  d.rewire(g.vm());
  // menu.py defines no on_hit_tile or on_hit_body, yet nothing is reported: with `automatic` off,
  // those declarations are not checked against the module.
  EXPECT_TRUE(d.wiring.problems.empty());
  EXPECT_EQ(d.wiring.gate, "menu.playing");
  EXPECT_TRUE(d.wiring.start.empty() && d.wiring.early.empty() && d.wiring.tileHits.empty() &&
              d.wiring.bodyHits.empty());
  EXPECT_TRUE(d.runStart(g.vm(), "main").ok());
  EXPECT_TRUE(g.take().empty());
}

// A mechanic "pause" whose gate answers what its global says and prints
// each time it is asked.
const char* const kPauseModule =
    "answer = True\n"
    "def playing():\n    print('gate')\n    return answer\n"
    "def update():\n    print('pause.update')\n"
    "def on_hit_body(a, b):\n    print('pause.on_hit_body')\n";

TEST(HookWiring, AClosedGateSkipsPausingHooksButNeverMains) {
  Game g({{"main", loud("main", {"update", "on_hit_body"})},
          {"pause", kPauseModule},
          {"free", loud("free", {"update"})},
          {"held", loud("held", {"update"})}});
  HookDispatcher d;
  d.mechanics = {mechanic("pause", Hooks{false, kUpdateLate, false, true, true, "playing"}),
                 mechanic("free", early()), mechanic("held", early(true))};
  d.rewire(g.vm());
  // The gate function reads this global whenever it is called, so changing it after rewire takes
  // effect without wiring again.
  g.vm().set_global("pause.answer", Value::from_bool(false));
  EXPECT_TRUE(d.runUpdate(g.vm(), "main").ok());
  // The gate is asked once before the early hooks, for held, and again after main, for the late
  // pause.update. main can therefore change the answer for the late hooks of the same frame. free
  // doesn't pause, so it runs with the gate closed.
  EXPECT_EQ(g.take(),
            (std::vector<std::string>{"gate", "free.update", "main.update", "gate"}));
  g.vm().set_global("pause.answer", Value::from_bool(true));
  EXPECT_TRUE(d.runUpdate(g.vm(), "main").ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"gate", "free.update", "held.update",
                                                "main.update", "gate", "pause.update"}));
  // The frame's gate, then the hits read its answer without asking again.
  g.vm().set_global("pause.answer", Value::from_bool(false));
  EXPECT_TRUE(d.evaluateGate(g.vm()).ok());
  EXPECT_FALSE(d.gateOpen);
  // prepareHits takes over the answer evaluateGate just got, so one "gate" line covers both calls.
  // The closed gate then holds back pause.on_hit_body, while main still receives the hit.
  EXPECT_TRUE(d.prepareHits(g.vm()).ok());
  EXPECT_FALSE(d.hitGateOpen);
  EXPECT_TRUE(d.deliverBodyHit(g.vm(), Value::from_entity(1), Value::from_entity(2)).ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"gate", "main.on_hit_body"}));
}

TEST(HookWiring, WithoutPausingHooksTheUpdateNeverAsksTheGate) {
  Game g({{"main", loud("main", {"update"})}, {"pause", kPauseModule}});
  HookDispatcher d;
  // The module has a gate, but no hook sets `pauses`, so no answer is needed during the update.
  // Calling evaluateGate directly still asks it.
  d.mechanics = {mechanic("pause", Hooks{false, kUpdateLate, false, false, false, "playing"})};
  d.rewire(g.vm());
  EXPECT_TRUE(d.runUpdate(g.vm(), "main").ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"main.update", "pause.update"}));
  EXPECT_TRUE(d.evaluateGate(g.vm()).ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"gate"}));
}

TEST(HookWiring, TheFirstFramesHitsAskTheGateThemselves) {
  Game g({{"main", ""}, {"pause", kPauseModule}});
  HookDispatcher d;
  d.mechanics = {mechanic("pause", Hooks{false, 0, false, true, true, "playing"})};
  d.rewire(g.vm());
  g.vm().set_global("pause.answer", Value::from_bool(false));
  EXPECT_TRUE(d.wantsBodyHits(g.vm()));
  // No evaluateGate or runUpdate has come before, so there is no answer to reuse and prepareHits
  // asks the gate itself. The delivery then relies on `hitGateOpen`, which is why "gate" is
  // printed just once.
  EXPECT_TRUE(d.prepareHits(g.vm()).ok());
  EXPECT_FALSE(d.hitGateOpen);
  EXPECT_TRUE(d.deliverBodyHit(g.vm(), Value::from_entity(1), Value::from_entity(2)).ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"gate"}));
  // Each frame settles the hit gate anew.
  g.vm().set_global("pause.answer", Value::from_bool(true));
  EXPECT_TRUE(d.prepareHits(g.vm()).ok());
  EXPECT_TRUE(d.deliverBodyHit(g.vm(), Value::from_entity(1), Value::from_entity(2)).ok());
  EXPECT_EQ(g.take(), (std::vector<std::string>{"gate", "pause.on_hit_body"}));
}

TEST(HookWiring, TheGateCountsByTheTruthOfItsAnswer) {
  struct Case {
    const char* answer;
    bool open;
  };
  // Truth follows Python's rules: None, zero and an empty string close the gate, while the text
  // 'no' opens it because it isn't empty.
  const Case cases[] = {{"False", false}, {"None", false}, {"0", false}, {"''", false},
                        {"True", true},   {"1", true},     {"'no'", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Game g({{"main", ""}, {"gate", std::string("def ask():\n    return ") + c.answer + "\n"}});
    HookDispatcher d;
    d.mechanics = {mechanic("gate", Hooks{false, 0, false, false, false, "ask"})};
    d.rewire(g.vm());
    EXPECT_TRUE(d.evaluateGate(g.vm()).ok());
    // Set for a closed answer too, so "asked and closed" can be told from "not asked yet".
    EXPECT_TRUE(d.gateEvaluated);
    EXPECT_EQ(d.gateOpen, c.open);
  }
}

TEST(HookWiring, FailuresEndThePhaseAtOnce) {
  Game g({{"main", loud("main", {"update"})},
          {"boom", "def update():\n    print('boom.update')\n    return 1 / 0\n"
                   "def fails():\n    return [][1]\n"},
          {"after", loud("after", {"update"})},
          {"held", loud("held", {"update"})}});
  {
    HookDispatcher d;
    d.mechanics = {mechanic("boom", early()), mechanic("after", late())};
    // boom prints before it divides by zero, so its line appears, while neither main's update nor
    // the late one in `after` is reached.
    const RunResult r = d.runUpdate(g.vm(), "main");
    EXPECT_EQ(r.failure.kind, kelto_script::kFailZeroDivision);
    EXPECT_EQ(g.take(), (std::vector<std::string>{"boom.update"}));
  }
  {
    // A failing gate: no early hook runs, and the frame's answer stays open.
    HookDispatcher d;
    // held pauses, so the gate is asked before the early hooks. fails() indexes an empty list, and
    // the empty output shows that main's update is skipped as well.
    d.mechanics = {mechanic("boom", Hooks{false, 0, false, false, false, "fails"}),
                   mechanic("held", early(true))};
    const RunResult r = d.runUpdate(g.vm(), "main");
    EXPECT_EQ(r.failure.kind, kelto_script::kFailIndex);
    EXPECT_TRUE(g.take().empty());
    EXPECT_EQ(d.evaluateGate(g.vm()).failure.kind, kelto_script::kFailIndex);
    EXPECT_TRUE(d.gateOpen);
  }
}

TEST(HookWiring, AHookThatIsNotAFunctionIsWiredAndFailsWhenCalled) {
  // `start` exists but is a number. Wiring looks for the name without checking that it can be
  // called, so the fault shows up at runStart and not among the problems.
  Game g({{"main", ""}, {"odd", "start = 3\n"}});
  HookDispatcher d;
  d.mechanics = {mechanic("odd", startHook())};
  d.rewire(g.vm());
  EXPECT_EQ(names(d.wiring.start), (std::vector<std::string>{"odd.start"}));
  EXPECT_NE(d.runStart(g.vm(), "main").failure.kind, kelto_script::kFailNone);
}

TEST(HookWiring, AnInterruptedHookEndsThePhaseWithoutAFailure) {
  Game g({{"main", loud("main", {"update"})}, {"slow", loud("slow", {"update"})}});
  HookDispatcher d;
  d.mechanics = {mechanic("slow", early())};
  d.rewire(g.vm());
  // An observer that returns true stops the script, here before slow.update prints. The result
  // then has `interrupted` set and no failure kind, so a caller that looks at the failure alone
  // would take the phase for complete.
  g.vm().set_step_observer([](void*, const kelto_script::VM&) { return true; }, nullptr);
  const RunResult r = d.runUpdate(g.vm(), "main");
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.failure.kind, kelto_script::kFailNone);
  // Removes the observer again, since it belongs to the VM and would stop later script calls too.
  g.vm().set_step_observer(nullptr, nullptr);
  EXPECT_TRUE(g.take().empty());
}

}  // namespace
}  // namespace klu::mechanics
