/*
 * Looks the mechanic up by id, then compares the digest of the module's present text with the
 * recorded one.
 */
#include "project/session/mechanic_lookup.h"

#include "project/mechanics/mechanic_files.h"
#include "project/packs/pack_registry.h"

namespace klu::game {

MechanicModuleState mechanicModuleState(const std::string& id, const std::string& moduleText,
                                        const std::string& base) {
  const klu::mechanics::Mechanic* mechanic = klu::packs::findMechanic(id);
  if (!mechanic) return MechanicModuleState::unknown;
  // `base` must be a digest made by moduleDigest for this same mechanic, not the module's text.
  return klu::mechanics::moduleDigest(*mechanic, moduleText) == base ? MechanicModuleState::unchanged
                                                                      : MechanicModuleState::changed;
}

}  // namespace klu::game
