// The JSON-RPC layer of the MCP server: initialize, notifications, ping,
// tools/list and tools/call with their errors, the tool result envelope,
// and the memory of file versions that the file tools merge against.
#include "ui/mcp/mcp_server.h"

#include <chrono>

#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "project/versions/file_versions.h"
#include "support/arena.h"
#include "support/base64.h"
#include "support/json/json_fragments.h"
#include "support/json/json_scanner.h"
#include "support/program_version.h"
#include "ui/mcp/tool_support.h"
#include "ui/mcp/tool_table.h"

namespace klu::mcp {

namespace {

// Answers two cases: a message nested too deeply to be parsed, and one that doesn't parse to a
// JSON object, such as a batch array.
constexpr const char* kParseError = "parse error: one JSON-RPC message, a JSON object";
constexpr const char* kWaitingNote =
    "Nothing changed in the project yet: the person has Ask Before Changing the Project on, so this waits as a "
    "proposal, with what you write next, until they accept or reject it in Kelto. Your reads, check and run see "
    "it; list_changes says when they answer.";
// With a save callback the project is a .kelto file, which only save writes.
constexpr const char* kPackageInstructions =
    "\n\nThis project is a .kelto file: your changes go into Kelto's copy of it as you make them, and the file "
    "itself changes only when you call save.";
constexpr const char* kPackageNote = "Kelto's copy changed: the .kelto file itself changes only when you call save.";

// The deepest nesting of arrays and objects in the text, strings skipped;
// stops counting once past the limit.
int nestingDepth(const std::string& text) {
  // Starts at 0 outside all brackets, so {"a":[1]} reaches 2. With the limit at 64, the count
  // gives up at 65, which is already enough for handle to refuse the message.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote doesn't end the string and
      // brackets later in it aren't counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > kMaxMessageDepth) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Gives the id as JSON text, ready to be placed unquoted into an answer: 7 stays 7, and a string
// comes back with its quotes and escapes. A missing id and one of another type both give null, so
// this text can't tell whether the message had an id.
std::string idText(const JsonNode* id) {
  if (id && id->type == JsonNode::kNumber) return numberText(id->number);
  if (id && id->type == JsonNode::kString) {
    std::string out;
    appendJsonString(out, nodeText(id));
    return out;
  }
  return "null";
}

// The id of a message too large or too deep to be parsed whole, read from its
// top-level members without building them, so that the app's request still
// gets its answer; "null" when none can be read.
std::string readableIdText(const std::string& request) {
  JsonScanner scanner{request.data(), request.data() + request.size()};
  scanner.skipBlanks();
  if (scanner.atEnd() || *scanner.pos != '{') return "null";
  std::string id = "null";
  bool found = false;
  // Each value is skipped whole, so an "id" nested inside params is never mistaken for the
  // message's own.
  forEachMember(scanner, [&] {
    const std::string key = scanner.readString();
    if (!scanner.expect(':')) return;
    scanner.skipBlanks();
    const char* start = scanner.pos;
    scanner.skipValue();
    // The first top-level id wins. Later ones are still skipped over, so the scan stays in step
    // with the text.
    if (found || key != "id") return;
    found = true;
    Arena arena(4096);
    // Only the span of the id's value is parsed, which keeps the rest of the oversized message out
    // of the arena.
    const JsonNode* node = json_node_parse_keeping_nul(start, int(scanner.pos - start), &arena);
    id = idText(node);
  });
  return id;
}

std::string memberString(const JsonNode* object, const char* key) {
  if (!object || object->type != JsonNode::kObject) return {};
  return stringArgument(object, key);
}

// Ends the result object with one more member.
void addMember(std::string& result, const std::string& member) {
  // Anything that doesn't end as an object is left as it is. The size test after the pop decides
  // the comma: "{}" shrinks to "{" and gets none, while {"a":1} gets one.
  if (result.size() < 2 || result.back() != '}') return;
  result.pop_back();
  if (result.size() >= 2) result += ',';
  result += member + '}';
}

// Ends the result object with the members that say a write waits as a proposal.
void addWaitingMembers(std::string& result, const std::vector<Proposal>& proposals) {
  if (result.size() < 2 || result.back() != '}') return;
  result.pop_back();
  if (result.size() >= 2) result += ',';
  // Only the last proposal can be the open one here. If it is number 3 and still waiting, the
  // member says 3; if it was decided, or there is none, it says 0.
  const uint32_t open = !proposals.empty() && proposals.back().state == 0 ? proposals.back().number : 0;
  result += "\"waiting\":true,\"proposal\":" + std::to_string(open) + ",\"note\":";
  appendJsonString(result, kWaitingNote);
  result += '}';
}

}  // namespace

// The steady clock counts from an arbitrary start, so only the difference between two readings
// means anything; a reading is not a date.
double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t monotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The session is borrowed: the server keeps the plain pointer and never deletes it, so the host
// must keep it alive while the server uses it.
Server::Server(game::Session* session, std::string projectName)
    : session(session), projectName(std::move(projectName)) {}

// Defined here, where session.h is included, because the unique_ptr members need the complete
// Session type to destroy what they own.
Server::~Server() = default;

// askMode overrides the person's setting: 1 is on, -1 follows the setting, and any other value,
// such as 0, is off whatever the setting says.
bool Server::askSetting() const { return askMode == 1 || (askMode == -1 && settings::isOn(settings::kAiAskFirst)); }

// A waiting proposal keeps asking in force even after the setting is turned off, until that
// proposal is decided.
bool Server::askingInForce() const { return askSetting() || (!proposals.empty() && proposals.back().state == 0); }

// The id goes in as raw JSON, so it must come from idText or be the word null; the message is
// plain text and is quoted here.
void errorAnswer(std::string* out, const std::string& id, int code, const std::string& message) {
  std::string error = "{";
  appendNumberField(error, "code", code);
  appendQuotedField(error, "message", message);
  std::string object = "{\"jsonrpc\":\"2.0\"";
  appendField(object, "id", id);
  appendField(object, "error", closeObject(error));
  *out = closeObject(object);
}

// Both id and result are placed as raw JSON, so the caller must pass finished JSON text.
void resultAnswer(std::string* out, const std::string& id, const std::string& result) {
  std::string object = "{\"jsonrpc\":\"2.0\"";
  appendField(object, "id", id);
  appendField(object, "result", result);
  *out = closeObject(object);
}

// The result appears twice: quoted as a text item for apps that read only content, and raw as
// structuredContent. It must therefore be a complete JSON object. Pictures follow the text as
// base64 and must already be PNG bytes.
void toolResult(std::string* out, const std::string& result, bool error, const std::vector<std::vector<uint8_t>>& pictures) {
  std::vector<std::string> content;
  std::string text = "{\"type\":\"text\"";
  appendQuotedField(text, "text", result);
  content.push_back(closeObject(text));
  for (const std::vector<uint8_t>& picture : pictures) {
    std::string image = "{\"type\":\"image\"";
    appendQuotedField(image, "data", base64Encode(picture.data(), picture.size()));
    appendQuotedField(image, "mimeType", "image/png");
    content.push_back(closeObject(image));
  }
  std::string object = "{";
  appendField(object, "content", jsonArray(content));
  appendField(object, "structuredContent", result);
  appendBoolField(object, "isError", error);
  *out = closeObject(object);
}

void Server::rememberVersion(const std::string& bytes) {
  if (bytes.size() > kMaxVersionBytes) return;
  const std::string version = fileVersion(bytes);
  // Room is made only for a version not yet held, so remembering a known one at the limit of 64
  // drops nothing. The map is ordered by key, so the entry dropped is the first by version text,
  // not by age.
  if (versions.count(version) == 0 && versions.size() >= kMaxVersions) versions.erase(versions.begin());
  versions[version] = bytes;
}

void Server::handle(const std::string& request, std::string* answer) {
  answer->clear();
  // The size check comes first, which also keeps the later casts of the size to int in range. A
  // message of exactly 16777216 bytes still passes.
  if (request.size() > kMaxMessageBytes) {
    errorAnswer(answer, readableIdText(request), -32600, "message too large: one JSON-RPC message of at most 16 MiB");
    return;
  }
  if (nestingDepth(request) > kMaxMessageDepth) {
    errorAnswer(answer, readableIdText(request), -32700, kParseError);
    return;
  }
  Arena arena(65536);
  // Names and texts are read by their sizes, so an escaped NUL is kept and each tool judges it.
  const JsonNode* root = json_node_parse_keeping_nul(request.data(), int(request.size()), &arena);
  if (!root || root->type != JsonNode::kObject) {
    errorAnswer(answer, "null", -32700, kParseError);
    return;
  }
  // The node is kept beside its text because an id of null and a missing id give the same text,
  // and only the missing one means that no answer is sent.
  const JsonNode* idNode = json_node_member(root, "id");
  const std::string id = idText(idNode);
  const std::string method = memberString(root, "method");
  const JsonNode* params = json_node_member(root, "params");

  if (method == "initialize") {
    const std::string asked = memberString(params, "protocolVersion");
    // The first listed version is the fallback, used when the app names none or one that isn't
    // listed; an exact match replaces it.
    protocolVersion = protocolVersions[0];
    for (const char* version : protocolVersions) {
      if (asked == version) protocolVersion = version;
    }
    const JsonNode* client = params && params->type == JsonNode::kObject ? json_node_member(params, "clientInfo") : nullptr;
    clientName = memberString(client, "name");
    std::string result = "{";
    appendQuotedField(result, "protocolVersion", protocolVersion);
    appendField(result, "capabilities", "{\"tools\":{\"listChanged\":false}}");
    appendField(result, "serverInfo", std::string("{\"name\":\"kelto\",\"version\":\"") + kProgramVersion + "\"}");
    std::string text = instructions;
    if (save) text += kPackageInstructions;
    text += instructionsNote;
    appendQuotedField(result, "instructions", text);
    resultAnswer(answer, id, closeObject(result));
  } else if (method.rfind("notifications/", 0) == 0) {
    answer->clear();
  } else if (method == "ping") {
    resultAnswer(answer, id, "{}");
  } else if (method == "tools/list") {
    std::vector<std::string> tools;
    for (const ToolRow& row : toolTable) {
      // Must agree with the test in tools/call, so that a save which can't work is neither offered
      // nor accepted.
      if (!save && std::string(row.name) == "save") continue;
      std::string tool = "{";
      appendQuotedField(tool, "name", row.name);
      appendQuotedField(tool, "description", row.description);
      appendField(tool, "inputSchema", row.schema);
      tools.push_back(closeObject(tool));
    }
    std::string result = "{";
    appendField(result, "tools", jsonArray(tools));
    resultAnswer(answer, id, closeObject(result));
  } else if (method == "tools/call") {
    const std::string name = memberString(params, "name");
    const JsonNode* arguments = params && params->type == JsonNode::kObject ? json_node_member(params, "arguments") : nullptr;
    if (toolIndex(name) < 0 || (name == "save" && !save)) {
      errorAnswer(answer, id, -32602, "no such tool: " + name + " (tools/list says which there are)");
    } else if (arguments && arguments->type != JsonNode::kObject) {
      errorAnswer(answer, id, -32602, "arguments: an object");
    } else {
      // These belong to one call. They are cleared before callTool so that an earlier call's
      // picture or change isn't reported with this one.
      pictures.clear();
      journalChanged = false;
      proposalChanged = false;
      std::string result;
      bool error = false;
      callTool(&result, name, arguments, &error);
      if (proposalChanged && !error) addWaitingMembers(result, proposals);
      if (journalChanged && !error && save) {
        std::string note = "\"package\":";
        appendJsonString(note, kPackageNote);
        addMember(result, note);
      }
      // Runs after the notes are added, so the activity line is made from the same result the app
      // receives. Calls refused above for an unknown tool or bad arguments don't get here.
      recordActivity(name, arguments, result, error);
      std::string envelope;
      toolResult(&envelope, result, error, pictures);
      resultAnswer(answer, id, envelope);
      pictures.clear();
    }
  } else {
    errorAnswer(answer, id, -32601, "no such method: " + method);
  }

  std::string line;
  line.reserve(answer->size());
  // Keeps the answer to one line. JSON strings carry line breaks only as escapes, so the raw ones
  // dropped here are blanks between tokens, for example in a tool's schema.
  for (char c : *answer) {
    if (c != '\n' && c != '\r') line += c;
  }
  *answer = std::move(line);
  // A message without an id is a notification: its method has run by now, a tool call included,
  // but nothing is sent back.
  if (!idNode) answer->clear();
}

}  // namespace klu::mcp
