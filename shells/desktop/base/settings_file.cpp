/*
 * Carries settings between the UI core and a JSON file. load reads the file, hands each known
 * member to the core and then notes the core's revision and language. saveIfChanged compares
 * against those notes and writes the whole file again when the revision has moved, so load should
 * run first. In between, the core holds the values as text, and the JSON types exist only in the
 * file.
 */
#include "shells/desktop/base/settings_file.h"

#include <cstdio>
#include <vector>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {
namespace {

bool plainNumber(const char* text) {
  if (*text == 0) return false;
  for (const char* c = text; *c; ++c) {
    if (!((*c >= '0' && *c <= '9') || *c == '-' || *c == '.')) return false;
  }
  return true;
}

}  // namespace

std::string settingsJsonPath(const std::string& prefsFolder) {
  return prefsFolder.empty() ? std::string() : prefsFolder + "/settings.json";
}

void appendJsonQuoted(const std::string& text, std::string& out) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Through the unsigned cast, bytes from 0x80 up are not taken for control bytes where char
      // is signed, so UTF-8 passes unchanged.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Walks the core's keys by index until it returns null. Values are compared with their defaults as
// text, and a setting without a default is written whatever it holds. With nothing to write the
// result is "{}" and a newline.
std::string settingsJson() {
  std::string out = "{";
  bool any = false;
  for (unsigned i = 0; const char* key = klu_settings_key(i); ++i) {
    const char* value = klu_settings_get(key);
    if (value == nullptr) continue;
    std::string now = value;
    const char* fallback = klu_settings_default(key);
    if (fallback != nullptr && now == fallback) continue;
    out += any ? ",\n  " : "\n  ";
    any = true;
    appendJsonQuoted(key, out);
    out += ": ";
    int kind = klu_settings_kind(key);
    if (kind == 0) {
      out += now == "1" ? "true" : "false";
    } else if (kind == 2 && plainNumber(now.c_str())) {
      out += now;
    } else {
      appendJsonQuoted(now, out);
    }
  }
  out += any ? "\n}\n" : "}\n";
  return out;
}

// Loops over the core's keys rather than the object's members, so unknown members are ignored.
// Each value becomes the core's text form: true is handed over as "1", 1.50 as "1.5". Null, arrays
// and objects are skipped.
int applySettingsJson(const std::string& text) {
  JsonValue root;
  if (!parseJson(text.data(), text.size(), root) || root.type != JsonValue::kObject) return 0;
  int matched = 0;
  for (unsigned i = 0; const char* key = klu_settings_key(i); ++i) {
    const JsonValue* v = jsonMember(root, key);
    if (v == nullptr) continue;
    std::string handed;
    if (v->type == JsonValue::kString) {
      handed = v->text;
    } else if (v->type == JsonValue::kNumber) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%g", v->number);
      handed = buffer;
    } else if (v->type == JsonValue::kBool) {
      handed = v->boolean ? "1" : "0";
    } else {
      continue;
    }
    klu_settings_set(key, handed.c_str());
    // Reading back shows whether the core kept the value as given; one it refused or altered is
    // not counted.
    const char* back = klu_settings_get(key);
    if (back != nullptr && handed == back) ++matched;
  }
  return matched;
}

bool SettingsFile::load() {
  bool read = false;
  std::vector<uint8_t> bytes;
  if (!path.empty() && readWholeFile(path, bytes)) {
    read = true;
    std::string text(bytes.begin(), bytes.end());
    JsonValue root;
    if (parseJson(text.data(), text.size(), root) && root.type == JsonValue::kObject) {
      applySettingsJson(text);
    } else {
      // Kept beside, so that the defaults of this run are never saved over the person's settings.
      setAsideDamaged(path);
    }
  } else if (!path.empty() && pathExists(path)) {
    setAsideDamaged(path);
  }
  // Noted after the values are applied, so that loading itself does not count as a change to save.
  revision = klu_settings_revision();
  language = klu_language();
  return read;
}

SettingsSaveResult SettingsFile::saveIfChanged() {
  SettingsSaveResult result;
  unsigned now = klu_settings_revision();
  if (now == revision) return result;
  revision = now;
  if (!path.empty()) {
    ensureFolder(path.substr(0, path.find_last_of('/')));
    std::string text = settingsJson();
    writeFileSafely(path, text.data(), text.size(), nullptr);
  }
  result.saved = true;
  std::string current = klu_language();
  result.languageChanged = current != language;
  // Remembered so that each language change is reported once.
  language = current;
  return result;
}

}  // namespace klshell
