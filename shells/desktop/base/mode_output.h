// The report stream of a command-line mode: the file "--log" names, else
// standard output when it leads anywhere, else none (the caller then writes
// to the null device).
#pragma once

#include <cstdio>

namespace klshell {

// The first "--log" among argv[1..argc-2] whose following argument opens for writing;
// else standard output when it is open; else null.
FILE* openModeOutput(int argc, char** argv);
// openModeOutput, else the null device: a mode always has a stream.
FILE* openModeOutputOrNull(int argc, char** argv);
// Flushes the stream and closes it unless it is standard output.
void closeModeOutput(FILE* out);
// The line a mode named without the arguments it needs answers with (its exit code is 2).
void writeModeRefusal(FILE* out, const char* mode);
// Sends the core's own lines ("Engine::start", each log() line) to the error
// stream, so that standard output carries a mode's protocol or report alone.
void keepCoreOutputOffStandardOutput();

}  // namespace klshell
