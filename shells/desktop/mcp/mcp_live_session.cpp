/*
 * Answers the JSON-RPC messages of one connected app. route handles initialize, tools/list and
 * tools/call itself and passes the rest to ownContext_, an MCP context over an empty game that
 * works with no project open. callTool checks the person's leave, picks the project, and runs the
 * call in a context kept for that project, which contextFor creates on first use and brings up
 * with the app's own initialize message. On close the project contexts pass to the host. The code
 * takes no locks and relies on the host running it on the window thread.
 */
#include "shells/desktop/mcp/mcp_live_session.h"

#include <map>
#include <vector>

#include "shells/desktop/mcp/mcp_http_message.h"
#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/mcp/mcp_log.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/mcp/app_names.h"

namespace klshell {
namespace {

// Calls without a project keep to the project of their stretch of work while they come this close together.
constexpr double kStretchSeconds = 120.0;

// Appended to the instructions in the initialize answer, hence the blank line it opens with. It
// describes what callTool and resolveProject do, so a change there has to be matched here.
constexpr const char* kLiveModeText =
    "\n\nLive mode: Kelto is open on this computer and you work in the project open in its window, as the person "
    "does. list_projects says which are open (the one in front first); every project tool takes `project` (an id or "
    "a unique name from that list) and, left out, acts on the window in front when your stretch of work began. Each "
    "answer starts with the project it acted on. Your changes show in the person's window as you make them, and the "
    "person can undo them. There is no save tool: Kelto writes the project as the person works. A project that isn't "
    "open can't be read: ask the person to open it in Kelto.";

// The type is set by hand so that a list without items is still an array.
JsonValue makeArray() {
  JsonValue array;
  array.type = JsonValue::kArray;
  return array;
}

using Snapshot = std::map<std::string, std::vector<uint8_t>>;

// Copies the bytes of all files, since the game's own buffers may change during the tool call that
// the snapshot is compared across. A file without bytes is kept as an empty entry, so its path
// still counts.
Snapshot fileSnapshot(KLUGame* game) {
  Snapshot files;
  int count = klu_game_file_count(game);
  for (int i = 0; i < count; ++i) {
    const char* path = klu_game_file_path(game, unsigned(i));
    int length = 0;
    const uint8_t* bytes = path != nullptr ? klu_game_file(game, path, &length) : nullptr;
    if (path != nullptr) files[path] = bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
  }
  return files;
}

// New and altered files come first in path order, then the removed ones: from {a, b} to {b
// altered, c} gives b, c, a.
std::vector<std::string> changedPaths(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : after) {
    auto it = before.find(path);
    if (it == before.end() || it->second != bytes) paths.push_back(path);
  }
  for (const auto& [path, bytes] : before)
    if (after.find(path) == after.end()) paths.push_back(path);
  return paths;
}

}  // namespace

// A name listed here skips both the stop check and the person's consent in callTool, and gets no
// `project` property in tools/list.
bool isProjectFreeTool(const std::string& name) {
  return name == "rules" || name == "search" || name == "snippet" || name == "read_doc";
}

// These can run without a project, but only when none is named and none is open. Unlike the
// project-free tools they still need the person's leave.
bool isPackTool(const std::string& name) {
  return name == "read_pack" || name == "list_packs" || name == "read_mechanic" || name == "list_mechanics";
}

// Described by hand because callTool answers this tool itself, without passing it to an MCP
// context.
JsonValue listProjectsTool() {
  JsonValue tool = JsonValue::makeObject();
  tool["name"] = JsonValue("list_projects");
  tool["description"] = JsonValue(
      "The projects open in Kelto on this computer, the window in front first: id, name, place (folder, .kelto, not "
      "saved), whether it is in front, whether an AI changed it this session. Every other tool takes `project` (an id "
      "or a unique name from here); left out, the window in front. Example: list_projects {}. Usual mistake: naming a "
      "project that isn't open; ask the person to open it.");
  JsonValue schema = JsonValue::makeObject();
  schema["type"] = JsonValue("object");
  schema["properties"] = JsonValue::makeObject();
  schema["additionalProperties"] = JsonValue(false);
  tool["inputSchema"] = std::move(schema);
  return tool;
}

