// The app self-test's navigation group: from a call in main.py to the
// function in follow.py with a Ctrl-click and with Ctrl+J, Jump to Symbol
// with a filter, and the project's read-me in the UI language, on a copy of
// the Platformer sample. The code view raises go-to requests in its frames;
// the group answers them as the window does.
#pragma once

#include <map>
#include <string>

#include "shells/desktop/selftest/self_test_checks.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ProjectSession;

// Per view, the number of the last go-to request carried out for it.
using ServedRequests = std::map<KLUView*, uint32_t>;

// Frames the view at the clock plus 0.05 and carries out its go-to request
// when it is new for that view; whether it carried one out.
bool followGoTo(ProjectSession& session, KLUView* view, double& clock, ServedRequests& served);
// The 0-based line of the caret of the view's text field (0 without one).
int caretLine(KLUView* view);
// Works on `target`, a copy of the resources' Platformer.kelto.
void navigationChecks(Checks& c, const std::string& target, const KLUPlatform& platform);

}  // namespace klshell
