// `kelto --selftest-autosave DIR [--warp]`: the autosave's promises proven
// from the files on disk, in hidden application windows driven as a person
// and the desktop would: a placed project (the pause, the timer, Ctrl+S,
// focus lost, a failed write and its retry, closing), what a running game
// stored, a project a newer Kelto made, unsaved projects kept beside the
// preferences, and a second copy of the program killed 1.5 s after an edit
// (the child mode `--autosave-kill`).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/window/window_options.h"
#include "shells/desktop/selftest/self_test_checks.h"

namespace klshell {

class AppWindow;
class ProjectSession;

// The scratch folder made absolute and the folders every test window uses.
struct AutosaveRun {
  Checks checks;
  std::string folder;  // F
  std::string prefs, library, unsaved;
  bool warp = false;
};

// What every test window of the mode is made with: hidden, dark, 1280 x 800, the home.
WindowOptions testWindowOptions(const std::string& prefs, const std::string& library, bool warp);
// A window with the test options on that project (the home when the path is empty), its
// switches set and 3 frames pumped; null when it can't be made.
std::unique_ptr<AppWindow> openWindowOn(const AutosaveRun& run, const std::string& project);
// The window's project session; null without one.
ProjectSession* sessionOf(AppWindow* window);
// Frames while the window has its handle, its events handled before each and once after.
void pumpWindow(AppWindow* window, int frames);
// The window's events for that many seconds of the real clock, 10 ms apart: its timers fire, nothing else.
void pumpFor(AppWindow* window, double seconds);
// Types the text at the start of the project's code pane, as a person would; false without one.
bool typeIntoCode(AppWindow* window, const std::string& text);
// What the chrome's title says beside the project's name ("Not saved"); "(no session)" or
// "(no chrome.title)" when there is no title to read.
std::string chromeTitle(AppWindow* window);
// The named file's bytes inside the .kelto package at the path; empty when either is missing.
std::string readFileInPackage(const std::string& path, const std::string& name);
std::string firstLine(const std::string& text);
bool startsWith(const std::string& text, const std::string& prefix);
// The names of the folder's entries that are not folders.
std::vector<std::string> listFiles(const std::string& folder);
// A listed name ends with ".saving".
bool hasSavingFile(const std::string& folder);
// The window goes without being asked anything; the holder is emptied.
void closeTestWindow(std::unique_ptr<AppWindow>& window);
// A new unsaved project from the Blank starter in the window, as the home makes one.
bool newUnsavedFromBlank(AppWindow* window);
// The autosave clock, which the shell stamps edits and ticks the autosave with.
double autosaveClock();

// The groups, in their order.
bool placedProjectChecks(AutosaveRun& run);
void storedValueChecks(AutosaveRun& run);
void newerProjectChecks(AutosaveRun& run);
bool unsavedProjectChecks(AutosaveRun& run);
void killChecks(AutosaveRun& run);

// One run of the child mode; true when it said "typed" and was still running when killed.
bool runKillChild(const std::string& killFolder, const std::string& project, const std::string& text,
                  const std::string& prefs, const std::string& library, bool warp, std::string* log);
// The child mode: opens the project (or a new unsaved one), types the line, then only runs its loop.
int runAutosaveKill(const std::string& project, const std::string& text, const std::string& prefs,
                    const std::string& library, bool warp, FILE* out);

int runAutosaveSelfTest(const std::string& folder, bool warp, FILE* out);
int runAutosaveSelfTestEntry(const ModeCall& call);
int runAutosaveKillEntry(const ModeCall& call);

}  // namespace klshell
