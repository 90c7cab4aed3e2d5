// The home's marks in the preferences store: whether the first run is
// done, whether the workspace hint was seen, and the projects whose
// "needs a newer Kelto" notice was seen. Every read goes to the store.
#pragma once

#include <string>

namespace klshell {

class PrefsStore;

// False without a store or once marked; else true while the library is empty.
bool isFirstRun(PrefsStore* prefs, const std::string& libraryFolder);
void markFirstRunDone(PrefsStore* prefs);
// A person who used the program before: marked, a library project or a recent one.
bool isReturningUser(PrefsStore* prefs, const std::string& libraryFolder, bool force);
bool hintSeen(PrefsStore* prefs);
void markHintSeen(PrefsStore* prefs);
bool newerNoticeSeen(PrefsStore* prefs, const std::string& projectId);
// Keeps the last 200 ids.
void markNewerNoticeSeen(PrefsStore* prefs, const std::string& projectId);

}  // namespace klshell
