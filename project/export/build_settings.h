// The settings a build carries: `settings.keltoproj` rewritten to hold only
// what a player reads, with defaults filled in, an asset id for every file
// the game package holds and editor-only data dropped. What a run reads when
// a game starts (the scene size, the render effects, the mechanics) is
// written as the preview reads it, so the build plays as the preview does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/json_node.h"
#include "support/json/json_tree.h"

namespace klu {

// The build's settings text into `out`; `text` may be null (no settings file).
// False, with `out` untouched, when the text is not one JSON object. New ids
// are drawn from `random`.
bool normaliseBuildSettings(const char* text, int length, const std::vector<std::string>& fileNames,
                            std::string& out, uint64_t& random);

// A new upper-case version-4 id from an xorshift64* state; advances it.
std::string uuidFromState(uint64_t& state);

// A "...Z" time stamp of 20 characters or more with exactly three fraction
// digits; any other text as it is. Null reads as empty.
std::string normaliseIsoTime(const char* text);

// A deep copy of a document node, nulls inside arrays and objects left out.
void jsonTreeFromNode(JsonTree& out, const JsonNode* node);

// Appends a member (never replacing one of the same key); returns `tree`.
JsonTree& addMember(JsonTree& tree, const std::string& key, const JsonTree& value);

}  // namespace klu
