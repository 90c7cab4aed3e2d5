/*
 * Sorts project files by suffix, builds the JSON bodies of refusals and diagnostics, and reads
 * typed values out of a call's arguments. For a script, scriptChecks ties the parts together:
 * checkScript gathers the problems, diagnosticsJson turns them into an array and an error count,
 * and that count decides whether the call is refused. The argument readers go through argument, so
 * a null argument object ends as the fallback, an empty string or false. No state is kept here
 * between calls.
 */
#include "ui/mcp/tool_support.h"

#include <cmath>
#include <cstring>

#include "engine/runtime/mechanics_list.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/json/json_fragments.h"
#include "support/text/text_lines.h"
#include "ui/code/assets/asset_references.h"
#include "ui/code/text_buffer.h"

namespace klu::mcp {

// The size test comes first because text.size() - n is unsigned and would wrap round for a text
// shorter than the suffix.
bool endsWith(const std::string& text, const char* end) {
  const size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// The first match wins, so .font.png has to be tested before .png: "title.font.png" is a font,
// "hero.png" a sprite. Case counts, so "hero.PNG" falls through to "other".
const char* fileKind(const std::string& name) {
  const size_t n = name.size();
  if (n > 2 && endsWith(name, ".py")) return "script";
  if (n >= 10 && endsWith(name, ".font.json")) return "font";
  if (n >= 9 && endsWith(name, ".font.png")) return "font";
  if (n >= 4 && endsWith(name, ".png")) return "sprite";
  if (n >= 10 && endsWith(name, ".meta.json")) return "sprite_meta";
  if (n >= 8 && endsWith(name, ".tilemap")) return "tilemap";
  if (endsWith(name, ".soundbank")) return "sound_bank";
  for (const char* music : {".wav", ".ogg", ".mid", ".midi", ".mod", ".xm", ".it", ".s3m"}) {
    if (endsWith(name, music)) return "music_or_sound";
  }
  if (endsWith(name, ".md")) return "page";
  if (name == kSettingsFileName) return "settings";
  return "other";
}

void refusalJson(std::string* out, const std::string& message, const std::string& fix) {
  std::string object = "{";
  appendQuotedField(object, "refused", message);
  if (!fix.empty()) appendQuotedField(object, "fix", fix);
  *out = closeObject(object);
}

void refuse(ToolCall& call, const std::string& message, const std::string& fix) {
  refusalJson(&call.result, message, fix);
  call.error = true;
}

bool isTopLevel(const std::string& path) { return !path.empty() && path[0] != '.' && path.find('/') == std::string::npos; }

std::string fileText(const game::Session& session, const std::string& path) {
  const std::vector<uint8_t>* bytes = session.fileBytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Tells an empty file from a missing one; fileText answers "" for both.
bool hasFile(const game::Session& session, const std::string& path) { return session.fileBytes(path) != nullptr; }

void checkScript(std::vector<code::ScriptProblem>* out, game::Session& session, const std::string& path,
                 const std::string& text) {
  code::ScriptCheckContext context;
  // Cuts the last three characters, "player.py" to "player", without looking at what they are.
  context.moduleName = path.size() >= 3 ? path.substr(0, path.size() - 3) : path;
  for (const std::string& other : session.filePaths()) {
    // The script under check is left out of its own siblings: its wording is the text passed in,
    // which may differ from the session's copy.
    if (!isTopLevel(other) || other.size() < 3 || !endsWith(other, ".py") || other == path) continue;
    context.siblings.push_back({other.substr(0, other.size() - 3), fileText(session, other)});
  }
  const std::string settings = fileText(session, kSettingsFileName);
  context.mechanicModules = mechanics::moduleNames(mechanics::readProjectMechanics(settings.data(), settings.size(), nullptr));
  // Both checks below read this one buffer. The first assigns *out whole, so the asset check,
  // which adds to it, has to come second.
  code::TextBuffer buffer;
  buffer.setText(text);
  *out = kelto_script::collect_script_problems(context, buffer.lines);
  // The asset names written in strings, as the code editor warns of them.
  AssetCatalogue catalogue;
  catalogue.refresh(&session);
  code::addAssetReferenceProblems(*out, buffer, catalogue);
}

void diagnosticsJson(std::string* out, const std::string& path, const std::vector<code::ScriptProblem>& problems,
                     int* errors) {
  std::vector<std::string> items;
  int count = 0;
  for (const code::ScriptProblem& problem : problems) {
    std::string item = "{";
    appendQuotedField(item, "file", path);
    appendNumberField(item, "line", problem.start.line + 1.0);
    appendNumberField(item, "column", problem.start.column + 1.0);
    appendQuotedField(item, "severity", problem.isError ? "error" : "warning");
    appendNumberField(item, "code", problem.code);
    appendQuotedField(item, "message", problem.message);
    appendQuotedField(item, "english", problem.englishMessage);
    items.push_back(closeObject(item));
    if (problem.isError) ++count;
  }
  *out = jsonArray(items);
  if (errors) *errors = count;
}

// Warnings alone pass and leave the call untouched. The diagnostics are written to check either
// way, so it must not be null.
bool scriptChecks(ToolCall& call, game::Session& session, const std::string& path, const std::string& text,
                  const char* refusal, std::string* check) {
  std::vector<code::ScriptProblem> problems;
  checkScript(&problems, session, path, text);
  int errors = 0;
  diagnosticsJson(check, path, problems, &errors);
  if (errors == 0) return true;
  std::string object = "{";
  appendQuotedField(object, "refused", refusal);
  appendField(object, "check", *check);
  call.result = closeObject(object);
  call.error = true;
  return false;
}

const JsonNode* argument(const JsonNode* arguments, const char* name) {
  return arguments ? json_node_member(arguments, name) : nullptr;
}

int intArgument(const JsonNode* arguments, const char* name, int fallback) {
  const JsonNode* member = argument(arguments, name);
  if (!member || member->type != JsonNode::kNumber) return fallback;
  const double n = std::trunc(member->number);
  // Negated so that NaN, which fails the comparison, lands here instead of reaching the cast. With
  // both limits tested int(n) is always in range: -2.7 gives -2, 3e9 gives INT32_MAX.
  if (!(n >= -2147483648.0)) return INT32_MIN;
  if (n > 2147483647.0) return INT32_MAX;
  return int(n);
}

std::vector<std::string> jsonStrings(const std::string* first, const std::string* last) {
  std::vector<std::string> out;
  for (; first != last; ++first) {
    std::string text;
    appendJsonString(text, *first);
    out.push_back(std::move(text));
  }
  return out;
}

std::string nodeText(const JsonNode* node) { return std::string(node->text, node->size); }

std::string stringArgument(const JsonNode* arguments, const char* name) {
  const JsonNode* member = argument(arguments, name);
  return member && member->type == JsonNode::kString ? nodeText(member) : std::string();
}

// Tells a given "" from an absent or mistyped member, which stringArgument cannot.
bool hasString(const JsonNode* arguments, const char* name) {
  const JsonNode* member = argument(arguments, name);
  return member && member->type == JsonNode::kString;
}

}  // namespace klu::mcp
