// Ordering, wiring and calling the mechanics' hooks.
#include "engine/runtime/hook_wiring.h"

#include <cstddef>

namespace klu::mechanics {

using kelto_script::RunResult;
using kelto_script::Value;
using kelto_script::VM;

namespace {

// Turns the project's list of mechanics into lists of script functions to call, and calls them.
// wire sorts the mechanics by their requirements, checks each wanted function against the VM's
// globals and gathers a readable problem for what is missing. HookDispatcher keeps the result and
// runs it around the entry module's own start and update, and before main's hit hooks. Within a
// frame, evaluateGate leaves its answer in gateOpen and gateEvaluated, and prepareHits takes it
// over for the hits that follow. Hits are delivered after prepareHits, since the deliver methods
// read hitGateOpen without asking the gate themselves.
const char* const kTileHook = "main.on_hit_tile";
const char* const kBodyHook = "main.on_hit_body";

// The first listed mechanic whose id or module is the requirement, or -1.
std::ptrdiff_t requiredIndex(const std::vector<ProjectMechanic>& mechanics,
                             const std::string& requirement) {
  // A requirement may be written as an id or as a module name, and the first entry matching either
  // wins. Callers must test for -1 before using the result as an index.
  for (std::size_t i = 0; i < mechanics.size(); ++i)
    if (mechanics[i].id == requirement || mechanics[i].module == requirement)
      return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// Lets the dispatcher leave the gate function uncalled when no hook in the list would heed its
// answer.
bool anyPauses(const std::vector<HookCall>& calls) {
  for (const HookCall& c : calls)
    if (c.pauses) return true;
  return false;
}

std::string qualified(const std::string& module, std::string_view function) {
  std::string name = module;
  name += '.';
  name += function;
  return name;
}

void addHook(const ProjectMechanic& m, std::string_view hook, VM& vm,
             std::vector<HookCall>& list, std::vector<std::string>& problems) {
  std::string name = qualified(m.module, hook);
  // A function the program lacks becomes a problem text instead of a hook, so callEach is not
  // handed a name that was undefined at wiring time.
  if (vm.has_global(name)) {
    list.push_back(HookCall{std::move(name), m.hooks.pauses});
    return;
  }
  const std::string h(hook);
  problems.push_back("The mechanic " + m.module + " says the engine calls its " + h +
                     "(), but " + m.module + ".py has no " + h + "().");
}

void wireGate(const ProjectMechanic& m, VM& vm, Wiring& w) {
  if (m.hooks.gate.empty()) return;
  std::string name = qualified(m.module, m.hooks.gate);
  // The first gate that resolves wins, in dependency order. A gate whose function is missing
  // leaves w.gate empty, so a later mechanic can still supply one.
  if (!w.gate.empty()) {
    w.problems.push_back("A project has one gate: " + w.gate + " is used, and " + name +
                         " is not.");
  } else if (vm.has_global(name)) {
    w.gate = std::move(name);
  } else {
    w.problems.push_back("The mechanic " + m.module + " pauses the game through " +
                         m.hooks.gate + "(), but " + m.module + ".py has no " + m.hooks.gate +
                         "().");
  }
}

// The entry module's function when the program defines it; else the empty result.
RunResult callIfDefined(VM& vm, const std::string& name, const std::vector<Value>& args) {
  // The entry module's hooks are optional: a missing one counts as success, not as a failed call.
  if (!vm.has_global(name)) return RunResult{};
  return vm.call_by_name(name, args);
}

}  // namespace

// Places one mechanic per round, picking among those with no unplaced predecessor. If "enemy"
// requires "jump", waiting for enemy is 1, so jump comes first although "enemy" sorts lower; with
// requirersFirst the edge is turned round and enemy comes first. The returned pointers refer into
// the given vector, which must stay alive and unchanged while they are used.
std::vector<const ProjectMechanic*> hookOrder(const std::vector<ProjectMechanic>& mechanics,
                                              bool requirersFirst) {
  const std::size_t n = mechanics.size();
  std::vector<std::size_t> waiting(n, 0);            // unplaced predecessors
  std::vector<std::vector<std::size_t>> followers(n);  // who waits for whom
  for (std::size_t a = 0; a < n; ++a) {
    for (const std::string& r : mechanics[a].requirements) {
      const std::ptrdiff_t found = requiredIndex(mechanics, r);
      // Requirements that name nothing in the list, or the mechanic itself, add no edge and so
      // cannot hold it back.
      if (found < 0 || static_cast<std::size_t>(found) == a) continue;
      const auto b = static_cast<std::size_t>(found);
      const std::size_t before = requirersFirst ? a : b;
      const std::size_t after = requirersFirst ? b : a;
      followers[before].push_back(after);
      // Counted once per requirement entry, matching the entry in followers: a requirement listed
      // twice adds 2 here and is taken off twice below.
      ++waiting[after];
    }
  }
  std::vector<bool> placed(n, false);
  std::vector<const ProjectMechanic*> order;
  order.reserve(n);
  while (order.size() < n) {
    std::ptrdiff_t pick = -1;
    // The second pass drops the demand for zero waiting. It matters in a cycle: if a and b require
    // each other, the first pass finds nothing and the second takes a, which frees b. Each round
    // therefore places one mechanic and the loop ends.
    for (bool needFree : {true, false}) {
      for (std::size_t i = 0; i < n; ++i) {
        if (placed[i] || (needFree && waiting[i] != 0)) continue;
        if (pick < 0 || mechanics[i].module < mechanics[static_cast<std::size_t>(pick)].module)
          pick = static_cast<std::ptrdiff_t>(i);
      }
      if (pick >= 0) break;
    }
    const auto p = static_cast<std::size_t>(pick);
    placed[p] = true;
    order.push_back(&mechanics[p]);
    for (std::size_t f : followers[p])
      if (waiting[f] > 0) --waiting[f];
  }
  return order;
}

bool programHasModule(const kelto_script::Program& program, std::string_view module) {
  for (std::uint32_t f : program.module_functions) {
    // Indices outside the function or name table are skipped, so they count as no match instead of
    // being read.
    if (f >= program.functions.size()) continue;
    const std::uint32_t name = program.functions[f].name;
    if (name < program.names.size() && program.names[name] == module) return true;
  }
  return false;
}

Wiring wire(const std::vector<ProjectMechanic>& mechanics, VM& vm) {
  Wiring w;
  std::vector<const ProjectMechanic*> present;
  for (const ProjectMechanic& m : mechanics) {
    if (programHasModule(vm.program(), m.module)) continue;
    w.problems.push_back("The project lists the mechanic " + m.module + ", but has no " +
                         m.module + ".py.");
  }
  // Absent mechanics stay in the list given to hookOrder, so they still shape the order, and are
  // skipped afterwards through this test.
  auto isPresent = [&vm](const ProjectMechanic& m) {
    return programHasModule(vm.program(), m.module);
  };
  for (const ProjectMechanic* m : hookOrder(mechanics, false)) {
    if (!isPresent(*m)) continue;
    // Comes before the automatic test, so a mechanic with automatic off can still provide the gate
    // though none of its hooks are called.
    wireGate(*m, vm, w);
    if (!m->automatic) continue;
    if (m->hooks.start) addHook(*m, "start", vm, w.start, w.problems);
    if (m->hooks.update == kUpdateEarly) addHook(*m, "update", vm, w.early, w.problems);
    if (m->hooks.on_hit_tile) addHook(*m, "on_hit_tile", vm, w.tileHits, w.problems);
    if (m->hooks.on_hit_body) addHook(*m, "on_hit_body", vm, w.bodyHits, w.problems);
  }
  // Late updates need a walk of their own because their order is reversed: a mechanic runs before
  // the ones it requires.
  for (const ProjectMechanic* m : hookOrder(mechanics, true)) {
    if (isPresent(*m) && m->automatic && m->hooks.update == kUpdateLate)
      addHook(*m, "update", vm, w.late, w.problems);
  }
  return w;
}

RunResult callEach(VM& vm, const std::vector<HookCall>& calls, bool open,
                   const std::vector<Value>& args) {
  for (const HookCall& c : calls) {
    if (!open && c.pauses) continue;
    RunResult r = vm.call_by_name(c.name, args);
    if (!r.ok()) return r;
  }
  return RunResult{};
}

void HookDispatcher::rewire(VM& vm) {
  wiring = wire(mechanics, vm);
  wired = true;
  // A fresh wiring starts open and with no gate answer, so an answer from the previous wiring
  // cannot close anything.
  hitGateOpen = true;
  gateOpen = true;
  gateEvaluated = false;
}

void HookDispatcher::wireWhenNeeded(VM& vm) {
  if (!wired) rewire(vm);
}

RunResult HookDispatcher::callGate(VM& vm, bool& open) {
  // Open is the default, so a project without a gate, or a gate that fails, leaves it true.
  open = true;
  if (wiring.gate.empty()) return RunResult{};
  RunResult r = vm.call_by_name(wiring.gate, {});
  if (r.failure.kind == kelto_script::kFailNone) open = vm.truthy(r.value);
  return r;
}

RunResult HookDispatcher::runStart(VM& vm, std::string_view entry) {
  wireWhenNeeded(vm);
  RunResult r = callEach(vm, wiring.start, true, {});
  if (!r.ok()) return r;
  return callIfDefined(vm, qualified(std::string(entry), "start"), {});
}

RunResult HookDispatcher::runUpdate(VM& vm, std::string_view entry) {
  wireWhenNeeded(vm);
  // Forgets the last frame's answer, so prepareHits cannot take it for this frame's.
  gateEvaluated = false;
  bool open = true;
  if (anyPauses(wiring.early)) {
    RunResult g = callGate(vm, open);
    if (!g.ok()) return g;
  }
  RunResult r = callEach(vm, wiring.early, open, {});
  if (!r.ok()) return r;
  r = callIfDefined(vm, qualified(std::string(entry), "update"), {});
  if (!r.ok()) return r;
  // The gate is asked again because the early hooks and the entry's update may have changed its
  // answer: a pause set in update already holds back the pausing late hooks.
  if (anyPauses(wiring.late)) {
    RunResult g = callGate(vm, open);
    if (!g.ok()) return g;
  }
  return callEach(vm, wiring.late, open, {});
}

RunResult HookDispatcher::evaluateGate(VM& vm) {
  wireWhenNeeded(vm);
  gateOpen = true;
  if (wiring.gate.empty()) return RunResult{};
  // Set before the call, so prepareHits does not call the gate a second time in this frame, even
  // if this call fails.
  gateEvaluated = true;
  return callGate(vm, gateOpen);
}

RunResult HookDispatcher::prepareHits(VM& vm) {
  // Read before wiring, because rewire clears gateEvaluated.
  const bool evaluated = wired && gateEvaluated;
  wireWhenNeeded(vm);
  hitGateOpen = true;
  // The stored answer serves one batch of hits; another prepareHits without a new evaluateGate
  // calls the gate itself.
  gateEvaluated = false;
  if (!anyPauses(wiring.tileHits) && !anyPauses(wiring.bodyHits)) return RunResult{};
  if (evaluated) {
    hitGateOpen = gateOpen;
    return RunResult{};
  }
  return callGate(vm, hitGateOpen);
}

bool HookDispatcher::wantsTileHits(VM& vm) {
  // Does not wire by itself: before the first wiring the list is empty and just main's own
  // function counts.
  return !wiring.tileHits.empty() || vm.has_global(kTileHook);
}

bool HookDispatcher::wantsBodyHits(VM& vm) {
  return !wiring.bodyHits.empty() || vm.has_global(kBodyHook);
}

RunResult HookDispatcher::deliverTileHit(VM& vm, const Value& entity, const Value& tile) {
  const std::vector<Value> args{entity, tile};
  RunResult r = callEach(vm, wiring.tileHits, hitGateOpen, args);
  // A failing mechanic ends the delivery, so main's own hook does not see this hit.
  if (!r.ok()) return r;
  return callIfDefined(vm, kTileHook, args);
}

RunResult HookDispatcher::deliverBodyHit(VM& vm, const Value& first, const Value& second) {
  const std::vector<Value> args{first, second};
  RunResult r = callEach(vm, wiring.bodyHits, hitGateOpen, args);
  if (!r.ok()) return r;
  return callIfDefined(vm, kBodyHook, args);
}

}  // namespace klu::mechanics
