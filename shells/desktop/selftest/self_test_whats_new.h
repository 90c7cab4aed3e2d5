// The app self-test's What's New group: who counts as a returning user, the
// news shown once on the first home after an update and seen from then on,
// its link to the release notes through the home library, Got It, the check
// running once per process, and a project opened afterwards: no note over
// it, while Help's What's New still opens the panel and its link.
#pragma once

#include <string>

#include "shells/desktop/selftest/self_test_checks.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

// Works in `folder`/whatsnew-library and whatsnew-prefs, emptied first.
void whatsNewChecks(Checks& c, const std::string& folder, const std::string& resources, const KLUPlatform& platform);

}  // namespace klshell
