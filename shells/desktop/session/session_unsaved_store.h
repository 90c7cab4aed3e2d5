// The unsaved-projects store: projects that were never saved to a file or
// folder kept as a package and a one-line JSON sidecar (id and name) each,
// in one folder whose contents are the store, so they outlive a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

struct UnsavedProject {
  std::string id;    // never empty
  std::string name;  // "My Game" when the sidecar has none
  std::string path;  // the package file
  uint64_t modified = 0;  // the package's write time, nanoseconds since 1970
};

// Letters, digits and '-' of the id kept, every other byte '_'; "untitled" when empty.
std::string unsavedFileStem(const std::string& id);
std::string unsavedPackagePath(const std::string& folder, const std::string& id);
// {"id": ..., "name": ...} and a line feed; bytes below 0x20 as \u00XX.
std::string unsavedSidecarText(const std::string& id, const std::string& name);
// The sidecar first, then the package, each replaced safely on its own.
bool saveUnsavedProject(const std::string& folder, const std::vector<uint8_t>& package, const std::string& id,
                        const std::string& name, std::string* error);
// Every stored project with a readable sidecar, newest first.
std::vector<UnsavedProject> listUnsavedProjects(const std::string& folder);
bool findUnsavedProject(const std::string& folder, const std::string& id, UnsavedProject* out);
void discardUnsavedProject(const std::string& folder, const std::string& id);

}  // namespace klshell
