// The settings of a new project: the starter's settings.keltoproj stamped
// with the project's identity and dates, the requested scene size and
// palette, the script runtime and the version stamp. Also the hooks through
// which a new project's art and starter mechanics are applied.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace klu::game {
class Session;
}

namespace klu::home {

// A time with whole seconds ("...T08:05:09Z") gets ".000" before its "Z";
// any other text comes back as it is; null gives "".
std::string isoTimeWithMillis(const char* time);
// Always a JSON object's compact text: settings that do not parse as one
// are replaced by a fresh object.
std::string stampProjectSettings(const char* settings, size_t length, const char* request, const char* projectId,
                                 const char* time);

}  // namespace klu::home

namespace klu::game {

// What a new project's setup does beyond its settings: the art is read and
// made by the art steps of new_project_art.h and the included mechanics are
// added by klu::game::addStarterMechanics, unless other steps are installed
// (art asked for and not made is reported).
struct NewProjectSetup {
  // True with `present` false when the request has no art, true with it set
  // for a valid art section, false for an art section that is not valid.
  bool (*readArt)(const char* request, bool* present) = nullptr;
  // True when the art was committed.
  bool (*applyArt)(Session* session, const char* request, const char* time) = nullptr;
  // True when every mechanic was added and wired; else false with why in
  // `error` (which may be null).
  bool (*addIncludes)(Session* session, const std::vector<std::string>& ids, std::string* error) = nullptr;
};

}  // namespace klu::game
