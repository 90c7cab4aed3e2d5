// How the quick loop binds a script call's arguments into its callee's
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

// Binds the arguments into `window`: the positional ones, then the keywords
// by name (program string ids), then the defaults of the parameters left.
// False, with the window unchanged, when the general path must bind it: too
// many arguments, a name that is no parameter or one given twice, a
// parameter left without a value.
bool bind_arguments(const FunctionCode& code, const FunctionObject& callee, const Value* args,
                    std::uint32_t argc, std::uint32_t kwc, const std::uint32_t* names,
                    Value* window);

// The plan of such a binding; false when bind_arguments would refuse it or
// the callee has more than kPlanParams parameters.
bool make_call_plan(const FunctionCode& code, const FunctionObject& callee, std::uint32_t argc,
                    std::uint32_t kwc, const std::uint32_t* names, CallPlan* plan);

// The binding a plan made for this callee, argument count and names.
inline void bind_by_plan(const CallPlan& plan, const FunctionObject& callee, const Value* args,
                         Value* window) {
  const Value* const defaults = callee.defaults();
  for (std::uint32_t slot = 0; slot < plan.params; ++slot) {
    const std::uint8_t from = plan.from[slot];
    const Value& v = from >= kFromDefault ? defaults[from - kFromDefault] : args[from];
    window[slot].tag = v.tag;
    window[slot].bits = v.bits;
  }
}

}  // namespace kelto_script
