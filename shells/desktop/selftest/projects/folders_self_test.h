// `kelto --selftest-folders DIR`: folder projects without a window: Keep as
// File or Folder through the home's save sheet, then how a folder project is
// written (only what changed, renames, deletes through the trash once, what
// Kelto never read left alone).
#pragma once

#include <string>

#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ProjectSession;

// One frame, then hover, press and release at the centre of the element of that id, and one more frame.
bool clickAccessNode(KLUView* view, const char* key);
// "" when the folder holds the project's top-level files (settings.keltoproj by name alone), else the first difference.
std::string compareFolderWithProject(ProjectSession& session, const std::string& folder);
// The file's bytes as text; "(none)" when it can't be read.
std::string readDiskText(const std::string& path);

void keepAs(Checks& checks, const std::string& folder, const KLUPlatform& platform);
void folderWrites(Checks& checks, const std::string& folder, const KLUPlatform& platform);

int runFoldersSelfTest(const std::string& folder, FILE* out);
int runFoldersSelfTestEntry(const ModeCall& call);

}  // namespace klshell
