// The QA channel: a test driver in another process steers a window started
// with "--qa-channel" through short text commands ("focus", "capture PATH",
// "key A ctrl" ...) and reads a number back, 0 for refused or failed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shells/platform/services/local_socket.h"

namespace klshell {

class AppWindow;

inline constexpr uint32_t kQaMaxBytes = 4096;
// The four letters every QA request carries.
inline constexpr char kQaMark[3] = {'K', 'L', 'Q'};
inline constexpr uint8_t kQaKind = 'A';

// The key code of a key name ("A", "F5", "TAB", "0x41"); 0 for none.
int qaKeyCode(const std::string& name);
// The command's words: line feeds, carriage returns and NULs at its end
// dropped, split at runs of spaces; empty for a request that is refused.
std::vector<std::string> qaCommandWords(const ChannelRequest& request);
// Runs one command; returns the reply.
int64_t handleQaMessage(AppWindow& window, const ChannelRequest& request);
// The socket a window of that process listens on.
std::string qaSocketPath(int pid);

}  // namespace klshell
