// The script's storage module: values kept across runs.
#include "engine/host/engine_host.h"

namespace kelto_script {

bool EngineHost::run_storage(std::string_view name, const NativeCall& call, Value* out,
                             std::string* message) {
  (void)call;
  (void)out;
  return not_in_engine_message(name, message);
}

}  // namespace kelto_script
