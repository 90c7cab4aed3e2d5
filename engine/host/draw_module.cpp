// The script's draw module: immediate drawing into the frame's draw list.
#include "engine/host/engine_host.h"

namespace kelto_script {

bool EngineHost::run_draw(std::string_view name, const NativeCall& call, std::string* message) {
  (void)call;
  return not_in_engine_message(name, message);
}

}  // namespace kelto_script