// The value goes out twice, as text and as structuredContent, so clients that read only one of
// them still get it.
std::string mcpToolResult(const JsonValue* id, const JsonValue& value, bool isError) {
  JsonValue answer = JsonValue::makeObject();
  answer["jsonrpc"] = JsonValue("2.0");
  answer["id"] = id != nullptr ? *id : JsonValue();
  JsonValue text = JsonValue::makeObject();
  text["type"] = JsonValue("text");
  text["text"] = JsonValue(toJsonText(value));
  JsonValue content = makeArray();
  content.items.push_back(std::move(text));
  JsonValue result = JsonValue::makeObject();
  result["content"] = std::move(content);
  result["structuredContent"] = value;
  result["isError"] = JsonValue(isError);
  answer["result"] = std::move(result);
  return toJsonText(answer);
}

// A tool's failure is an ordinary result marked isError, which the model gets to read; JSON-RPC
// errors are kept for messages that could not be taken at all.
std::string mcpToolErrorText(const JsonValue* id, const std::string& text) {
  JsonValue value = JsonValue::makeObject();
  value["error"] = JsonValue(text);
  return mcpToolResult(id, value, true);
}

// The answer is copied out at once, so callers hold nothing of the context's. No answer, as for a
// notification, becomes an empty string.
std::string callMcp(KLUMcp* mcp, const std::string& message) {
  int length = 0;
  const char* answer = klu_mcp_handle(mcp, message.data(), int(message.size()), &length);
  return answer != nullptr && length > 0 ? std::string(answer, size_t(length)) : std::string();
}

std::string mcpClientDisplayName(const std::string& client) {
  return klu::mcp::isClaudeClient(client) ? "Claude" : client;
}

// Numbers start at 1 and rise for as long as the host lives, so a retired context's number is not
// given to a later session.
McpLiveSession::McpLiveSession(McpLiveHost* host) : host_(host), number_(host->nextAppNumber()) {
  ownGame_ = klu_game_create();
  ownContext_ = klu_mcp_create(ownGame_, "");
  install(ownContext_);
}

McpLiveSession::~McpLiveSession() { close(); }

// Used for the session's own context and for those of projects, so both offer the same snippets.
// Without a working renderer the context simply goes without pictures.
void McpLiveSession::install(KLUMcp* mcp) {
  loadMcpSnippets(mcp);
  McpPictureRenderer* renderer = host_->pictureRenderer();
  if (renderer != nullptr && renderer->gameRenderer) renderer->install(mcp);
}

void McpLiveSession::close() {
  // The destructor calls this too, so a second call must do nothing: the contexts have been given
  // away by then.
  if (closed_) return;
  closed_ = true;
  // What the app did in a project stays for the person to see, revert and decide.
  for (auto& [project, mcp] : contexts_) host_->retireContext(number_, project, mcp);
  contexts_.clear();
  // The context goes before the game it was created on.
  klu_mcp_destroy(ownContext_);
  klu_game_destroy(ownGame_);
  ownContext_ = nullptr;
  ownGame_ = nullptr;
}

// Destroys the context instead of retiring it, because the project it works in is going away.
void McpLiveSession::forgetProject(McpLiveProject* project) {
  auto it = contexts_.find(project);
  if (it != contexts_.end()) {
    klu_mcp_destroy(it->second);
    contexts_.erase(it);
  }
  if (current_ == project) current_ = nullptr;
}

// Looks only, where contextFor would create one.
KLUMcp* McpLiveSession::contextIfAny(McpLiveProject* project) const {
  auto it = contexts_.find(project);
  return it == contexts_.end() ? nullptr : it->second;
}

std::string McpLiveSession::clientDisplayName() const { return mcpClientDisplayName(clientName_); }

std::string McpLiveSession::handle(const std::string& message) {
  std::string answer = route(message);
  // A call that waits for the person's leave is handled when it comes back.
  if (host_->jobParked()) return answer;
  mcpLog("live: in " + describeMcpMessage(message) + " (" + std::to_string(message.size()) + " bytes), out " +
         std::to_string(answer.size()) + " bytes");
  return answer;
}

