// `--selftest-midi`: how MIDI music gets the General MIDI SoundFont beside
// the program: served by that name only, read once a run and only when MIDI
// plays, never a project file, and silence without it.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

int runMidiSelfTest(const std::string& folder, FILE* out);
int runMidiSelfTestEntry(const ModeCall& call);

}  // namespace klshell
