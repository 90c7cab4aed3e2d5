// Joining two changes of one JSON object file made apart from each other:
// the members this program changed and the members another program changed,
// each taken from whoever changed it, so that neither change is lost.
#pragma once

#include <string>

namespace klu {

// The object `theirs` with the members `ours` changed since `base` put in
// (added, replaced or taken out); false when a member was changed by both to
// different values, or a text is no JSON object, and then `joined` is empty.
bool joinObjectChanges(const std::string& base, const std::string& ours, const std::string& theirs,
                       std::string& joined);

}  // namespace klu
