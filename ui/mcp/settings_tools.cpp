// The MCP tools that work on the project's settings and mechanics rather
// than its files: set_project_setting, read_storage, set_mechanic_setting,
// list_mechanics, read_mechanic, add_mechanic and save.
#include <set>

#include "engine/runtime/mechanics_list.h"
#include "project/mechanics/add_plan.h"
#include "project/mechanics/mechanic_record.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/arena.h"
#include "support/json/json_fragments.h"
#include "support/text/search_fold.h"
#include "ui/mcp/project_tools.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

constexpr const char* kKeyList =
    "key: title, creator, scene_size, palette, entry, render, or an effect (bloom, scanlines, curvature, vignette, "
    "aberration), with its value";

struct TextKey {
  const char* key;
  uint8_t field;
};
constexpr TextKey kTextKeys[] = {
    {"title", kFieldTitle}, {"creator", kFieldCreator}, {"palette", kFieldDefaultPalette}, {"entry", kFieldMainScript}};

// The changes a set_project_setting call asks for; false with the call refused.
bool settingChanges(ToolCall& call, const ProjectSettings& settings, const std::string& key,
                    std::vector<SettingsChange>& out) {
  const JsonNode* value = argument(call.args, "value");
  if (!value) return refuse(call, kKeyList), false;
  for (const TextKey& text : kTextKeys) {
    if (key != text.key) continue;
    if (value->type != JsonNode::kString) return refuse(call, kKeyList), false;
    const std::string given = nodeText(value);
    // The script is looked up in the working session, so one that exists only in the waiting
    // proposal is accepted as well.
    if (key == "entry" && (!endsWith(given, ".py") || !hasFile(*call.work, given)))
      return refuse(call, "entry: a script of the project (\"main.py\")"), false;
    out.push_back(settings.textChange(text.field, given));
    return true;
  }
  if (key == "scene_size") {
    if (value->type != JsonNode::kArray || value->count != 2) return refuse(call, kKeyList), false;
    const double width = json_node_item(value, 0)->number;
    const double height = json_node_item(value, 1)->number;
    // The upper bounds are one past the limit because the numbers are cut to whole ones below:
    // 1920.5 passes and becomes 1920, 1921 is refused. Written as a negated range, the test also
    // refuses NaN.
    if (!(width >= 16 && width < 1921 && height >= 16 && height < 1081))
      return refuse(call, "scene_size: from [16, 16] to [1920, 1080]"), false;
    out.push_back(settings.sizeChange(int(width), int(height)));
    return true;
  }
  if (key == "render") {
    if (value->type != JsonNode::kBool) return refuse(call, kKeyList), false;
    out.push_back(settings.switchChange(kFieldRenderEnabled, 0, value->boolean != 0));
    return true;
  }
  const int effect = effectIndex(key);
  if (effect < 0 || value->type != JsonNode::kObject) return refuse(call, kKeyList), false;
  const JsonNode* on = json_node_member(value, "on");
  const JsonNode* amount = json_node_member(value, "amount");
  if (!on && !amount) return refuse(call, "an effect takes {\"on\": true or false, \"amount\": 0 to 1}"), false;
  if ((on && on->type != JsonNode::kBool) || (amount && amount->type != JsonNode::kNumber))
    return refuse(call, kKeyList), false;
  if (amount && !(amount->number >= 0 && amount->number <= 1)) return refuse(call, "amount: 0 to 1"), false;
  // When both parts are given, the amount change is built from settings that already have the new
  // switch, matching the order in which the caller applies the two.
  ProjectSettings after = settings;
  if (on) {
    out.push_back(settings.switchChange(kFieldEffectEnabled, unsigned(effect), on->boolean != 0));
    after.apply(out.back());
  }
  if (amount) out.push_back(after.intensityChange(unsigned(effect), amount->number));
  return true;
}

