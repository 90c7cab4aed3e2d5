// The home group of the app self-test: the shell's home library with its two
// home views, in scratch folders of its own, driven as a person would from a
// first run through New Project, the save sheet, a game and a snippet, Delete,
// Rename, a project from elsewhere that goes missing, to a folder project
// edited and saved, each outcome checked in the views, the list, on disk and
// in the preferences.
#pragma once

#include <string>

#include "ui/c_interface/klu_handles.h"
#include "ui/view/platform_record.h"

namespace klshell {

struct Checks;
class HomeLibrary;
class ProjectSession;

// Check lines into `c`; the result carries nothing.
int homeSelfTest(Checks& c, const std::string& folder, const KLUPlatform& platform);
// How many projects the library's folder holds.
int libraryProjectCount(const HomeLibrary& library);
// The save sheet opened for the current project, its Save clicked and the events
// performed; whether the project now has a path and the sheet is down.
bool saveThroughSheet(HomeLibrary& library, KLUView* sheetView, ProjectSession* current);

}  // namespace klshell
