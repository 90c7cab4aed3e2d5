// The run log as the AI app reads it: one console line of a run, and the
// script error that stopped it, as compact JSON objects.
#pragma once

#include <string>

#include "project/session/run_log.h"

namespace klu::mcp {

// {"kind","frame","text"[,"repeat","last_frame"][,"file","line"][,"chain"]}
std::string consoleLineJson(const klu::game::ConsoleLine& line);
// {"type","message","file","function","line","column","frame","chain"}
std::string scriptErrorJson(const klu::game::RunError& error);

}  // namespace klu::mcp
