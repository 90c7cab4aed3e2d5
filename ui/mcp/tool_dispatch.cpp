// Tool dispatch: which copy of the project a tool works on and which code
// carries it out, and the tools that only read the project: read_project,
// read_file, check and interface.
#include <cstdio>

#include "engine/runtime/mechanics_list.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "project/versions/file_versions.h"
#include "script/checker/interface_json.h"
#include "script/checker/module_interface.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "support/arena.h"
#include "support/json/json_fragments.h"
#include "ui/mcp/project_tools.h"
#include "ui/mcp/tool_support.h"

namespace klu::mcp {

namespace {

// These three lists are searched once callTools finds no direct match. A new pack, docs or
// debugger tool has to be named here to reach its handler.
constexpr const char* kPackTools[] = {"list_packs", "read_pack", "add_pack", "copy_from_pack", "read_credits"};
constexpr const char* kDocsTools[] = {"rules", "search", "read_doc", "snippet"};
constexpr const char* kDebuggerTools[] = {"game_state", "read_world", "capture_frame", "world_history",
                                          "compare",    "read_entity", "read_console"};

// The same shape set_project_setting takes for an effect, so a value that was read can be sent
// back.
std::string effectJson(const RenderEffect& effect) {
  std::string object = "{";
  appendBoolField(object, "on", effect.enabled);
  appendNumberField(object, "amount", effect.intensity);
  return closeObject(object);
}

// A text file shows its lines; any other file only its size and version.
bool isTextFile(const std::string& name) {
  const std::string kind = fileKind(name);
  return kind == "page" || kind == "script" || kind == "settings" || kind == "tilemap" || kind == "sprite_meta" ||
         endsWith(name, ".font.json") || endsWith(name, ".json") || endsWith(name, ".txt");
}

}  // namespace

// The string is cleared first, so callers can pass the same one for key after key, as readProject
// does.
void settingValueJson(std::string* out, const ProjectSettings& settings, const std::string& key) {
  out->clear();
  if (key == "title") appendJsonString(*out, settings.title);
  else if (key == "creator") appendJsonString(*out, settings.creator);
  else if (key == "palette") appendJsonString(*out, settings.defaultPalette);
  else if (key == "entry") appendJsonString(*out, settings.mainScript);
  else if (key == "scene_size") *out = "[" + std::to_string(settings.width) + "," + std::to_string(settings.height) + "]";
  else if (key == "render") *out = settings.renderEnabled ? "true" : "false";
  else if (const int effect = effectIndex(key); effect >= 0) *out = effectJson(settings.effects[effect]);
}

// The ids come from renderEffectId, so a result of 0 or more is also a valid index into the
// settings' effects.
int effectIndex(const std::string& key) {
  for (int i = 0; i < kRenderEffectCount; ++i) {
    if (key == renderEffectId(unsigned(i))) return i;
  }
  return -1;
}

void readSettings(ProjectSettings& out, const game::Session& session) {
  const std::string text = fileText(session, kSettingsFileName);
  out.read(text.data(), uint32_t(text.size()));
}

std::vector<std::string> projectMechanicModules(const game::Session& session) {
  const std::string text = fileText(session, kSettingsFileName);
  return mechanics::moduleNames(mechanics::readProjectMechanics(text.data(), text.size(), nullptr));
}

// The way in for a tool call. Arguments that aren't an object are treated as none, and both result
// and error are written whether the tool succeeds or is refused.
void Server::callTool(std::string* result, const std::string& name, const JsonNode* arguments, bool* error) {
  ToolCall call;
  call.args = arguments && arguments->type == JsonNode::kObject ? arguments : nullptr;
  if (!session) {
    refuse(call, "no project is open", "open one in Kelto");
  } else {
    // While asking is in force, tools work on the private copy, so they read back their own
    // proposed writes. Fetching it here for each call also brings in the person's latest edits.
    call.work = askingInForce() ? proposalSession() : session;
    callTools(call, name);
  }
  *result = std::move(call.result);
  *error = call.error;
}

// Handlers fill in the call's result or refuse it. Some serve two tools and are told apart by a
// flag: writeFile gets true for edit_file, readMechanic gets true for add_mechanic.
void Server::callTools(ToolCall& call, const std::string& name) {
  if (name == "read_project") readProject(call);
  else if (name == "read_file") readFile(call);
  else if (name == "check") check(call);
  else if (name == "interface") interface(call);
  else if (name == "write_file") writeFile(call, false);
  else if (name == "edit_file") writeFile(call, true);
  else if (name == "create_file") createFile(call);
  else if (name == "set_project_setting") setProjectSetting(call);
  else if (name == "read_storage") readStorage(call);
  else if (name == "set_mechanic_setting") setMechanicSetting(call);
  else if (name == "list_mechanics") listMechanics(call);
  else if (name == "read_mechanic") readMechanic(call, false);
  else if (name == "add_mechanic") readMechanic(call, true);
  else if (name == "save") saveProject(call);
  else if (name == "list_changes") listChanges(call);
  else if (name == "revert_change") revertChangeTool(call);
  else if (name == "run") runHeadless(&call.result, *call.work, call.args, &call.error);
  else {
    for (const char* docsTool : kDocsTools) {
      if (name == docsTool) return callDocsTool(&call.result, name, call.args, &call.error);
    }
    // These get the person's own session rather than the working copy, so a waiting proposal
    // doesn't show in what they are given.
    for (const char* debugger : kDebuggerTools) {
      if (name == debugger) return readDebugger(&call.result, name, session, call.args, &call.error);
    }
    for (const char* packTool : kPackTools) {
      if (name == packTool) return callPackTool(&call.result, name, *call.work, call.args, &call.error);
    }
    refuse(call, "no such tool: " + name);
  }
}

// Reads the settings file in two ways. The raw JSON supplies scene size, project id and entry as
// the file has them, and the settings model supplies "settings". If the text is no JSON object,
// the first three are left out but "settings" is still there.
void Server::readProject(ToolCall& call) {
  game::Session& work = *call.work;
  const std::string text = fileText(work, kSettingsFileName);
  std::string object = "{";
  appendQuotedField(object, "name", projectName);
  Arena arena(16384);
  const JsonNode* root = json_node_parse(text.data(), int(text.size()), &arena);
  if (root && root->type == JsonNode::kObject) {
    // Left out if the file has no sceneSize. If the file gives only one of width and height, the
    // other shows as 0.
    if (const JsonNode* size = json_node_member(root, "sceneSize")) {
      std::string scene = "{";
      appendNumberField(scene, "width", json_node_number(size, "width", 0));
      appendNumberField(scene, "height", json_node_number(size, "height", 0));
      appendField(object, "sceneSize", closeObject(scene));
    }
    // The id inside "meta" goes before one at the top level, and with neither the field is
    // omitted.
    const JsonNode* meta = json_node_member(root, "meta");
    const char* id = meta ? json_node_string(meta, "projectID", nullptr) : nullptr;
    if (!id) id = json_node_string(root, "projectID", nullptr);
    if (id) appendQuotedField(object, "projectID", id);
    // entryScript goes before mainScript, and main.py stands in if the file names neither.
    const char* entry = json_node_string(root, "entryScript", nullptr);
    if (!entry) entry = json_node_string(root, "mainScript", "main.py");
    appendQuotedField(object, "entry", entry);
  }
  ProjectSettings settings;
  settings.read(text.data(), uint32_t(text.size()));
  std::string values = "{";
  std::string value;
  for (const char* key : {"title", "creator", "scene_size", "palette", "entry", "render"}) {
    settingValueJson(&value, settings, key);
    appendField(values, key, value);
  }
  std::string effects = "{";
  for (unsigned i = 0; i < unsigned(kRenderEffectCount); ++i) {
    settingValueJson(&value, settings, renderEffectId(i));
    appendField(effects, renderEffectId(i), value);
  }
  appendField(values, "effects", closeObject(effects));
  appendField(object, "settings", closeObject(values));
  std::vector<std::string> files;
  for (const std::string& path : work.filePaths()) {
    // Files in folders are not listed, in step with read_file, which refuses them.
    if (!isTopLevel(path)) continue;
    const std::vector<uint8_t>* bytes = work.fileBytes(path);
    std::string file = "{";
    appendQuotedField(file, "file", path);
    appendQuotedField(file, "kind", fileKind(path));
    appendNumberField(file, "bytes", bytes ? double(bytes->size()) : 0);
    appendQuotedField(file, "version", bytes ? fileVersion(std::string(bytes->begin(), bytes->end())) : "");
    files.push_back(closeObject(file));
  }
  appendField(object, "files", jsonArray(files));
  const std::vector<std::string> modules = projectMechanicModules(work);
  appendField(object, "mechanics", jsonArray(jsonStrings(modules.data(), modules.data() + modules.size())));
  call.result = closeObject(object);
}

// Text files come back as numbered lines, others as kind, size and version only. The version and
// size describe the whole file even if a range of lines was asked for.
void Server::readFile(ToolCall& call) {
  game::Session& work = *call.work;
  const std::string name = stringArgument(call.args, "file");
  // Tested ahead of the plain refusal, so that a file known to be left out is answered with the
  // reason. A file the project does have is never turned away here.
  if (!hasFile(work, name) && leftOut.count(name))
    return refuse(call, name + " is not part of the project: " + leftOut[name], "read_project lists its files");
  if (!isTopLevel(name) || !hasFile(work, name)) return refuse(call, "no such file: " + name, "read_project lists them");
  const std::string bytes = fileText(work, name);
  rememberVersion(bytes);
  std::string object = "{";
  appendQuotedField(object, "file", name);
  appendQuotedField(object, "kind", fileKind(name));
  appendQuotedField(object, "version", fileVersion(bytes));
  appendNumberField(object, "bytes", double(bytes.size()));
  if (isTextFile(name)) {
    int first = 1;
    int last = 0;
    if (hasString(call.args, "lines")) std::sscanf(stringArgument(call.args, "lines").c_str(), "%d-%d", &first, &last);
    std::string shown;
    size_t start = 0;
    for (int number = 1;; ++number) {
      const size_t feed = bytes.find('\n', start);
      const size_t end = feed == std::string::npos ? bytes.size() : feed;
      if (number >= first && (last < 1 || number <= last)) {
        char label[24];
        std::snprintf(label, sizeof label, "%5d| ", number);
        shown += label;
        shown.append(bytes, start, end - start);
        shown += '\n';
      }
      if (feed == std::string::npos || (last >= 1 && number >= last)) break;
      start = feed + 1;
    }
    appendQuotedField(object, "text", shown);
    // The check covers the whole script, so it can report problems outside the lines shown.
    if (std::string(fileKind(name)) == "script") {
      std::vector<code::ScriptProblem> problems;
      checkScript(&problems, work, name, bytes);
      std::string check;
      diagnosticsJson(&check, name, problems);
      appendField(object, "check", check);
    }
  }
  call.result = closeObject(object);
}

// Without a "files" array it checks the top-level scripts. An empty array is different: it names
// no script, so the answer has zero errors and warnings.
void Server::check(ToolCall& call) {
  game::Session& work = *call.work;
  std::vector<std::string> names;
  const JsonNode* files = argument(call.args, "files");
  if (files && files->type == JsonNode::kArray) {
    for (const JsonNode* item = files->child; item; item = item->next) {
      if (item->type == JsonNode::kString) names.push_back(nodeText(item));
    }
  } else {
    for (const std::string& path : work.filePaths()) {
      if (isTopLevel(path) && endsWith(path, ".py")) names.push_back(path);
    }
  }
  // The names are tested before any script is checked, so one wrong name refuses the call instead
  // of giving a partial answer.
  for (const std::string& name : names) {
    if (!isTopLevel(name) || !endsWith(name, ".py") || !hasFile(work, name))
      return refuse(call, "not a script of the project: " + name, "read_project lists them");
  }
  int errors = 0;
  int warnings = 0;
  std::string items;
  for (const std::string& name : names) {
    std::vector<code::ScriptProblem> problems;
    checkScript(&problems, work, name, fileText(work, name));
    std::string array;
    int fileErrors = 0;
    diagnosticsJson(&array, name, problems, &fileErrors);
    errors += fileErrors;
    // What isn't an error counts as a warning: 5 problems with 2 errors add 3 here.
    warnings += int(problems.size()) - fileErrors;
    // An array of two characters is "[]", a script without problems. Skipping it keeps stray
    // commas out of the joined list.
    if (array.size() <= 2) continue;
    if (!items.empty()) items += ',';
    // Takes the array without its brackets, so the scripts' diagnostics join into one flat list:
    // "[a,b]" adds "a,b".
    items.append(array, 1, array.size() - 2);
  }
  std::string object = "{";
  appendNumberField(object, "errors", errors);
  appendNumberField(object, "warnings", warnings);
  appendField(object, "diagnostics", "[" + items + "]");
  call.result = closeObject(object);
}

// Parses the script and describes what the module offers, without running it.
void Server::interface(ToolCall& call) {
  game::Session& work = *call.work;
  const std::string module = stringArgument(call.args, "module");
  const std::string path = module + ".py";
  if (!hasString(call.args, "module") || !isTopLevel(path) || !hasFile(work, path))
    return refuse(call, "no such module: " + module, "a script's name without .py, as read_project lists it");
  const std::string source = fileText(work, path);
  // The parsed module depends on both of these, so the JSON has to be finished before the arena is
  // released. Each way out from here releases it.
  kelto_script::SymbolTable symbols(16384);
  kelto_script::BlockArena arena(262144, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(source, symbols, arena);
  // Any diagnostic refuses the call, even if the parser still returned a module, so an interface
  // is never drawn from a script that parsed only in part.
  if (!parsed.diagnostics.empty() || !parsed.module) {
    arena.release();
    return refuse(call, "the module doesn't parse", "check it first");
  }
  call.result = kelto_script::interface_to_json(kelto_script::extract_interface(parsed.module, source, symbols));
  arena.release();
}

}  // namespace klu::mcp
