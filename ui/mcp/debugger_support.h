// What the debugger tools share: a session's kept range and run summary as
// JSON, whether a source has run, the frame the person sees, and the
// header every frame-reading answer begins with.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "support/json/json_node.h"

namespace klu::game {
class Session;
}

namespace klu::mcp {

// {"first":F,"last":L}
std::string keptJson(const game::Session& session);
// {"frames":N,"kept":{...}}, or null without a session.
std::string runSummaryJson(const game::Session* session);
// The session keeps a World for the newest frame of its kept range.
bool hasRun(const game::Session* session);
// The seek target, or the current frame while it follows live.
uint32_t personShownFrame(const game::Session& session);
// The member's number cut toward zero; false when it is absent or no number.
bool numberArgument(const JsonNode* arguments, const char* name, double* out);
// The strings of the member's array (other items skipped), lower-cased when asked.
std::set<std::string> stringSet(const JsonNode* arguments, const char* name, bool lower);
// "source", "frame", "kept", and "person_sees" when the source is the person's.
void addSourceHeader(std::string& object, const std::string& resolved, uint32_t frame, const game::Session& source,
                     const game::Session* person);

}  // namespace klu::mcp
