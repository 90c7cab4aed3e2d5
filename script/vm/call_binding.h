// How the quick loop binds a script call's arguments as its callee's
// locals: positional ones in place, keywords by name, defaults for the
// parameters left. A keyword call site keeps the binding it made last as a
// plan (which stacked argument or default each parameter takes), so a call
// that repeats it copies values without looking a name up.
#pragma once

#include <cstdint>

#include "script/compiler/program.h"
#include "script/vm/heap_objects.h"
#include "script/vm/value.h"

namespace kelto_script {

// Parameters a plan holds; a callee with more is bound name by name.
inline constexpr std::uint32_t kPlanParams = 16;
// A plan's source at or past this is the default of that index less it.
inline constexpr std::uint8_t kFromDefault = 0x80;

struct CallPlan {
  const FunctionCode* code = nullptr;  // the callee it binds for; null when none yet
  std::uint16_t argc = 0;
  std::uint16_t kwc = 0;
  std::uint16_t default_count = 0;
  std::uint16_t params = 0;
  // Per parameter: the stacked argument it takes (positional ones first,
  // then the keywords' values), or kFromDefault + the default's index.
  std::uint8_t from[kPlanParams] = {};

  bool fits(const FunctionCode* callee, const FunctionObject& function, std::uint32_t args,
            std::uint32_t keywords) const {
    return code == callee && argc == args && kwc == keywords &&
           default_count == function.default_count;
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
// where the arguments were pushed (the callee's locals): the positional ones
// stay, the keywords' values move to their parameters, defaults fill the
// parameters left.
inline void bind_by_plan(const CallPlan& plan, const FunctionObject& callee, Value* window) {
  // A plan's keywords name distinct parameters past the positional ones,
  // so there are fewer than kPlanParams of them.
  ValueTag tags[kPlanParams];
  std::uint64_t bits[kPlanParams];
  const Value* const given = window + plan.argc;
  for (std::uint32_t k = 0; k < plan.kwc; ++k) {
    tags[k] = given[k].tag;
    bits[k] = given[k].bits;
  }
  const Value* const defaults = callee.defaults();
  for (std::uint32_t slot = plan.argc; slot < plan.params; ++slot) {
    const std::uint32_t from = plan.from[slot];
    if (from >= kFromDefault) {
      window[slot].tag = defaults[from - kFromDefault].tag;
      window[slot].bits = defaults[from - kFromDefault].bits;
    } else {
      window[slot].tag = tags[from - plan.argc];
      window[slot].bits = bits[from - plan.argc];
    }
  }
}

}  // namespace kelto_script
