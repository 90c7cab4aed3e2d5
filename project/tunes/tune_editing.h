// What the settings editors stand on: the project's tune() settings listed
// by mechanic and script, and a chosen value written back into the script's
// literal as one undoable project edit; plus a mechanic's reset to its
// defaults and its "Run automatically" switch.
#pragma once

#include <string>
#include <vector>

#include "project/settings/project_settings.h"
#include "project/tunes/tunes.h"

namespace klu::game {
class Session;
}

namespace klu::tunes {

struct TuneEdit {
  std::string name;
  double value = 0;
};

// The project's mechanics (each listed one whose module file is there),
// then, with scripts, its other top-level scripts that declare a setting:
// main.py first, the rest in path order.
std::vector<Group> collect(game::Session& session, bool withScripts);

// The defaults, then the session's settings.keltoproj read over them.
void loadSettings(ProjectSettings& settings, game::Session& session);

// Rewrites the literals of the named settings in the module's current text
// as one undo step; false, changing nothing, when no literal changes.
bool writeValues(game::Session& session, const std::string& moduleFile, const std::vector<TuneEdit>& edits);
bool writeValue(game::Session& session, const std::string& moduleFile, const std::string& name, double value);

// Writes the defaults the mechanic's manifest gives into its module.
bool resetMechanic(game::Session& session, const std::string& mechanicId);

// Sets the mechanic's "auto" in settings.keltoproj (true by leaving it out).
bool setMechanicAuto(game::Session& session, const std::string& mechanicId, bool automatic);

// "<module>.update()", the line a game calls a mechanic's update with when
// the mechanic does not run by itself.
std::string updateCallText(const Group& group);

}  // namespace klu::tunes
