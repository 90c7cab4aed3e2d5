// One undoable edit of the project's files or settings, as the asset
// registry applies, journals and undoes it. A list of them is one undo group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::game {

enum AssetChangeKind : uint8_t {
  kAddFile = 1,
  kRemoveFile = 2,
  kRenameFile = 3,
  kReplaceFile = 4,
  kSettingsChange = 5,
};

struct AssetChange {
  uint8_t kind = 0;
  std::string id;       // the asset id; "settings.keltoproj" for settings
  std::string name;     // the file's path
  std::string newName;  // the target of a rename
  std::vector<uint8_t> bytes;     // added, removed or new content; a settings change's text
  std::vector<uint8_t> oldBytes;  // the content a replace takes away

  // A settings change (kind 5) carrying the change's text form.
  static AssetChange settings(const std::string& changeText);
  // The change that takes this one back.
  AssetChange inverted() const;
};

using AssetChangeList = std::vector<AssetChange>;

// The id a file gets when nothing else gives it one: the same name always
// gives the same UUID text.
std::string assetIdForPath(const std::string& name);
// Not empty, no "/", ":" or backslash, not starting with ".", not
// "settings.keltoproj", and a name every system's folders can hold (no
// control bytes, none of < > " | ? *, no device name such as "CON.png", no
// trailing dot or space).
bool isValidFileName(const std::string& name);

}  // namespace klu::game
