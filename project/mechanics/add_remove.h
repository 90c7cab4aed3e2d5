// Adding a mechanic with the ones it requires, and removing one with or
// without the mechanics that depend on it: each as one undo step of the
// project's edit history, files and settings entries together.
#pragma once

#include <string>
#include <vector>

#include "project/assets/asset_change.h"

namespace klu::game {
class Session;
}

namespace klu::mechanics {

// Commits the plan of planAdd; false with the plan's message (or the
// project-changed message when the commit fails) in `error`. `ids`, when
// given, gets the mechanics added, required ones first.
bool add(game::Session& session, const std::string& id, std::string* error, std::vector<std::string>* ids);

// The listed mechanics that require `id` by its id, directly or through
// others, each before every mechanic it requires.
std::vector<std::string> dependents(game::Session& session, const std::string& id);

// The changes that take the mechanic (and its dependents first, when asked)
// out: per mechanic its files' removals, then its entry's. Empty when the
// project does not list it. Never removes the main script, a file another
// remaining mechanic brings, or for an unknown mechanic anything but the
// module file its entry names.
game::AssetChangeList removalChanges(game::Session& session, const std::string& id, bool withDependents);

bool remove(game::Session& session, const std::string& id, bool withDependents);

}  // namespace klu::mechanics
