// What the core writes for the person running it: each log() line, a sound
// file's fault. It goes to standard output unless the shell sets another
// sink, as a mode whose standard output is a protocol stream must, and as a
// window that shows it in its log does. The core's own notes of what it does
// ("Engine::start") go to the log sink alone: nowhere until a shell or a test
// sets one, never to a terminal.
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

// Replaces the log sink for the whole process; an empty function drops the notes again.
void setCoreLogSink(CoreOutputSink sink);
// Hands a note of the core's to the log sink; without one it is dropped.
void writeCoreLog(std::string_view text);

}  // namespace klu
