// "--selftest-preview FOLDER [--warp]": the application window, made hidden
// over a fresh copy of the Platformer sample with its clock pinned, driven
// through Run, the automatic cover, Save, the Preview's View Settings and
// render effects, the screenshot card, the game window and the home.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class AppWindow;
class ProjectSession;

// The check record of the preview self-test: the harness's lines and counts,
// the window, where pictures go, and the time the shell's clock is pinned to.
struct PreviewChecks {
  AppWindow* window = nullptr;
  Checks checks;
  std::string folder;
  double clock = 0;

  // That many window frames, each 1/30 s (and a microsecond) later on the pinned clock.
  void pump(int frames);
  // A chrome command of the open session, its requests answered; no frame.
  void command(const char* id);
  // The window's frame drawn offscreen into folder/name, as a check.
  void picture(const char* name);
  // A new screenshot of the game, 2 frames later; empty when none came.
  std::vector<uint8_t> screenshot();
  bool hasElement(const char* key);
  // The action on the Preview's element (1 press, 0x20 a slider step up), then one frame.
  bool act(const char* key, unsigned action);
  ProjectSession* session() const;
};

// The first shown game preview pane's view; null without one.
KLUView* previewView(ProjectSession& session);
// The package's cover.png; empty when the file can't be read, is no package or has none.
std::vector<uint8_t> coverInPackage(const std::string& path);
// Width and height from a PNG's header; 0 x 0 for anything else.
void pngSize(const std::vector<uint8_t>& png, int* width, int* height);

int runPreviewSelfTest(const std::string& folder, bool warp, FILE* out);
int runPreviewSelfTestEntry(const ModeCall& call);

}  // namespace klshell
