// The script's random module: the engine's deterministic random numbers.
#include "engine/host/engine_host.h"

namespace kelto_script {

bool EngineHost::run_random(std::string_view name, const NativeCall& call, Value* out,
                            std::string* message) {
  (void)call;
  (void)out;
  return not_in_engine_message(name, message);
}

}  // namespace kelto_script
