// The methods of FloatBuffer and IntBuffer values.
#include "engine/host/engine_host.h"

namespace kelto_script {

CallOutcome EngineHost::run_buffer_method(std::string_view name, const NativeCall& call, Value* out,
                                          std::string* message) {
  (void)name;
  (void)call;
  (void)out;
  (void)message;
  return CallOutcome::passed_on;
}

}  // namespace kelto_script
