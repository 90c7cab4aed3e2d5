// Credit changes as undoable project edits: the change that writes a
// changed credits model, and the two credit edits of their own (a piece of
// another work pasted into a file, the thanks text).
#pragma once

#include <string>

#include "project/assets/asset_change.h"
#include "project/credits/credits.h"

namespace klu::game {

class AssetRegistry;
class Session;

// Fills `change` with the edit that writes the model as `.credits.json`;
// false, with `change` untouched, when there is nothing to write or the
// stored file has no asset. Applies nothing.
bool addCreditsChange(Session& session, AssetRegistry& registry, const Credits& credits, AssetChange& change);
// Records that the file holds a piece of the source, as one undo step;
// false when nothing changed.
bool addContainedCredit(Session& session, const std::string& path, const CreditSource& source);
bool setCreditsThanks(Session& session, const std::string& thanks);

}  // namespace klu::game
