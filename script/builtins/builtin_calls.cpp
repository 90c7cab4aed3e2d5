// The calling protocol shared by all forty builtins: the keyword gate for
// builtins that take no keywords, then the builtin's own steps.
#include <string>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/builtin_functions.h"
#include "script/builtins/builtin_names.h"
#include "script/vm/vm.h"

namespace kelto_script {

bool VM::call_builtin(std::uint16_t builtin, const CallArgs& args, Value* out,
                      Failure* failure) {
  const bool known = builtin < kBuiltinIdCount;
  const char* name = known ? kBuiltinFunctionNames[builtin] : "builtin";
  if ((!known || !kBuiltinTable[builtin].takes_keywords) && args.keyword_count > 0)
    return check_builtin_keywords(args, failure, name, {});
  if (!known) return fail_with(failure, kFailNotImplemented, std::string(name) + "() is not implemented");
  // A builtin call costs the work of several instructions before it does
  // anything of its own.
  if (!charge(kBuiltinCallSteps, failure)) return false;
  return kBuiltinTable[builtin].function(*this, args, out, failure, name);
}

}  // namespace kelto_script