std::string McpLiveSession::route(const std::string& text) {
  // After close() ownContext_ is null, so nothing below may run.
  if (closed_) return jsonRpcErrorText(nullptr, -32000, "This session has ended: initialize again.");
  JsonValue message;
  if (!parseJson(text.data(), text.size(), message) || message.type != JsonValue::kObject)
    return jsonRpcErrorText(nullptr, -32700, "parse error: one JSON-RPC message, a JSON object");
  std::string method = jsonString(message, "method", "");
  const JsonValue* idMember = jsonMember(message, "id");
  // A copy, because callTool edits the message and idMember points into it. From here on idMember
  // serves only to tell whether there was an id.
  JsonValue id = idMember != nullptr ? *idMember : JsonValue();

  if (method == "initialize") {
    // The raw text is kept so that contextFor can replay it to project contexts made later.
    initializeMessage_ = text;
    clientName_ = jsonString(message, "params.clientInfo.name", "");
    std::string answer = callMcp(ownContext_, text);
    JsonValue parsed;
    // An answer that can't be read or has no result, such as an error, goes back as it came.
    if (!parseJson(answer.data(), answer.size(), parsed)) return answer;
    JsonValue* result = const_cast<JsonValue*>(jsonMember(parsed, "result"));
    if (result == nullptr) return answer;
    std::string instructions = jsonString(*result, "instructions", "");
    jsonSet(*result, "instructions", JsonValue(instructions + kLiveModeText));
    return toJsonText(parsed);
  }
  if (method == "tools/list") {
    std::string answer = callMcp(ownContext_, text);
    JsonValue parsed;
    if (!parseJson(answer.data(), answer.size(), parsed)) return answer;
    JsonValue* tools = const_cast<JsonValue*>(jsonAtPath(&parsed, "result.tools"));
    if (tools == nullptr || tools->type != JsonValue::kArray) return answer;
    for (JsonValue& tool : tools->items) {
      std::string name = jsonString(tool, "name", "");
      JsonValue* schema = const_cast<JsonValue*>(jsonMember(tool, "inputSchema"));
      // Tools that take no project keep their schema untouched.
      if (isProjectFreeTool(name) || schema == nullptr || schema->type != JsonValue::kObject) continue;
      const JsonValue* properties = jsonMember(*schema, "properties");
      // Makes sure there is an object to add to, since the lookup below is dereferenced without a
      // test.
      if (properties == nullptr || properties->type != JsonValue::kObject)
        jsonSet(*schema, "properties", JsonValue::makeObject());
      JsonValue project = JsonValue::makeObject();
      project["type"] = JsonValue("string");
      project["description"] = JsonValue(
          "The project: an id or a unique name from list_projects. Left out: the window in front when this stretch "
          "of work began.");
      // `project` is not added to the schema's required names, so a call may leave it out.
      jsonSet(*const_cast<JsonValue*>(jsonMember(*schema, "properties")), "project", std::move(project));
    }
    // Inserted after the loop, so list_projects itself does not get a `project` property.
    tools->items.insert(tools->items.begin(), listProjectsTool());
    return toJsonText(parsed);
  }
  if (method == "tools/call") return callTool(idMember != nullptr ? &id : nullptr, message);
  return callMcp(ownContext_, text);
}

