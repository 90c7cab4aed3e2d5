// The recorded module values as the AI app reads them: one value as compact
// JSON with its limits, shared objects ("same_as") and cycles; every module
// value of a kept frame grouped by module; the tools' values option; and
// the value a path such as "main.trail[0]" leads to.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/value_history/value_history.h"
#include "script/vm/values/value.h"
#include "support/json/json_node.h"

class World;

namespace klu::game {
class Session;
}  // namespace klu::game

namespace klu::mcp {

// Containers deeper than this are written as their text.
inline constexpr int kValueJsonDepth = 16;
// The items written of one container.
inline constexpr uint32_t kValueJsonItems = 200;

struct ValuesOption {
  bool wanted = false;
  std::set<std::string> modules;  // empty: every module
};

// The path at which each recorded container was first written, for one
// valuesJson call.
using SeenObjects = std::unordered_map<const klu::game::ValueSnapshot*, std::string>;

// "values" true, false or a list of module names; "modules" a list.
ValuesOption readValuesOption(const JsonNode* arguments);
// The JSON of one recorded value; `world` (may be null) tells which entities live.
std::string valueJson(const World* world, const kelto_script::Value& value, const std::string& path,
                      SeenObjects& seen, int depth);
// {"main":{"score":5,...},...} for the frame, "" when the history does not
// cover it; the names that changed at the frame go to `changed` as JSON strings.
std::string valuesJson(const klu::game::ValueHistory& history, const World* world, uint32_t frame,
                       const ValuesOption& option, std::vector<std::string>* changed);
// The same for the session's history, entities read in the frame's kept World.
std::string valuesJson(const klu::game::Session& session, uint32_t frame, const ValuesOption& option,
                       std::vector<std::string>* changed);
// The value at a path ("main.trail[0]", "main.visited[\"falls\"]") at the frame.
bool valueAtPath(const klu::game::ValueHistory& history, const std::string& path, uint32_t frame,
                 kelto_script::Value* out);
bool valueAtPath(const klu::game::Session& session, const std::string& path, uint32_t frame,
                 kelto_script::Value* out);

}  // namespace klu::mcp
