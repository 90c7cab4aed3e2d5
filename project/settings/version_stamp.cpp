/*
 * Works out the version a project needs and keeps the stamp in its settings up to date. Needs are
 * gathered upwards: raiseForFileKinds matches a file against a table and passes hits to
 * raiseVersionNeeds, which keeps the highest version. stampedSettingsText parses the settings, has
 * stampVersion and updateVersionStamp merge that need with the stored stamp, and prints the JSON
 * again when the stamp changed. For the opposite question, newerVersionNeeded compares a stored
 * stamp with newestKnownVersion, whose cached answer also decides which stored needs may be
 * lowered.
 */
#include "project/settings/version_stamp.h"

#include <string_view>

#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/program_version.h"
#include "script/checker/check_versions.h"

namespace klu {
namespace {

struct FileKindRow {
  const char* rule;  // an extension, or an extension, ":" and a member name
  const char* version;
};
constexpr FileKindRow kFileKinds[] = {
    {"tilemap:things", "26.8"},
    {"tilemap:kinds", "26.8"},
};

bool newer(std::string_view a, std::string_view b) { return kelto_script::compare_versions(a, b) > 0; }

std::string stringMember(const JsonValue& object, const char* key) {
  return jsonString(object, key, "");
}

// Present and holding something: not null, not an empty object or array.
bool holdsSomething(const JsonValue* v) {
  // A missing member counts as nothing, just like null; false, 0 and an empty string do count as
  // something.
  if (!v || v->type == JsonValue::kNull) return false;
  if (v->type == JsonValue::kObject) return !v->members.empty();
  if (v->type == JsonValue::kArray) return !v->items.empty();
  return true;
}

}  // namespace

void raiseVersionNeeds(VersionNeeds& needs, std::string_view version, std::string_view feature) {
  // Strictly newer, so on a tie the first use found stays: a tilemap with both "things" and
  // "kinds" reports "tilemap:things".
  if (!newer(version, needs.version)) return;
  needs.version = std::string(version);
  needs.feature = std::string(feature);
}

// The file is parsed at most once, for the first member row that concerns it.
void raiseForFileKinds(VersionNeeds& needs, const std::string& path, const std::vector<uint8_t>& bytes) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return;
  const std::string_view extension = std::string_view(path).substr(dot + 1);
  bool parsed = false;
  JsonValue object;
  for (const FileKindRow& row : kFileKinds) {
    const std::string_view rule = row.rule;
    if (rule == extension) {
      raiseVersionNeeds(needs, row.version, rule);
      continue;
    }
    // The length test comes first because it keeps the index of the ':' inside the rule. For the
    // extension "tilemap" the rule must start with "tilemap" and have ':' at index 7.
    if (rule.size() <= extension.size() || rule.substr(0, extension.size()) != extension ||
        rule[extension.size()] != ':')
      continue;
    if (!parsed) {
      parsed = true;
      // Unreadable content becomes an empty object, so the remaining rows find no member in it and
      // the file is not parsed again.
      if (!parseJsonWhole(reinterpret_cast<const char*>(bytes.data()), bytes.size(), object) ||
          object.type != JsonValue::kObject)
        object = JsonValue::makeObject();
    }
    const std::string member(rule.substr(extension.size() + 1));
    if (holdsSomething(jsonMember(object, member.c_str()))) raiseVersionNeeds(needs, row.version, rule);
  }
}

const char* programVersion() { return kProgramVersion; }

const std::string& newestKnownVersion() {
  // A function-local static: the first call runs the lambda, later calls return the same string,
  // and the reference stays valid until the program ends.
  static const std::string newest = [] {
    std::string v = kProgramVersion;
    for (const FileKindRow& row : kFileKinds) {
      if (newer(row.version, v)) v = row.version;
    }
    size_t count = 0;
    const kelto_script::VersionFeature* features = kelto_script::version_features(&count);
    for (size_t i = 0; i < count; ++i) {
      if (newer(features[i].version, v)) v = std::string(features[i].version);
    }
    return v;
  }();
  return newest;
}

VersionStamp readVersionStamp(const char* text, size_t length) {
  VersionStamp stamp;
  JsonValue root;
  if (!parseJsonWhole(text, length, root)) return stamp;
  const JsonValue* kelto = jsonMember(root, "kelto");
  if (!kelto || kelto->type != JsonValue::kObject) return stamp;
  stamp.found = true;
  stamp.wrote = stringMember(*kelto, "wrote");
  stamp.needs = stringMember(*kelto, "needs");
  return stamp;
}

std::string newerVersionNeeded(const char* text, size_t length) {
  const VersionStamp stamp = readVersionStamp(text, length);
  // The comparison is strict: with 26.8 as the newest known version, a need of "26.8" gives an
  // empty string and "26.9" is returned.
  if (stamp.found && !stamp.needs.empty() && newer(stamp.needs, newestKnownVersion())) return stamp.needs;
  return {};
}

bool updateVersionStamp(JsonValue& settings, const std::string& needs, const char* wrote, const char* newestKnown) {
  if (settings.type != JsonValue::kObject) return false;
  const std::string toWrite = wrote ? wrote : "";
  const JsonValue* kelto = jsonMember(settings, "kelto");
  std::string storedWrote, storedNeeds;
  if (kelto && kelto->type == JsonValue::kObject) {
    storedWrote = stringMember(*kelto, "wrote");
    storedNeeds = stringMember(*kelto, "needs");
  }
  // The target starts at the program's own version, rises to the computed need, and takes the
  // stored need only if that is beyond the newest known version. With program 26.7, newest 26.8
  // and a computed need of 26.7, a stored "26.8" drops to 26.7, but a stored "26.9" stays.
  std::string target = kProgramVersion;
  if (newer(needs, target)) target = needs;
  if (newer(storedNeeds, newestKnown ? newestKnown : "") && newer(storedNeeds, target)) target = storedNeeds;
  if (kelto && storedWrote == toWrite && storedNeeds == target) return false;
  JsonValue& stamp = settings["kelto"];
  // Replaces the whole object, so other members under "kelto" are dropped. The stored strings had
  // to be copied out earlier, since what the kelto pointer refers to is overwritten here.
  stamp = JsonValue::makeObject();
  stamp["needs"] = JsonValue(target);
  stamp["wrote"] = JsonValue(toWrite);
  return true;
}

bool stampVersion(JsonValue& settings, const std::string& needs) {
  return updateVersionStamp(settings, needs, kProgramVersion, newestKnownVersion().c_str());
}

std::string stampedSettingsText(const char* text, size_t length, const std::string& needs) {
  if (!text || length == 0) return {};
  JsonValue root;
  if (!parseJsonWhole(text, length, root) || root.type != JsonValue::kObject) return std::string(text, length);
  if (!stampVersion(root, needs)) return std::string(text, length);
  return toJsonPretty(root, false);
}

}  // namespace klu
