// Until the pack registry is in place it knows no mechanic, and every
// listed mechanic module counts as unchanged.
#include "project/session/mechanic_lookup.h"

namespace klu::game {

MechanicModuleState mechanicModuleState(const std::string&, const std::string&, const std::string&) {
  return MechanicModuleState::unknown;
}

}  // namespace klu::game