// The order is leave first, then the tools that need no project, then finding the project and
// running the call in it. Edits to `arguments` are made inside `message`, which is what gets sent
// on.
std::string McpLiveSession::callTool(const JsonValue* id, JsonValue& message) {
  const JsonValue* paramsMember = jsonMember(message, "params");
  // Missing or malformed params and arguments are replaced by empty objects, so the references
  // taken below are valid.
  if (paramsMember == nullptr || paramsMember->type != JsonValue::kObject) jsonSet(message, "params", JsonValue::makeObject());
  JsonValue& params = *const_cast<JsonValue*>(jsonMember(message, "params"));
  std::string tool = jsonString(params, "name", "");
  const JsonValue* argumentsMember = jsonMember(params, "arguments");
  if (argumentsMember == nullptr || argumentsMember->type != JsonValue::kObject)
    jsonSet(params, "arguments", JsonValue::makeObject());
  JsonValue& arguments = *const_cast<JsonValue*>(jsonMember(params, "arguments"));

  if (!isProjectFreeTool(tool)) {
    if (stopped_) return mcpToolErrorText(id, "The person stopped your work in Kelto: ask them what they want before you go on.");
    // With no consent callback set, every app is allowed.
    switch (host_->consent ? host_->consent(*this) : kConsentAllowed) {
      case kConsentAllowed:
        break;
      case kConsentRefused:
        return mcpToolErrorText(id, "The person didn't allow " + clientDisplayName() + " to work in Kelto.");
      default:
        if (!host_->jobWaitedLong()) {
          // The job's function runs again from its start when resumed and this answer is dropped,
          // so nothing before this point may have an effect that must not happen twice. Once the
          // job has waited kParkSeconds, the error below is given instead.
          host_->parkCurrentJob();
          return std::string();
        }
        return mcpToolErrorText(id, "Kelto is asking the person whether " + clientDisplayName() +
                                        " may work in it, and they haven't answered yet: try again in a moment.");
    }
  }
  if (tool == "list_projects") return mcpToolResult(id, listProjects(), false);
  std::vector<McpLiveProject*> open = host_->openProjects ? host_->openProjects() : std::vector<McpLiveProject*>();
  const JsonValue* projectArgument = jsonMember(arguments, "project");
  if (isProjectFreeTool(tool) || (isPackTool(tool) && projectArgument == nullptr && open.empty())) {
    // `project` is this layer's own addition to the tools, so it is taken out before the context
    // sees the call.
    jsonErase(arguments, "project");
    return callMcp(ownContext_, toJsonText(message));
  }
  // Anything but a string counts as left out. The text is copied before jsonErase, which makes
  // projectArgument invalid.
  bool named = projectArgument != nullptr && projectArgument->type == JsonValue::kString;
  std::string requested = named ? projectArgument->text : std::string();
  jsonErase(arguments, "project");
  McpLiveProject* project = resolveProject(named ? &requested : nullptr);
  if (project == nullptr) {
    std::string error = !requested.empty()
                            ? "No project open in Kelto is called " + requested + ": list_projects says which are open."
                        : open.empty() ? "No project is open in Kelto: ask the person to open one (or make one with New Project)."
                                       : "Name the project: list_projects says which are open.";
    return mcpToolErrorText(id, error);
  }
  KLUMcp* context = contextFor(project);
  if (context == nullptr) return mcpToolErrorText(id, "Kelto couldn't work in " + project->name() + ".");

  // Flushed before the snapshot: the tool then reads what the person has just typed, and that
  // typing is not taken for the tool's change.
  project->flushEditors();
  Snapshot before = fileSnapshot(project->game());
  int changes = klu_mcp_change_count(context);
  std::string answer = callMcp(context, toJsonText(message));
  std::vector<std::string> paths;
  // The second snapshot copies all files again, so it is taken only when the change count moved.
  // The count can move with the files ending up the same; then paths is empty and the project is
  // not marked as changed.
  if (klu_mcp_change_count(context) != changes) {
    paths = changedPaths(before, fileSnapshot(project->game()));
    project->takeChangedFiles(paths);
    if (!paths.empty() && host_->projectChanged) host_->projectChanged(project);
  }
  // Taken after the call, so a slow tool does not use up the stretch. A call that names its
  // project renews the time too, though it leaves current_ alone.
  lastCall_ = host_->now();
  host_->noteProject(project, clientDisplayName(), !paths.empty());

  JsonValue parsed;
  if (!parseJson(answer.data(), answer.size(), parsed)) return answer;
  JsonValue* content = const_cast<JsonValue*>(jsonAtPath(&parsed, "result.content"));
  // Answers without a content list, such as JSON-RPC errors, go back without the project line.
  if (content == nullptr || content->type != JsonValue::kArray) return answer;
  JsonValue line = JsonValue::makeObject();
  line["type"] = JsonValue("text");
  line["text"] = JsonValue("Project: " + project->name() + " (id " + project->id() + ")");
  content->items.insert(content->items.begin(), std::move(line));
  return toJsonText(parsed);
}

