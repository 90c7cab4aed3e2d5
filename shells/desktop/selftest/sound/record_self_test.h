// `--selftest-record`: the path of a sound recorded from the microphone, from
// the shell's sample conversion and capture formats through the Sound
// workspace's bank pane to takes of a fake microphone in the project's
// sounds.soundbank, a take that stops itself, a refusal, and Audio FX.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

int runRecordSelfTest(const std::string& folder, FILE* out);
int runRecordSelfTestEntry(const ModeCall& call);

}  // namespace klshell
