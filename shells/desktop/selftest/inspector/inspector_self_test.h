// `--selftest-inspector DIR`: what the debugger's Outliner and Inspector show
// of paused games, read as a screen reader reads them, in headless sessions
// under a 120 s deadline; and `--inspector-renders OUT`, the same three
// scenes drawn into pictures.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

// 0 when every check passed, 1 otherwise or without a text system.
int runInspectorSelfTest(const std::string& folder, FILE* out);
int runInspectorSelfTestEntry(const ModeCall& call);
// 0 when every picture was written, 1 otherwise, 2 without a window.
int runInspectorRendersEntry(const ModeCall& call);

}  // namespace klshell
