// What the MCP project tools share about the project's settings: one
// setting's value as JSON, the render effects by key, the settings model
// and the mechanics' modules as the working session holds them, and a
// pack as the pack tools show it.
#pragma once

#include <string>
#include <vector>

#include "project/settings/project_settings.h"

namespace klu::game {
class Session;
}

namespace klu::mcp {

// "title", "creator", "palette", "entry" as strings, "scene_size" as
// [w,h], "render" as a switch, an effect as {"on","amount"}; "" for any
// other key.
void settingValueJson(std::string* out, const ProjectSettings& settings, const std::string& key);
// 0 to 4 for "bloom" ... "aberration", else -1.
int effectIndex(const std::string& key);
// The defaults, then the session's settings.keltoproj read over them.
void readSettings(ProjectSettings& out, const game::Session& session);
std::vector<std::string> projectMechanicModules(const game::Session& session);
}  // namespace klu::mcp

namespace klu::packs {
struct Pack;
}

namespace klu::mcp {
// The entry with exactly that id, null for none.
const PackEntry* findPackEntry(const PackEntry* first, const PackEntry* last, const std::string& id);
// The pack as list_packs and read_pack show it, linked or not in the settings.
std::string packJson(const ProjectSettings& settings, const packs::Pack& pack);

}  // namespace klu::mcp