std::set<std::string> projectMechanicIds(const game::Session& session) {
  const std::string text = fileText(session, kSettingsFileName);
  std::set<std::string> ids;
  for (const mechanics::ProjectMechanic& m : mechanics::readProjectMechanics(text.data(), text.size(), nullptr))
    ids.insert(m.id);
  return ids;
}

std::string stringsJson(const std::vector<std::string>& texts) {
  return jsonArray(jsonStrings(texts.data(), texts.data() + texts.size()));
}

// appendField puts its value into the object as raw JSON, so an empty string would leave a key
// with nothing after it.
std::string rawOrEmpty(const std::string& json) { return json.empty() ? "{}" : json; }

}  // namespace

// The changes are tried on a local settings model first, which validates them and yields the value
// to report. Only then do the same changes go to recordChanges, so a refusal on the way leaves the
// project as it was.
void Server::setProjectSetting(ToolCall& call) {
  game::Session& work = *call.work;
  const std::string key = stringArgument(call.args, "key");
  ProjectSettings settings;
  readSettings(settings, work);
  std::vector<SettingsChange> wanted;
  if (!settingChanges(call, settings, key, wanted)) return;
  // Has to be taken before the loop below applies the changes to the same model.
  std::string was;
  settingValueJson(&was, settings, key);
  // Compared as the settings model writes them, so a file laid out by hand
  // is not rewritten for a value it already has.
  const std::string unchanged = settings.write();
  for (const SettingsChange& change : wanted) {
    if (!settings.apply(change)) return refuse(call, "that value can't be set");
  }
  std::string value;
  settingValueJson(&value, settings, key);
  // There is nothing to record if the model writes the same text as before, or if its new text is
  // what the file already holds.
  if (settings.write() == unchanged || settings.write() == fileText(work, kSettingsFileName)) {
    std::string object = "{";
    appendQuotedField(object, "key", key);
    appendBoolField(object, "changed", false);
    appendField(object, "value", value);
    call.result = closeObject(object);
    return;
  }
  game::AssetChangeList changes;
  for (const SettingsChange& change : wanted) changes.push_back(game::AssetChange::settings(change.toText()));
  if (!recordChanges(&work, changes, 0, false)) return refuse(call, "the setting couldn't be written");
  std::string object = "{";
  appendQuotedField(object, "key", key);
  appendBoolField(object, "changed", true);
  appendField(object, "was", was);
  appendField(object, "value", value);
  call.result = closeObject(object);
}

// Shows the "v" of each stored entry: {"seen":{"v":true},"x":3} comes out as
// {"storage":{"seen":true}}, since x is no object with a "v". Text that doesn't parse to an object
// gives an empty storage object.
void Server::readStorage(ToolCall& call) {
  const std::string text = fileText(*call.work, "storage.json");
  Arena arena(65536);
  const JsonNode* root = json_node_parse(text.data(), int(text.size()), &arena);
  std::string storage = "{";
  if (root && root->type == JsonNode::kObject) {
    for (const JsonNode* member = root->child; member; member = member->next) {
      const JsonNode* v = member->type == JsonNode::kObject ? json_node_member(member, "v") : nullptr;
      if (!v) continue;
      // Stays null for a "v" that is an array, an object or null itself.
      std::string value = "null";
      if (v->type == JsonNode::kBool) value = v->boolean ? "true" : "false";
      else if (v->type == JsonNode::kNumber) value = numberText(v->number);
      else if (v->type == JsonNode::kString) value.clear(), appendJsonString(value, v->text);
      appendField(storage, member->key, value);
    }
  }
  call.result = "{\"storage\":" + closeObject(storage) + "}";
}

