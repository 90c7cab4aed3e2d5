// The methods scripts call on an entity, and cancel of its tweens and
// animations lists.
#include "engine/host/engine_host.h"

namespace kelto_script {

CallOutcome EngineHost::run_entity_method(std::string_view name, const NativeIds& ids,
                                          const NativeCall& call, Value* out, std::string* message) {
  (void)name;
  (void)ids;
  (void)call;
  (void)out;
  (void)message;
  return CallOutcome::passed_on;
}

CallOutcome EngineHost::run_list_cancel(uint8_t owner, std::string_view name, const NativeIds& ids,
                                        const NativeCall& call, Value* out, std::string* message) {
  (void)owner;
  (void)name;
  (void)ids;
  (void)call;
  (void)out;
  (void)message;
  return CallOutcome::passed_on;
}

}  // namespace kelto_script
