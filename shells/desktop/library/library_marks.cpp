/*
 * Answers the home's questions about earlier use from short strings in the preferences store,
 * together with the library listing and the recent projects. The two simple marks are set once any
 * text is stored under their key. The seen notices are one string of project ids parted by
 * newlines, oldest first, which is read, extended and written back whole.
 */
#include "shells/desktop/library/library_marks.h"

#include <vector>

#include "shells/desktop/library/library_listing.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"

namespace klshell {

namespace {

constexpr size_t kKeptNoticeIds = 200;

bool marked(PrefsStore* prefs, const char* key) { return !prefs->read(key).empty(); }

}  // namespace

bool isFirstRun(PrefsStore* prefs, const std::string& libraryFolder) {
  return prefs && !marked(prefs, "firstRunDone") && listLibrary(libraryFolder).empty();
}

void markFirstRunDone(PrefsStore* prefs) {
  if (prefs) prefs->write("firstRunDone", "1");
}

// A null store is allowed: the mark is skipped, loadRecents gives an empty list, and the library
// alone decides.
bool isReturningUser(PrefsStore* prefs, const std::string& libraryFolder, bool force) {
  if (force || (prefs && marked(prefs, "firstRunDone"))) return true;
  return !listLibrary(libraryFolder).empty() || !loadRecents(prefs).empty();
}

// Without a store the hint counts as seen, as it could never be marked and would come back each
// time.
bool hintSeen(PrefsStore* prefs) { return !prefs || marked(prefs, "hintSeen"); }

void markHintSeen(PrefsStore* prefs) {
  if (prefs) prefs->write("hintSeen", "1");
}

bool newerNoticeSeen(PrefsStore* prefs, const std::string& projectId) {
  if (!prefs) return true;
  // The newlines around both texts make only whole ids match: with "ab\ncd" stored, "ab" is found
  // and "b" is not.
  return ("\n" + prefs->read("newerSeen") + "\n").find("\n" + projectId + "\n") != std::string::npos;
}

void markNewerNoticeSeen(PrefsStore* prefs, const std::string& projectId) {
  if (!prefs || projectId.empty() || newerNoticeSeen(prefs, projectId)) return;
  const std::string stored = prefs->read("newerSeen");
  std::vector<std::string> ids;
  for (size_t at = 0; at <= stored.size();) {
    // For the last id find gives npos, cut here to the text's size; the next start is then past
    // the end and stops the loop.
    const size_t end = std::min(stored.find('\n', at), stored.size());
    if (end > at) ids.push_back(stored.substr(at, end - at));
    at = end + 1;
  }
  ids.push_back(projectId);
  // Drops from the front, so the 201st id pushes out the oldest.
  if (ids.size() > kKeptNoticeIds) ids.erase(ids.begin(), ids.end() - std::ptrdiff_t(kKeptNoticeIds));
  std::string text;
  for (size_t i = 0; i < ids.size(); ++i) text += (i ? "\n" : "") + ids[i];
  prefs->write("newerSeen", text);
}

}  // namespace klshell
