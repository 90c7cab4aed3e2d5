// What the live MCP host reads and tells of a project open in the window:
// its core game, where it lives, its name and id, and the window's editors
// to bring up to date before a tool reads files and after one changed them.
#pragma once

#include <string>
#include <vector>

#include "ui/c_interface/klu_handles.h"

namespace klshell {

class McpLiveProject {
 public:
  virtual ~McpLiveProject() = default;
  virtual KLUGame* game() = 0;
  // The project folder or package file; empty when never saved.
  virtual std::string path() const = 0;
  virtual std::string name() const = 0;
  virtual std::string id() const = 0;
  // The editors' unsaved text into the project's files.
  virtual void flushEditors() {}
  // Files an AI tool changed, for the editors that show them.
  virtual void takeChangedFiles(const std::vector<std::string>& paths) { (void)paths; }
  // The folder's symbolic links, left out of the project: a read of one is refused by name.
  virtual std::vector<std::string> leftOutLinks() const { return {}; }
};

}  // namespace klshell
