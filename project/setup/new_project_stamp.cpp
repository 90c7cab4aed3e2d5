/*
 * Parses the starter's settings into one JSON tree, overwrites chosen members in place and prints
 * the tree back as text. The request is parsed on its own, and a value crosses over only if it
 * passes its check, so a bad request leaves the starter's values standing. Identity and dates go
 * in first, then the request, the runtime and last the version stamp.
 */
#include "project/setup/new_project_stamp.h"

#include <cstring>

#include "project/settings/palettes.h"
#include "project/settings/version_stamp.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu::home {
namespace {

// A member that is missing or holds another type becomes an empty object, so callers can index
// into the result without a check.
JsonValue& objectMember(JsonValue& root, const char* key) {
  JsonValue& member = root[key];
  if (member.type != JsonValue::kObject) member = JsonValue::makeObject();
  return member;
}

void applyRequest(JsonValue& root, const char* request) {
  JsonValue parsed;
  if (!request || !*request || !parseJsonWhole(request, std::strlen(request), parsed) ||
      parsed.type != JsonValue::kObject)
    return;
  if (const JsonValue* size = jsonMember(parsed, "sceneSize")) {
    const JsonValue* w = jsonMember(*size, "width");
    const JsonValue* h = jsonMember(*size, "height");
    const double width = w && w->type == JsonValue::kNumber ? w->number : 0;
    const double height = h && h->type == JsonValue::kNumber ? h->number : 0;
    // A missing or non-numeric side counts as 0 and fails here, so 320 by 8 or a lone width
    // changes nothing.
    if (width >= 16 && width <= 4096 && height >= 16 && height <= 4096) {
      JsonValue sceneSize = JsonValue::makeObject();
      sceneSize["height"] = JsonValue(height);
      sceneSize["width"] = JsonValue(width);
      // Replaces the whole member: anything else the starter kept under it is dropped.
      root["sceneSize"] = std::move(sceneSize);
    }
  }
  // The game takes the name the person gave the project, not its starter's.
  const std::string name = jsonString(parsed, "name", "");
  if (!name.empty()) root["title"] = JsonValue(name);
  const std::string palette = jsonString(parsed, "palette", "");
  if (!palette.empty() && isBuiltinPaletteId(palette.c_str())) root["defaultPalette"] = JsonValue(palette);
}

}  // namespace

std::string isoTimeWithMillis(const char* time) {
  if (!time) return {};
  std::string text = time;
  // The length test comes first so that reading index 10 stays in range.
  if (text.size() >= 20 && text.back() == 'Z' && text.find('.') == std::string::npos && text[10] == 'T')
    text.insert(text.size() - 1, ".000");
  return text;
}

std::string stampProjectSettings(const char* settings, size_t length, const char* request, const char* projectId,
                                 const char* time) {
  const std::string when = isoTimeWithMillis(time);
  JsonValue root;
  if (!parseJsonWhole(settings, length, root) || root.type != JsonValue::kObject) root = JsonValue::makeObject();
  JsonValue& meta = objectMember(root, "meta");
  if (projectId && *projectId) meta["projectID"] = JsonValue(projectId);
  // Without a time the starter's own dates, if it has any, stay.
  if (time && !when.empty()) {
    meta["createdAt"] = JsonValue(when);
    meta["modifiedAt"] = JsonValue(when);
  }
  meta["revision"] = JsonValue(1.0);
  applyRequest(root, request);
  objectMember(root, "experimental")["runtime"] = JsonValue("kelto-script");
  stampVersion(root, std::string());
  return toJsonText(root);
}

}  // namespace klu::home
