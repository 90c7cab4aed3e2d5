// Wiring the project's mechanics into a running game: which of their
// functions run at start, around main.py's update and on hits, which one is
// the game's gate, and the calls themselves with the gate and "pauses" rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/mechanics_list.h"
#include "script/vm/values/value.h"
#include "script/vm/vm.h"

namespace klu::mechanics {

// One function the engine calls: "jump.update".
struct HookCall {
  std::string name;
  bool pauses = false;
};

struct Wiring {
  std::vector<HookCall> start;     // dependency order
  std::vector<HookCall> early;     // dependency order
  std::vector<HookCall> late;      // dependents first
  std::vector<HookCall> tileHits;  // dependency order
  std::vector<HookCall> bodyHits;  // dependency order
  std::string gate;                // "module.function", or empty
  std::vector<std::string> problems;
};

// The mechanics in call order: what each requires comes first, or with
// requirersFirst, last. Ties and cycles go by the smaller module name.
std::vector<const ProjectMechanic*> hookOrder(const std::vector<ProjectMechanic>& mechanics,
                                              bool requirersFirst);

// True when the program has a module of that name.
bool programHasModule(const kelto_script::Program& program, std::string_view module);

Wiring wire(const std::vector<ProjectMechanic>& mechanics, kelto_script::VM& vm);

// Calls each hook by name, skipping pausing ones while closed; the first
// failing or interrupted call ends the list and is returned, else the empty
// result.
kelto_script::RunResult callEach(kelto_script::VM& vm, const std::vector<HookCall>& calls,
                                 bool open, const std::vector<kelto_script::Value>& args);

// The script runtime's part that calls the mechanics' hooks and main.py's
// own at the fixed points of a frame.
struct HookDispatcher {
  std::vector<ProjectMechanic> mechanics;  // set by the project build
  Wiring wiring;
  bool wired = false;
  bool hitGateOpen = true;
  bool gateEvaluated = false;
  bool gateOpen = true;

  void rewire(kelto_script::VM& vm);
  kelto_script::RunResult callGate(kelto_script::VM& vm, bool& open);
  kelto_script::RunResult runStart(kelto_script::VM& vm, std::string_view entry);
  kelto_script::RunResult runUpdate(kelto_script::VM& vm, std::string_view entry);
  kelto_script::RunResult evaluateGate(kelto_script::VM& vm);
  kelto_script::RunResult prepareHits(kelto_script::VM& vm);
  bool wantsTileHits(kelto_script::VM& vm);
  bool wantsBodyHits(kelto_script::VM& vm);
  kelto_script::RunResult deliverTileHit(kelto_script::VM& vm, const kelto_script::Value& entity,
                                         const kelto_script::Value& tile);
  kelto_script::RunResult deliverBodyHit(kelto_script::VM& vm, const kelto_script::Value& first,
                                         const kelto_script::Value& second);

 private:
  void wireWhenNeeded(kelto_script::VM& vm);
};

}  // namespace klu::mechanics
