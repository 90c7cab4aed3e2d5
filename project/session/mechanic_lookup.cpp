// The registry says whether a mechanic is known. The digest of a known
// mechanic's rewritten module belongs to the mechanics model; until it is
// in place, a known mechanic's module counts as unchanged.
#include "project/session/mechanic_lookup.h"

#include "project/packs/pack_registry.h"

namespace klu::game {

MechanicModuleState mechanicModuleState(const std::string& id, const std::string&, const std::string&) {
  if (!klu::packs::findMechanic(id)) return MechanicModuleState::unknown;
  return MechanicModuleState::unchanged;
}

}  // namespace klu::game
