// What the core writes for the person running it: the "Engine::start" line,
// each log() line, a sound file's fault. It goes to standard output unless
// the shell sets another sink, as a mode whose standard output is a protocol
// stream must, and as a window that shows it in its log does.
#pragma once

#include <functional>
#include <string_view>

namespace klu {

// Receives one piece of the core's output, ending in its line end(s).
using CoreOutputSink = std::function<void(std::string_view text)>;

// Replaces the sink for the whole process; an empty function brings back
// standard output. Safe from any thread.
void setCoreOutputSink(CoreOutputSink sink);
// Hands the text to the sink, or writes it to standard output and flushes.
void writeCoreOutput(std::string_view text);

}  // namespace klu
