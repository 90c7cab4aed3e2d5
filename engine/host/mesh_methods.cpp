// The methods of an entity's mesh component.
#include "engine/host/engine_host.h"

namespace kelto_script {

CallOutcome EngineHost::run_mesh_method(std::string_view name, const NativeIds& ids,
                                        const NativeCall& call, Value* out, std::string* message) {
  (void)name;
  (void)ids;
  (void)call;
  (void)out;
  (void)message;
  return CallOutcome::passed_on;
}

}  // namespace kelto_script