// An exact id wins over a name. Names are compared without regard to ASCII case and must fit one
// open project: with two called "Maze", asking for "maze" gives null, and callTool answers with an
// error.
McpLiveProject* McpLiveSession::resolveProject(const std::string* requested) {
  std::vector<McpLiveProject*> open = host_->openProjects ? host_->openProjects() : std::vector<McpLiveProject*>();
  if (requested != nullptr && !requested->empty()) {
    for (McpLiveProject* p : open)
      if (p->id() == *requested) return p;
    McpLiveProject* found = nullptr;
    int matches = 0;
    std::string wanted = lowerAscii(*requested);
    for (McpLiveProject* p : open)
      if (lowerAscii(p->name()) == wanted) found = p, ++matches;
    return matches == 1 ? found : nullptr;
  }
  bool stillOpen = false;
  // current_ is only compared with the open projects here, not dereferenced, so it is not used
  // unless still open.
  for (McpLiveProject* p : open) stillOpen = stillOpen || p == current_;
  // After a call at 100 s, one at 219 s stays with the same project; one at 220 s takes the window
  // in front, even if the person has switched since.
  if (current_ != nullptr && stillOpen && host_->now() - lastCall_ < kStretchSeconds) return current_;
  current_ = open.empty() ? nullptr : open.front();
  return current_;
}

// One context per project for the life of the session, so its change count and proposals carry on
// from call to call. Null if it could not be created, and then nothing is stored.
KLUMcp* McpLiveSession::contextFor(McpLiveProject* project) {
  auto it = contexts_.find(project);
  if (it != contexts_.end()) return it->second;
  KLUMcp* mcp = klu_mcp_create(project->game(), project->name().c_str());
  if (mcp == nullptr) return nullptr;
  install(mcp);
  // Read once, when the context is made; links that turn up later are not added to it.
  for (const std::string& link : project->leftOutLinks()) klu_mcp_add_left_out(mcp, link.c_str(), kLinkLeftOutReason);
  // The new context goes through the same handshake the app had with ownContext_, before its first
  // tool call. The answers are dropped, as the app already has its own.
  if (!initializeMessage_.empty()) {
    callMcp(mcp, initializeMessage_);
    callMcp(mcp, kMcpInitializedNotification);
  }
  contexts_[project] = mcp;
  return mcp;
}

JsonValue McpLiveSession::listProjects() {
  std::vector<McpLiveProject*> open = host_->openProjects ? host_->openProjects() : std::vector<McpLiveProject*>();
  JsonValue projects = makeArray();
  for (size_t i = 0; i < open.size(); ++i) {
    McpLiveProject* p = open[i];
    std::string path = p->path();
    JsonValue item = JsonValue::makeObject();
    item["id"] = JsonValue(p->id());
    item["name"] = JsonValue(p->name());
    // Whatever is saved but is not a directory is given as .kelto.
    item["place"] = JsonValue(path.empty() ? "not saved" : isDirectory(path) ? "folder" : ".kelto");
    item["open"] = JsonValue(true);
    // Relies on openProjects putting the window in front first, as resolveProject does too.
    item["front"] = JsonValue(i == 0);
    item["unsaved"] = JsonValue(path.empty());
    // Looked up with find, so listing a project adds no record. The mark covers changes by any
    // app, not just this session's.
    auto record = host_->records().find(p);
    item["changed_by_ai"] = JsonValue(record != host_->records().end() && record->second.changedByAi);
    projects.items.push_back(std::move(item));
  }
  JsonValue result = JsonValue::makeObject();
  result["projects"] = std::move(projects);
  result["note"] = JsonValue(
      "The project open in Kelto's window (Kelto's window shows one at a time). A project that isn't open can't be "
      "read here: ask the person to open it in Kelto.");
  return result;
}

}  // namespace klshell
