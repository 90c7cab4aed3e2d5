// The JSON text of a module interface, in one fixed layout (key order,
// spacing and number forms) that AI apps receive as a module's manifest.
#pragma once

#include <string>

#include "script/checker/module_interface.h"

namespace kelto_script {

// UTF-8, ending with a line feed.
std::string interface_to_json(const ModuleInterface& interface);

}  // namespace kelto_script
