/*
 * Reads the origin record out of the parsed settings and defines which files it covers and how
 * they are named and digested. The comparison relies on these same rules: a digest matches only if
 * it was made in the form contentDigest gives.
 */
#include "project/origin/origin_record.h"

#include "project/settings/project_settings.h"
#include "support/sha256.h"

namespace klu {

std::string originPath(const std::string& name) { return ".origin/" + name + ".txt"; }

// A slash anywhere excludes the path, so files in folders are not tracked.
bool isTrackedFile(const std::string& path) {
  if (path.empty() || path[0] == '.' || path.find('/') != std::string::npos) return false;
  return path != "cover.png" && path != "storage.json" && path != kSettingsFileName;
}

bool isTrackedScript(const std::string& path) {
  return isTrackedFile(path) && path.size() >= 3 && path.compare(path.size() - 3, 3, ".py") == 0;
}

std::string contentDigest(const std::vector<uint8_t>& bytes) {
  return "sha256:" + sha256Hex(bytes.data(), bytes.size());
}

bool isOriginKind(const std::string& kind) {
  return kind == "remix" || kind == "sample" || kind == "lesson" || kind == "starter" || kind == "snippet";
}

bool readOrigin(const JsonValue& settings, Origin& out) {
  // Clears what an earlier read left, so a false result leaves an Origin with present false and no
  // files.
  out = Origin();
  const JsonValue* meta = jsonMember(settings, "meta");
  const JsonValue* origin = meta ? jsonMember(*meta, "origin") : nullptr;
  if (!origin || origin->type != JsonValue::kObject) return false;
  out.kind = jsonString(*origin, "kind", "");
  if (out.kind.empty()) return false;
  out.present = true;
  out.id = jsonString(*origin, "id", "");
  out.title = jsonString(*origin, "title", "");
  out.version = jsonString(*origin, "version", "");
  out.licence = jsonString(*origin, "licence", "");
  out.at = jsonString(*origin, "at", "");
  out.author = jsonString(*origin, "author", "");
  out.page = jsonString(*origin, "page", "");
  // The file list is optional. Without it the origin is still present, and compareWithOrigin then
  // reports each tracked file as new.
  if (const JsonValue* files = jsonMember(*origin, "files"); files && files->type == JsonValue::kObject) {
    for (const JsonMember& m : files->members) {
      if (m.value.type == JsonValue::kString) out.files.emplace_back(m.key, m.value.text);
    }
  }
  return true;
}

}  // namespace klu
