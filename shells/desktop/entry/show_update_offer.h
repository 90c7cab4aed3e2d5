// "--show-update-offer FEED KEY PREFS [--still PNG]": the updater's real
// offer dialog for a feed kept in a file, without any network, in a window of
// its own, so its release notes can be read, pressed or captured. With
// --still it draws the dialog into a PNG and closes it by itself. Nothing is
// downloaded or installed, whatever is pressed.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/entry/mode_table.h"

namespace klshell {

// 0 shown (or its still saved), 1 refused or not saved; one line to `out`.
int runShowUpdateOffer(const std::string& feedPath, const std::string& key, const std::string& prefsFolder,
                       const std::string& stillPath, FILE* out);
int runShowUpdateOfferEntry(const ModeCall& call);

}  // namespace klshell
