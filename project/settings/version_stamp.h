// The version stamp of settings.keltoproj: "kelto" {"needs", "wrote"}, which
// program version last wrote the project and the least version that runs
// everything it uses; how that need is worked out from the project's files,
// and the test whether a project needs a newer program than this one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "project/session/file_map.h"
#include "support/json/json_value.h"
#include "support/program_version.h"

namespace klu {

// The least version a project's files need and the use that needs it
// (empty when nothing beyond the program's own version is used).
struct VersionNeeds {
  std::string version = kProgramVersion;
  std::string feature;
};

struct VersionStamp {
  bool found = false;  // the settings are an object whose "kelto" is an object
  std::string wrote;
  std::string needs;
};

// "26.7".
const char* programVersion();
// The newest version whose features this program knows ("26.8"), worked out
// once from the file-kind table and the checker's feature table.
const std::string& newestKnownVersion();

VersionStamp readVersionStamp(const char* text, size_t length);
// The stamp's "needs" when it is newer than the newest known version, else "".
std::string newerVersionNeeded(const char* text, size_t length);
// Brings the stamp of the parsed settings up to date; true when it changed
// the value. A need this program cannot judge is never lowered.
bool updateVersionStamp(JsonValue& settings, const std::string& needs, const char* wrote, const char* newestKnown);
bool stampVersion(JsonValue& settings, const std::string& needs);
// The settings text as it leaves the session: unchanged when it is not a
// JSON object or already carries the right stamp, else rewritten in the
// settings layout with the stamp.
std::string stampedSettingsText(const char* text, size_t length, const std::string& needs);

// Takes the version (and the use that needs it) when newer than the need so far.
void raiseVersionNeeds(VersionNeeds& needs, std::string_view version, std::string_view feature);
// Raises the need by the file-kind table for one top-level file.
void raiseForFileKinds(VersionNeeds& needs, const std::string& path, const std::vector<uint8_t>& bytes);
// What the top-level tilemaps and scripts of the files need.
VersionNeeds computeVersionNeeds(const game::FileMap& files);
std::string projectVersionNeeds(const game::FileMap& files);

}  // namespace klu
