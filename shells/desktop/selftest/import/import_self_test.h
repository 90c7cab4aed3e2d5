// `kelto --selftest-import DIR [--warp]`: files written as other programs
// leave them come into a project through every way a hidden application
// window offers: dropped on it, File › Import, the Files pane's Import
// Files…, and the Files pane's row menus (Rename…, Delete with Edit › Undo,
// Copy Name, Replace With… with the sprite editor's Replace sheet). The
// window's dialogs, menus, trash and clipboard are answered by its hooks.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/self_test_checks.h"

namespace klshell {

class AppWindow;
class ProjectSession;
struct PaneInfo;

// What the run keeps: the window, the answers its hooks give and what they recorded.
struct ImportRun {
  Checks checks;
  AppWindow* window = nullptr;
  std::string dir, files;  // the scratch folder and its fixtures' folder
  std::string wantedRow;   // the menu row the next menu is answered with
  std::vector<std::string> lastMenuRows;
  std::vector<std::string> recycled;
  std::string missing;
  std::vector<std::string> clipboard;
  int importAsked = 0;
  std::vector<std::string> importAnswer;
  int pictureAsked = 0;
  std::string pictureAnswer;
};

ProjectSession* importSession(ImportRun& run);
// Frames of the window, its events handled before each and once after.
void importFrames(ImportRun& run, int frames);
bool isProjectFile(ImportRun& run, const std::string& path);
// The shown Files pane; false without one.
bool filesPane(ImportRun& run, PaneInfo* out);
// A secondary click at (x, y) of the Files pane, its menu answered with the row; whether it was there.
bool chooseFromFilesMenu(ImportRun& run, float x, float y, const std::string& row);
// The same on the row of a project file.
bool chooseFromRowMenu(ImportRun& run, const std::string& path, const std::string& row);
std::string joined(const std::vector<std::string>& texts, const char* separator);

// The groups after the drop: false when the Files pane is not there, which ends the run.
bool filesPaneChecks(ImportRun& run);
void replaceWithChecks(ImportRun& run);

int runImportSelfTest(const std::string& folder, bool warp, FILE* out);
int runImportSelfTestEntry(const ModeCall& call);

}  // namespace klshell
