// Finding a project's Read Me: README.md at the top of the project, or its
// variant for the UI language (README.fr.md), matched without regard to the
// case of ASCII letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/c_interface/klu_handles.h"

namespace klu {

// "README.<code>.md" (not for "" or "en"), then "README.md".
std::vector<std::string> readmeCandidates(std::string_view language);
// The project's path equal to the name but for ASCII case, first in the
// session's order; empty when none or without a session.
std::string findProjectFileNoCase(KLUGame* game, std::string_view name);
std::string findReadme(KLUGame* game, std::string_view language);

}  // namespace klu