// Changes one value inside the script's text and leaves the rest of the line alone. With name
// "speed" and value 6, the line "speed: tune(0, 10) = 4  # fast" becomes "speed: tune(0, 10) = 6
// # fast".
void Server::setMechanicSetting(ToolCall& call) {
  game::Session& work = *call.work;
  const std::string id = stringArgument(call.args, "id");
  // The id is compared with module names, because the script to edit is found as the id plus
  // ".py".
  const std::vector<std::string> modules = projectMechanicModules(work);
  if (!hasString(call.args, "id") || std::find(modules.begin(), modules.end(), id) == modules.end())
    return refuse(call, "not a mechanic of the project: " + id, "read_project lists its mechanics");
  const std::string script = id + ".py";
  const std::string text = fileText(work, script);
  const std::string name = stringArgument(call.args, "name");
  size_t lineStart = std::string::npos;
  size_t lineEnd = 0;
  if (hasString(call.args, "name")) {
    // A setting's line starts in the first column with the name and a colon, so "speed" doesn't
    // match "speed_max: ...". The search doesn't stop at a hit: with several matching lines the
    // last one is edited. The <= lets it reach a last line that has no line feed.
    for (size_t start = 0; start <= text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string_view line(text.data() + start, end - start);
      if (line.substr(0, name.size() + 1) == name + ":" && line.find("tune(") != std::string_view::npos) {
        lineStart = start;
        lineEnd = end;
      }
      start = end + 1;
    }
  }
  if (lineStart == std::string::npos)
    return refuse(call, "no tune() setting named " + name + " in " + script,
                  "interface {\"module\":\"" + id + "\"} lists its settings");
  // These searches run over the whole text, not just the line. The comparison with lineEnd is what
  // keeps an equals sign further down the script from being taken for this setting's.
  const size_t tune = text.find("tune(", lineStart);
  const size_t close = text.find(')', tune);
  const size_t equals = close == std::string::npos ? close : text.find('=', close);
  if (equals == std::string::npos || equals >= lineEnd) return refuse(call, "that line has no value to set");
  // With nothing but spaces after the equals sign, both ends fall on lineEnd and the new value is
  // inserted there.
  size_t oldStart = text.find_first_not_of(' ', equals + 1);
  if (oldStart == std::string::npos || oldStart > lineEnd) oldStart = lineEnd;
  // The old value ends at the first space, carriage return or #, so a trailing comment and a CR LF
  // line ending survive the edit.
  size_t oldEnd = text.find_first_of("\r #", oldStart);
  if (oldEnd == std::string::npos || oldEnd > lineEnd) oldEnd = lineEnd;
  const JsonNode* value = argument(call.args, "value");
  // Booleans are spelled as the script language has them, True and False, unlike the JSON they
  // arrive in.
  std::string valueText;
  if (value && value->type == JsonNode::kNumber) valueText = numberText(value->number);
  else if (value && value->type == JsonNode::kBool) valueText = value->boolean ? "True" : "False";
  else return refuse(call, "value: a number, or true/false for a switch");
  const std::string rewritten = text.substr(0, oldStart) + valueText + text.substr(oldEnd);
  std::string check;
  if (!scriptChecks(call, work, script, rewritten, "that value is outside the setting's tune() limits, or not its kind",
                    &check))
    return;
  std::string object = "{";
  appendQuotedField(object, "id", id);
  appendQuotedField(object, "name", name);
  // Setting the value a line already has counts as success, but records no change.
  if (rewritten == text) {
    appendBoolField(object, "changed", false);
    call.result = closeObject(object);
    return;
  }
  // The whole file is replaced, and the old bytes travel with the new ones.
  game::AssetChange change;
  change.kind = game::kReplaceFile;
  change.name = script;
  change.bytes.assign(rewritten.begin(), rewritten.end());
  change.oldBytes.assign(text.begin(), text.end());
  game::AssetChangeList changes;
  changes.push_back(std::move(change));
  if (!recordChanges(&work, changes, 0, false)) return refuse(call, "the setting couldn't be written");
  appendQuotedField(object, "value", valueText);
  appendBoolField(object, "changed", true);
  call.result = closeObject(object);
}

