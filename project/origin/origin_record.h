// Where a project came from: the record "meta"/"origin" of settings.keltoproj
// with the "sha256:" digest of every tracked file, and the copies of the
// tracked scripts as they arrived under ".origin/".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/json/json_value.h"

namespace klu {

struct Origin {
  bool present = false;  // the record exists and its kind is not empty
  std::string kind;
  std::string id;
  std::string title;
  std::string version;
  std::string licence;
  std::string at;
  std::string author;
  std::string page;
  std::vector<std::pair<std::string, std::string>> files;  // tracked file, digest text
};

// ".origin/" + name + ".txt".
std::string originPath(const std::string& name);
// Not empty, not hidden, top-level, and none of "cover.png", "storage.json"
// and "settings.keltoproj".
bool isTrackedFile(const std::string& path);
// A tracked path of at least 3 bytes ending in ".py".
bool isTrackedScript(const std::string& path);
// "sha256:" and the 64 lower-case hexadecimal digits of the bytes' digest.
std::string contentDigest(const std::vector<uint8_t>& bytes);
// True for exactly "remix", "sample", "lesson", "starter" and "snippet".
bool isOriginKind(const std::string& kind);
// Reads the record from parsed settings; false without one or with an empty kind.
bool readOrigin(const JsonValue& settings, Origin& out);

}  // namespace klu
