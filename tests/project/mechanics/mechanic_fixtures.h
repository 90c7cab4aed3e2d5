// The fixture mechanics of tests/project/fixtures/mechanics/ as registry
// records: physics, and jump, which requires physics and carries French and
// Japanese translations, docs and two tune() settings.
#pragma once

#include <string>
#include <string_view>

#include "project/mechanics/mechanic_record.h"

namespace project_test {

// The record of one fixture folder: every file of the folder in its archive
// (sorted by name), the manifest facts filled in by the caller's choice of id.
klu::mechanics::Mechanic fixtureMechanic(std::string_view id);
// Empties the registry and registers physics and jump.
void registerFixtureMechanics();
// Replaces the registered record of the same id.
void registerMechanic(klu::mechanics::Mechanic mechanic);
// The stored text of a file of a fixture mechanic.
std::string fixtureText(std::string_view id, std::string_view path);
// A main.py whose start and update do nothing.
inline constexpr const char* kIdleMain = "def start():\n    pass\n\n\ndef update():\n    pass\n";

}  // namespace project_test
