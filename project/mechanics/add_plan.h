// Planning the addition of a mechanic to the open project, changing
// nothing: either why it cannot be added (a status and a message in the
// person's language), or the mechanics that go in (required ones first, the
// asked one last) with the file and settings changes that put them there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/assets/asset_change.h"
#include "project/settings/project_settings.h"

namespace klu::game {
class Session;
}

namespace klu::mechanics {

enum AddStatus : uint8_t {
  kCanAdd = 0,
  kUnavailable = 1,
  kFilesMissing = 2,
  kAlreadyAdded = 3,
  kFileExists = 4,
  kSecondGate = 5,
  kPackMissing = 6,
  kGameFunctionMissing = 7,
  kComponentClash = 8,
  kEngineNameMissing = 9,
  kNewerLanguage = 10,
  kDoesNotCompile = 11,
};

struct AddPlan {
  uint8_t status = kCanAdd;
  std::string message;               // empty when status is 0
  std::vector<std::string> ids;      // in the order they are added
  game::AssetChangeList changes;     // to commit in order, as one undo step
};

// A component the planner already knows: its field names sorted, and who
// defines it (a project file, or the title of a mechanic planned before).
struct KnownComponent {
  std::vector<std::string> fields;
  std::string place;
};

AddPlan planAdd(game::Session& session, const std::string& id);

// The defaults, then the session's settings.keltoproj read over them.
void readSessionSettings(ProjectSettings& out, game::Session& session);

}  // namespace klu::mechanics
