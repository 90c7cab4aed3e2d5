// The names an AI app is shown by, from the client id it gave in its
// "initialize": a short one for sentences ("Claude wants to work in Kelto")
// and one for naming the app on its own ("Claude Code").
#pragma once

#include <string>

namespace klu::mcp {

// "Claude" for any id whose first six bytes read "claude" in any letter case;
// otherwise the id; "An AI app" (translated) for an empty one.
std::string appShortName(const std::string& clientId);
// "Claude Desktop" for "claude-ai", "Claude Code" for "claude-code"; otherwise the id;
// "An AI app" (translated) for an empty one.
std::string appDisplayName(const std::string& clientId);
// Whether the short name is "Claude".
bool isClaudeClient(const std::string& clientId);

}  // namespace klu::mcp
