// The script's math module: the functions of math by their codes.
#include "engine/host/engine_host.h"
#include "engine/host/host_name_tables.h"

namespace kelto_script {

bool EngineHost::run_math(uint8_t code, const NativeCall& call, Value* out, std::string* message) {
  (void)call;
  (void)out;
  for (const NamedCode& c : kMathFunctions)
    if (c.code == code) return not_in_engine_message(c.name, message);
  return not_in_engine_message("math", message);
}

}  // namespace kelto_script
