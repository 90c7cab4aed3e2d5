// The typed model of a project's settings.keltoproj: title, creator, scene
// size, render effects, default palette, main script, linked packs and added
// mechanics. Everything else in the file rides along in `json`, so writing
// the model back keeps what it does not know. The model also keeps its own
// undo and redo history of settings changes (for the settings views).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/settings/settings_change.h"
#include "support/json/json_value.h"

namespace klu {

inline constexpr const char* kSettingsFileName = "settings.keltoproj";
inline constexpr int kRenderEffectCount = 5;
inline constexpr size_t kSettingsUndoLimit = 200;

struct RenderEffect {
  bool enabled = false;
  double intensity = 0.5;
};

// One element of "packs"; the typed members are copies for lookups, `json`
// is what gets written.
struct PackEntry {
  std::string id;
  std::string title;
  std::string version;
  std::string alias;
  JsonValue json;
};

// One element of "mechanics".
struct MechanicEntry {
  std::string id;
  std::string module;  // the "module" string, or the id
  JsonValue json;
};

// The entries as `read` makes them from one element's object.
PackEntry packEntryFrom(const JsonValue& object);
MechanicEntry mechanicEntryFrom(const JsonValue& object);

struct ProjectSettings {
  std::string title;
  std::string creator;
  int32_t width = 320;
  int32_t height = 180;
  bool renderEnabled = true;
  RenderEffect effects[kRenderEffectCount];
  std::string defaultPalette = "pico8";
  std::string mainScript = "main.py";
  std::vector<PackEntry> packs;
  std::vector<MechanicEntry> mechanics;
  std::vector<std::string> scripts;  // the owner's choices of main script; never read or written
  JsonValue json;                    // the whole file as last read
  std::string runtime;               // "experimental"/"runtime" as read
  bool loaded = false;               // the last read parsed an object
  std::vector<std::vector<SettingsChange>> undoStack;
  std::vector<std::vector<SettingsChange>> redoStack;
  int32_t revision = 1;

  // Resets to the defaults (keeping `scripts`) and reads the file text. False
  // for no text, text that is not exactly one JSON object, or nesting deeper
  // than 64; the model then holds the defaults and `loaded` is false.
  bool read(const char* text, uint32_t length);
  // The file text: the kept JSON with the model's own members written over
  // it, in the sorted pretty layout.
  std::string write() const;

  int packIndex(const std::string& id) const;
  int mechanicIndex(const std::string& id) const;
  // The member of `json` reached by the member names; null for an empty path
  // or a step that does not stand on an object.
  const JsonValue* jsonAt(const std::vector<std::string>& path) const;

  // Changes made against the current values.
  SettingsChange textChange(uint8_t field, const std::string& value) const;
  SettingsChange sizeChange(int width, int height) const;
  SettingsChange switchChange(uint8_t field, unsigned index, bool value) const;
  SettingsChange intensityChange(unsigned index, double value) const;
  SettingsChange removePackChange(const std::string& id) const;
  SettingsChange addPackChange(const std::string& id, const std::string& entryJson) const;
  SettingsChange removeMechanicChange(const std::string& id) const;
  SettingsChange addMechanicChange(const std::string& id, const std::string& entryJson) const;
  SettingsChange jsonChange(const std::vector<std::string>& path, const std::string& valueJson) const;

  // Applies the change when its value before still holds; false, changing
  // nothing, otherwise. Success moves `revision`.
  bool apply(const SettingsChange& change);
  // Applies the group in order up to the first refusal and records what was
  // applied as one undo group; false when nothing was applied.
  bool commit(const std::vector<SettingsChange>& group);
  bool undo();
  bool redo();
};

// "bloom", "scanlines", "curvature", "vignette", "aberration"; "" above 4.
const char* renderEffectId(unsigned index);
// The effect's label in the current language; "" above 4.
const char* renderEffectLabel(unsigned index);
// The scene-size rule for what a person types: 64..1920 by 64..1080, even.
void clampSceneSize(int& width, int& height);
// The aspect label of a preset scene size, "" for any other size.
const char* sceneSizeAspect(int width, int height);

// Deep equality of two JSON values; object members are matched by key in
// any order.
bool jsonValuesEqual(const JsonValue& a, const JsonValue& b);

}  // namespace klu
