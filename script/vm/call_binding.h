// How the quick loop binds a script call's arguments as its callee's
// locals: positional ones in place, keywords by name, defaults for the
// parameters left. A keyword call site keeps the binding it made last as a
// plan (which stacked argument or default each parameter takes), so a call
// that repeats it copies values without looking a name up.
#pragma once

#include <cstdint>

#include "script/compiler/program.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/value.h"

namespace kelto_script {

// Parameters a plan holds; a callee with more is bound name by name.
inline constexpr std::uint32_t kPlanParams = 16;
// A plan's source at or past this is the default of that index less it.
inline constexpr std::uint8_t kFromDefault = 0x80;

// The argument counts and the callee's default count a plan binds for, as one word.
inline std::uint64_t call_shape(std::uint32_t argc, std::uint32_t kwc, std::uint32_t default_count) {
  return argc | std::uint64_t{kwc} << 16 | std::uint64_t{default_count} << 32;
}

// A keyword call site's binding, as the few copies it takes where the
// arguments stand: the keywords' values that do not stand at their
// parameters already move there, defaults fill the parameters left.
struct CallPlan {
  const FunctionCode* code = nullptr;  // the callee it binds for; null when none yet
  std::uint64_t shape = 0;             // call_shape of the call it binds
  std::uint8_t moves = 0;
  std::uint8_t defaults = 0;
  std::uint8_t first_default = 0;  // the parameter the callee's first default is for
  // The moves, as the argument's place among the stacked ones and the
  // parameter it binds; the parameters the defaults bind.
  std::uint8_t move_from[kPlanParams] = {};
  std::uint8_t move_to[kPlanParams] = {};
  std::uint8_t default_to[kPlanParams] = {};

  bool fits(const FunctionCode* callee, std::uint64_t call) const {
    return code == callee && shape == call;
  }
};

// The plan of a binding: the positional arguments, then the keywords by
// name (program string ids), then the defaults of the parameters left.
// False when the general path must bind it: too many arguments, a name that
// is no parameter or one given twice, a parameter left without a value, a
// callee with more than kPlanParams parameters.
bool make_call_plan(const FunctionCode& code, const FunctionObject& callee, std::uint32_t argc,
                    std::uint32_t kwc, const std::uint32_t* names, CallPlan* plan);

// The binding a plan made for this callee, argument count and names, made
// where the arguments were pushed (the callee's locals).
inline void bind_by_plan(const CallPlan& plan, const FunctionObject& callee, Value* window) {
  // Moved values are read before any is written: one may stand where
  // another goes.
  ValueTag tags[kPlanParams];
  std::uint64_t bits[kPlanParams];
  for (std::uint32_t m = 0; m < plan.moves; ++m) {
    tags[m] = window[plan.move_from[m]].tag;
    bits[m] = window[plan.move_from[m]].bits;
  }
  for (std::uint32_t m = 0; m < plan.moves; ++m) {
    window[plan.move_to[m]].tag = tags[m];
    window[plan.move_to[m]].bits = bits[m];
  }
  const Value* const defaults = callee.defaults();
  for (std::uint32_t d = 0; d < plan.defaults; ++d) {
    const std::uint32_t slot = plan.default_to[d];
    window[slot].tag = defaults[slot - plan.first_default].tag;
    window[slot].bits = defaults[slot - plan.first_default].bits;
  }
}

}  // namespace kelto_script
