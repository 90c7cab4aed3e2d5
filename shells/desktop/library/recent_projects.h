// The projects a person opened, wherever they are, most recent first: kept
// under the preferences key "recents" as a JSON array of paths, read afresh
// and written back by every change.
#pragma once

#include <string>
#include <vector>

namespace klshell {

class PrefsStore;

inline constexpr size_t kMaxStoredRecents = 60;

// Empty when the key is absent or not a JSON array; non-empty strings only.
std::vector<std::string> loadRecents(PrefsStore* prefs);
// At most the first 60, one a line.
void saveRecents(PrefsStore* prefs, const std::vector<std::string>& paths);
// The text saveRecents writes.
std::string recentsText(const std::vector<std::string>& paths);
// Puts the path (absolute) at the front, once.
void addRecent(PrefsStore* prefs, const std::string& path);
// Writes only when the path was listed.
void forgetRecent(PrefsStore* prefs, const std::string& path);
// The first entry of `from` becomes `to`, in its place; later twins go.
void renameRecent(PrefsStore* prefs, const std::string& from, const std::string& to);

}  // namespace klshell
