// zenity, the desktop's dialogs as a program of their own: the file chooser
// without a portal, the colour chooser and the message boxes. It is started
// with posix_spawn, never by forking this process (which has threads), and it
// ends when the window takes its dialog down or Kelto ends.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "shells/platform/processes/program_run.h"

namespace klshell {

// Whether zenity is on PATH.
bool zenityAvailable();
// Runs zenity with `argv` (its name first) until the person answers, or until
// `stop` is set, when it is ended.
ProgramRun runZenity(const std::vector<std::string>& argv, const std::atomic<bool>* stop = nullptr);

}  // namespace klshell
