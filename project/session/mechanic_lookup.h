// What the run log asks of the pack registry to tell the person's code from
// mechanics taken unchanged from a pack: whether the registry knows a
// mechanic by id, and whether a module's text is still the one it added.
#pragma once

#include <string>

namespace klu::game {

enum class MechanicModuleState { unknown, unchanged, changed };

// Unknown when the registry has no mechanic of that id.
MechanicModuleState mechanicModuleState(const std::string& id, const std::string& moduleText,
                                        const std::string& base);

}  // namespace klu::game