// The query is one phrase looked for in id, title, description and category joined by spaces, with
// case folded on both sides. "double jump" therefore doesn't find a text that says "jump double".
// An empty query lists the whole registry.
void Server::listMechanics(ToolCall& call) {
  const std::set<std::string> here = projectMechanicIds(*call.work);
  const std::string query = foldCaseForSearch(stringArgument(call.args, "query"));
  std::vector<std::string> items;
  for (const mechanics::Mechanic& m : packs::registry().mechanics) {
    const std::string words = foldCaseForSearch(m.id + " " + m.title + " " + m.description + " " + m.category);
    if (!query.empty() && words.find(query) == std::string::npos) continue;
    std::string item = "{";
    appendQuotedField(item, "id", m.id);
    appendQuotedField(item, "title", m.title);
    appendQuotedField(item, "version", m.version);
    appendQuotedField(item, "line", m.description);
    appendQuotedField(item, "category", m.category);
    appendBoolField(item, "here", here.count(m.id) != 0);
    items.push_back(closeObject(item));
  }
  call.result = "{\"mechanics\":" + jsonArray(items) + "}";
}

// Serves read_mechanic and add_mechanic: the lookup is shared, then `add` decides between
// describing the entry and putting it into the project.
void Server::readMechanic(ToolCall& call, bool add) {
  game::Session& work = *call.work;
  const std::set<std::string> here = projectMechanicIds(work);
  const std::string id = stringArgument(call.args, "id");
  const mechanics::Mechanic* found = nullptr;
  if (hasString(call.args, "id")) {
    for (const mechanics::Mechanic& m : packs::registry().mechanics) {
      if (m.id == id) found = &m;
    }
  }
  if (!found) return refuse(call, "no mechanic " + id, "list_mechanics lists them");
  // Copied, so that the answer built after the add doesn't depend on the registry's list staying
  // in place.
  const mechanics::Mechanic m = *found;
  std::string object = "{";
  if (!add) {
    appendQuotedField(object, "id", m.id);
    appendQuotedField(object, "title", m.title);
    appendQuotedField(object, "version", m.version);
    appendQuotedField(object, "line", m.description);
    appendQuotedField(object, "module", m.module);
    appendField(object, "files", stringsJson(m.files));
    appendField(object, "needs", stringsJson(m.requiredMechanics));
    appendField(object, "needs_packs", stringsJson(m.requiredPacks));
    appendField(object, "needs_game", stringsJson(m.requiredGame));
    appendField(object, "hooks", rawOrEmpty(m.hooksJson));
    appendField(object, "interface", rawOrEmpty(m.interfaceJson));
    appendField(object, "wire", rawOrEmpty(m.wireJson));
    appendQuotedField(object, "example", m.example);
    appendBoolField(object, "here", here.count(m.id) != 0);
    call.result = closeObject(object);
    return;
  }
  // The plan is made against the working session, so what a waiting proposal already added is
  // taken into account. A plan that can't be carried out brings its own message for the refusal.
  mechanics::AddPlan plan = mechanics::planAdd(work, id);
  if (plan.status != mechanics::kCanAdd) return refuse(call, plan.message);
  // Gathered before the list is handed on, because recording may empty it: recordProposal moves
  // the changes out of the list it is given.
  std::vector<std::string> files;
  for (const game::AssetChange& change : plan.changes) {
    if (change.kind == game::kAddFile) files.push_back(change.name);
  }
  if (!recordChanges(&work, plan.changes, 0, false))
    return refuse(call, "the project changed under it: read_project, then add it again");
  // "added" holds the plan's ids, while "wire" and "example" belong to the requested mechanic
  // alone.
  appendField(object, "added", stringsJson(plan.ids));
  appendField(object, "files", stringsJson(files));
  appendField(object, "wire", rawOrEmpty(m.wireJson));
  appendQuotedField(object, "example", m.example);
  call.result = closeObject(object);
}

// `save` is a callback that may be unset. That case, like a failure that gives no text, is
// answered with "not saved".
void Server::saveProject(ToolCall& call) {
  std::string error;
  if (save && save(&error)) {
    call.result = "{\"saved\":true}";
    return;
  }
  refuse(call, error.empty() ? "not saved" : error);
}

}  // namespace klu::mcp
