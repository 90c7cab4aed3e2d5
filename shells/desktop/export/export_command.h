// `kelto --export PROJECT OUT [--desktop]`: builds a game (a .kelto package or
// a project folder) without the window, writes the build as the folder OUT and
// as OUT.zip, and lists what it wrote and which needed files it did not find.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/export/export_step.h"
#include "shells/desktop/base/mode_call.h"

namespace klshell {

// 0 when the build was written, else 1.
int runExportMode(const std::string& package, const std::string& output, bool desktop, FILE* out,
                  const ExportPlaces& places);
int runExportModeEntry(const ModeCall& call);

}  // namespace klshell
