// `--selftest-panes`: the Help, Find in Project, Guide and Font panes and the
// Project Settings sheet, each group on its own copy of a starter, driven
// headless as a person and a screen reader would, one line a check.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

// What every group of the panes self-test is handed.
struct PanesRun {
  Checks& checks;
  std::string folder;     // the scratch folder, absolute
  std::string resources;  // the resources folder beside the program
  const KLUPlatform* platform = nullptr;
  std::vector<std::string>* links = nullptr;  // the links the browser would have been given
};

void panesHelpGroup(PanesRun& run);
void panesFindGroup(PanesRun& run);
void panesGuideGroup(PanesRun& run);
void panesFontGroup(PanesRun& run);

int runPanesSelfTest(const std::string& folder, FILE* out);
int runPanesSelfTestEntry(const ModeCall& call);

// The project file the font group makes its copy from: a starter given a
// bitmap font "screenshot", written into `to`; false when it can't be made.
bool writeFontProject(const std::string& resources, const std::string& to);
// A font file of this machine the Font pane is made from; empty when there is none.
std::string fixtureFontPath();

}  // namespace klshell
