// The journal's helpers over lists of changes, shared with the proposals:
// the file a change names, the files of a list, the title rule, and whether
// an entry's files still hold what it left.
#pragma once

#include <string>
#include <vector>

#include "project/assets/asset_change.h"
#include "ui/mcp/mcp_server.h"

namespace klu::mcp {

// Its new path for a rename, its path otherwise.
std::string changeFileName(const game::AssetChange& change);
// In order of first appearance, each once: "settings.keltoproj" for a
// settings change, the path, and a rename's new path.
std::vector<std::string> changedFiles(const game::AssetChangeList& changes);
inline std::vector<std::string> changedFiles(const ChangeEntry& entry) { return changedFiles(entry.changes); }
// Appends each change's file name, joined by ", ", unless the title holds it already.
void addToTitle(std::string& title, const game::AssetChangeList& changes);
// True when each of the files is as the entry left it; otherwise false
// with the first that is not (in name order).
bool filesUnchangedSince(const game::Session& session, const ChangeEntry& entry, const std::vector<std::string>& files,
                         std::string* firstChanged);

}  // namespace klu::mcp
