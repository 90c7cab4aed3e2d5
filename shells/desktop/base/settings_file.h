// The app settings in settings.json in the preferences folder: loaded into
// the UI core at start, written back whenever the core's settings changed.
// Only the settings that differ from their defaults are written.
#pragma once

#include <string>

namespace klshell {

struct SettingsSaveResult {
  bool saved = false;
  bool languageChanged = false;
};

struct SettingsFile {
  std::string path;  // empty: nothing is read or written
  unsigned revision = 0;
  std::string language;

  // True when the file was read (whatever it held). A file that exists but
  // cannot be read or is not a JSON object is set aside as damaged.
  bool load();
  SettingsSaveResult saveIfChanged();
};

// The folder + "/settings.json"; empty for an empty folder.
std::string settingsJsonPath(const std::string& prefsFolder);
// The UI core's settings that differ from their defaults, one per line.
std::string settingsJson();
// Hands the object's members that are settings to the UI core; returns how
// many read back as handed over. 0 and nothing done for text that is no object.
int applySettingsJson(const std::string& text);
// The quoting of settings.json: '"' and '\\' escaped, bytes below 0x20 as \u00XX.
void appendJsonQuoted(const std::string& text, std::string& out);

}  // namespace klshell
