// `--selftest-packs`: how asset packs and mechanics reach a project, end to
// end and without a window: the pack library, the packs browser and the
// project settings sheet, mechanics, a game run drawing a pack's picture,
// saving, an aliased pack, and both exports with the exported player run.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/export/export_presses.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "support/zip/zip_entry.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ProjectSession;
class ProjectSheet;

// What every group of the packs self-test works on.
struct PacksRun {
  Checks& checks;
  std::string folder;  // absolute; everything the mode writes lies in it
  const KLUPlatform* platform = nullptr;
  ProjectSession* session = nullptr;  // the Blank project, for the whole run
  std::vector<std::string> commands;  // what the session asked of the shell
  std::string newMain;                // main.py drawing the pack's tile
};

void packsSheetChecks(PacksRun& run);
void packsMechanicsChecks(PacksRun& run);
void packsGameChecks(PacksRun& run);
void packsExportChecks(PacksRun& run);

int runPacksSelfTest(const std::string& folder, FILE* out);
int runPacksSelfTestEntry(const ModeCall& call);

// The starter of the resources folder with that file name, its settings listing
// the pixel_platformer pack, as package bytes; false when it can't be read.
bool starterListingPack(const std::string& starterFile, std::vector<uint8_t>* bytes);
// The Blank starter listing the pixel_platformer pack, written to `path` and opened
// as "Blank"; null when it can't be.
std::unique_ptr<ProjectSession> openBlankFixtureCopy(const std::string& path, const KLUPlatform* platform,
                                                     std::vector<uint8_t>* bytes);
// The .keltopack files of the folder that have their manifest beside them.
unsigned countPackFiles(const std::string& folder);
bool sessionHasFile(const ProjectSession& session, const char* path);
// After a frame, the node of that element id (its label into `label`); 0 when none.
int findElementLabel(KLUView* view, const char* id, std::string* label);
// Invokes the sheet's element as a screen reader does, frames the view and pumps the sheet once.
bool pressInSheet(ProjectSheet& sheet, const char* id);
// The "packs" of settings.keltoproj: each id, or id@alias.
std::vector<std::string> projectPackRefs(const ProjectSession& session);
// main.py with a spawn of the image's first 16 x 16 tile as start's first line; empty without "def start():\n".
std::string withPackTile(const std::string& main, const std::string& image);
// Runs the game 41 updates and looks for a 192 x 176 image among the picture's batches.
bool runGameForPackImage(KLUGame* game, std::string* detail);
// A Files pane over the game, 280 x 2000 points; destroyed by the caller.
KLUView* makeFilesPane(KLUGame* game, const KLUPlatform* platform);
// A project sheet of that kind over the session, its view 1280 x the height in points.
std::unique_ptr<ProjectSheet> makeSheet(int kind, ProjectSession& session, const KLUPlatform* platform,
                                        float height = 800);

}  // namespace klshell
