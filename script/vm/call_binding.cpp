/*
 * Decides, for one call shape, where each parameter of the callee gets its value. Positional
 * arguments claim the leading parameters, keywords claim theirs by name, and defaults fill the
 * rest, with a bit mask of claimed parameters passed from step to step.
 */
#include "script/vm/call_binding.h"

#include "script/vm/vm.h"

namespace kelto_script {

namespace {

// Per parameter, the stacked argument or default that binds it, the way
// the plan takes it; false as make_call_plan answers.
bool plan_sources(const FunctionCode& code, std::uint32_t default_count, std::uint32_t argc,
                  std::uint32_t kwc, const std::uint32_t* names, std::uint32_t* sources) {
  const std::uint32_t p = code.param_count;
  if (argc > p || p > 64 || code.local_names.size() < p) return false;
  // One bit per claimed parameter: argc 3 gives 0b111. Shifting a 64-bit value by 64 is undefined,
  // so argc 64 has its own case.
  std::uint64_t given = argc == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << argc) - 1;
  for (std::uint32_t i = 0; i < argc; ++i) sources[i] = i;
  for (std::uint32_t k = 0; k < kwc; ++k) {
    std::uint32_t slot = 0;
    while (slot < p && code.local_names[slot] != names[k]) ++slot;
    if (slot == p || names[k] == kNoString) return false;
    const std::uint64_t bit = std::uint64_t{1} << slot;
    if ((given & bit) != 0) return false;
    given |= bit;
    // Keyword values are stacked after the positional ones: with argc 2, keyword 1 is at place 3.
    sources[slot] = argc + k;
  }
  // Defaults belong to the last parameters: 5 parameters with 2 defaults give 3, so slot 4 takes
  // kFromDefault + 1.
  const std::uint32_t first_default = p > default_count ? p - default_count : 0;
  for (std::uint32_t slot = 0; slot < p; ++slot) {
    if ((given & (std::uint64_t{1} << slot)) != 0) continue;
    if (slot < first_default) return false;
    sources[slot] = kFromDefault + (slot - first_default);
  }
  return true;
}

}  // namespace

bool make_call_plan(const FunctionCode& code, const FunctionObject& callee, std::uint32_t argc,
                    std::uint32_t kwc, const std::uint32_t* names, CallPlan* plan) {
  std::uint32_t sources[64];
  if (code.param_count > kPlanParams ||
      !plan_sources(code, callee.default_count, argc, kwc, names, sources))
    return false;
  plan->code = &code;
  plan->argc = static_cast<std::uint16_t>(argc);
  plan->kwc = static_cast<std::uint16_t>(kwc);
  plan->default_count = callee.default_count;
  plan->params = code.param_count;
  // Each argument claimed its own parameter, so places stay below 16 and default sources below
  // 0x80 + 16; both fit a byte.
  for (std::uint32_t slot = 0; slot < code.param_count; ++slot)
    plan->from[slot] = static_cast<std::uint8_t>(sources[slot]);
  return true;
}

}  // namespace kelto_script
