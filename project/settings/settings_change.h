// One undoable edit of a project's settings: what changes, its value before
// and after, and a one-line text form in which it travels inside the
// project's undo history. Applying it is the settings model's job
// (project_settings.h): a change is refused when its value before has moved on.
#pragma once

#include <cstdint>
#include <string>

namespace klu {

enum SettingsChangeKind : uint8_t {
  kSettingsText = 1,
  kSettingsSize = 2,
  kSettingsSwitch = 3,
  kSettingsNumber = 4,
  kSettingsRemovePack = 5,
  kSettingsAddPack = 6,
  kSettingsRemoveMechanic = 7,
  kSettingsAddMechanic = 8,
  kSettingsRawJson = 9,
};

enum SettingsField : uint8_t {
  kFieldTitle = 1,
  kFieldCreator = 2,
  kFieldSceneSize = 3,
  kFieldRenderEnabled = 4,
  kFieldEffectEnabled = 5,
  kFieldEffectIntensity = 6,
  kFieldDefaultPalette = 7,
  kFieldMainScript = 8,
  kFieldPacks = 10,
  kFieldMechanics = 11,
  kFieldJson = 12,
};

struct SettingsChange {
  uint8_t kind = 0;
  uint8_t field = 0;
  uint8_t index = 0;
  std::string key;
  std::string before;
  std::string after;
  int32_t widthBefore = 0;
  int32_t heightBefore = 0;
  int32_t widthAfter = 0;
  int32_t heightAfter = 0;
  bool switchBefore = false;
  bool switchAfter = false;
  double numberBefore = 0;
  double numberAfter = 0;

  // A JSON array of 14 elements on one line.
  std::string toText() const;
  // Reads the text form back; `out` is untouched when it answers false (not
  // an array of exactly 14 elements, or a kind outside 1 to 9).
  static bool parse(const std::string& text, SettingsChange& out);
  // The change that takes this one back.
  SettingsChange inverted() const;
  // True when applying it would change nothing (kinds 1 to 4 and 9 only).
  bool isNoOp() const;
};

}  // namespace klu
