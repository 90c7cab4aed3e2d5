// Setting up a project that was just opened from a starter: its settings
// stamp, its origin record and the copies of its scripts as they arrived.
#include <cstring>

#include "project/assets/asset_registry.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "project/setup/new_project_art.h"
#include "project/setup/new_project_setup.h"
#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/l10n/l10n.h"

namespace klu::game {
namespace {

// Exactly 8 characters with the slash, the number unpackWithOrigin compares by; a change here
// needs the same change there.
constexpr const char* kOriginFolder = ".origin/";
constexpr const char* kArtNotMade = "The art for this project couldn't be made.";

// Takes the session by pointer so that it can share a conditional expression with
// setup_.addIncludes, which replaces it when set.
bool addIncludedMechanics(Session* session, const std::vector<std::string>& ids, std::string* error) {
  return addStarterMechanics(*session, ids, error);
}

// The request's "include" ids: its non-empty strings, in order.
std::vector<std::string> includedIds(const char* request) {
  std::vector<std::string> ids;
  JsonValue parsed;
  // A null or unparsable request gives no ids rather than an error, as does an "include" that is
  // missing or no array; unpackWithOrigin then skips its mechanics step. Duplicate ids are passed
  // on as they came.
  if (!request || !parseJsonWhole(request, std::strlen(request), parsed)) return ids;
  const JsonValue* include = jsonMember(parsed, "include");
  if (!include || include->type != JsonValue::kArray) return ids;
  for (const JsonValue& item : include->items) {
    if (item.type == JsonValue::kString && !item.text.empty()) ids.push_back(item.text);
  }
  return ids;
}

}  // namespace

// Returns false only for an unusable origin or art section, and both are checked before any file
// changes. Later trouble with art or mechanics still returns true and is told through
// setupProblem.
bool Session::unpackWithOrigin(const char* request, const char* projectId, const char* time, const char* origin,
                               std::string* setupProblem) {
  if (setupProblem) setupProblem->clear();
  JsonValue originValue;
  // Null and "" both mean a project without an origin: its settings are still stamped, but no
  // record or script copies are made.
  const bool hasOrigin = origin && *origin;
  if (hasOrigin && (!parseJsonWhole(origin, std::strlen(origin), originValue) ||
                    originValue.type != JsonValue::kObject || !isOriginKind(jsonString(originValue, "kind", ""))))
    return false;
  bool artPresent = false;
  if (!(setup_.readArt ? setup_.readArt : &readNewProjectArtSection)(request, &artPresent)) return false;

  const std::vector<uint8_t>* settings = fileBytes(kSettingsFileName);
  std::string text = home::stampProjectSettings(settings ? reinterpret_cast<const char*>(settings->data()) : nullptr,
                                                settings ? settings->size() : 0, request, projectId, time);
  std::vector<std::string> oldCopies;
  if (hasOrigin) {
    JsonValue root;
    parseJsonWhole(text.data(), text.size(), root);
    JsonValue record = originValue;
    // Any "at" or "files" that came with the origin is dropped, so the record holds only the
    // values set here. Without a time it has no "at" at all.
    record.erase("at");
    record.erase("files");
    if (time && *time) record["at"] = JsonValue(time);
    JsonValue tracked = JsonValue::makeObject();
    // Digests are taken of the bytes as they arrived, before the stamped settings or any art are
    // written. Old copies are only noted here, because calling putFile inside the loop would
    // change the map being walked.
    for (const auto& [path, bytes] : files_) {
      if (path.compare(0, 8, kOriginFolder) == 0) {
        oldCopies.push_back(path);
      } else if (isTrackedFile(path)) {
        tracked.members.push_back({path, JsonValue(contentDigest(bytes))});
      }
    }
    record["files"] = std::move(tracked);
    // A "meta" that is no object is replaced by an empty one, so the origin has somewhere to go.
    JsonValue& meta = root["meta"];
    if (meta.type != JsonValue::kObject) meta = JsonValue::makeObject();
    meta["origin"] = std::move(record);
    text = toJsonText(root);
    for (const std::string& path : oldCopies) putFile(path, nullptr, 0);
    // The scripts are copied out first for the same reason: putFile adds to files_, which this
    // loop is reading.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> copies;
    for (const auto& [path, bytes] : files_) {
      if (isTrackedScript(path)) copies.emplace_back(originPath(path), bytes);
    }
    for (const auto& [path, bytes] : copies) putFile(path, bytes);
  }
  putText(kSettingsFileName, text);

  AssetRegistry* registry = assets();
  registry->refresh();
  // Must be read before the art and mechanics steps, since mergeUndoGroups is later told to start
  // from this count.
  const size_t groupsBefore = registry->undoGroupCount();
  std::string problem;
  if (artPresent && !(setup_.applyArt ? setup_.applyArt : &applyNewProjectArtRequest)(this, request, time))
    problem = l10n_text(kArtNotMade);
  const std::vector<std::string> ids = includedIds(request);
  std::string mechanicsProblem;
  // Runs even when the art failed; if both steps fail, their sentences are joined with a space.
  if (!ids.empty() && !(setup_.addIncludes ? setup_.addIncludes : &addIncludedMechanics)(this, ids, &mechanicsProblem)) {
    if (!problem.empty()) problem += ' ';
    problem += mechanicsProblem;
  }
  registry->mergeUndoGroups(groupsBefore);
  if (setupProblem) *setupProblem = std::move(problem);
  return true;
}

}  // namespace klu::game
