// What many MCP tools share: a project file's kind name, the refusal body,
// a script checked as the code pane checks it with its diagnostics array,
// and reading the call's arguments (absent or mistyped ones count as empty
// or take the tool's default).
#pragma once

#include <string>
#include <vector>

#include "script/checker/script_problems.h"
#include "support/json/json_node.h"
#include "ui/mcp/mcp_server.h"

namespace klu::game {
class Session;
}

namespace klu::mcp {

// "script", "font", "sprite", "sprite_meta", "tilemap", "sound_bank",
// "music_or_sound", "page", "settings" or "other".
const char* fileKind(const std::string& name);
// {"refused": message, "fix": fix}, "fix" left out when empty.
void refusalJson(std::string* out, const std::string& message, const std::string& fix);
// Sets the call's answer to the refusal and its error flag.
void refuse(ToolCall& call, const std::string& message, const std::string& fix = {});
// The script's problems, checked as a module of the session beside its
// other top-level scripts and the project's mechanics.
void checkScript(std::vector<code::ScriptProblem>* out, game::Session& session, const std::string& path,
                 const std::string& text);
// A JSON array of one object per problem; `errors` (may be null) counts
// those that are errors.
void diagnosticsJson(std::string* out, const std::string& path, const std::vector<code::ScriptProblem>& problems,
                     int* errors = nullptr);
// Checks the text as the script at `path`; its diagnostics go to `check`.
// With an error the call is refused with `refusal` and the diagnostics as
// "check", and the answer is false.
bool scriptChecks(ToolCall& call, game::Session& session, const std::string& path, const std::string& text,
                  const char* refusal, std::string* check);
// The member's number cut toward zero (clamped to the int range); the
// default when there are no arguments or the member is not a number.
int intArgument(const JsonNode* arguments, const char* name, int fallback);
std::vector<std::string> jsonStrings(const std::string* first, const std::string* last);
// A string node's whole text, NULs inside it included.
std::string nodeText(const JsonNode* node);
// The member's text when it is a string, else "".
std::string stringArgument(const JsonNode* arguments, const char* name);
bool hasString(const JsonNode* arguments, const char* name);
// The member, or null when there are no arguments.
const JsonNode* argument(const JsonNode* arguments, const char* name);
// The file's bytes as text; "" for a missing file.
std::string fileText(const game::Session& session, const std::string& path);
bool hasFile(const game::Session& session, const std::string& path);
// No "/" and not hidden.
bool isTopLevel(const std::string& path);
bool endsWith(const std::string& text, const char* end);

}  // namespace klu::mcp
