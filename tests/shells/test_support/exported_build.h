// A project exported as a person exports it, and its frames as each build
// shows them beside the preview's own: the desktop build unpacked by unzip
// and run under an X server with captures, the web build served from
// 127.0.0.1 and stepped in headless Chromium, the preview a game session on
// the project's own package.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/shells/test_support/child_process.h"

namespace klshell::test {

struct Frame {
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA
  int width = 0, height = 0;
};

// The preview's pictures of the frames (in rising order), stepped one frame
// at a time; empty pictures past a frame the game did not reach.
std::vector<Frame> previewFrames(const std::vector<uint8_t>& project, const std::vector<unsigned>& frames);

// The project as a new one made from a starter or game of the catalogue:
// the package beside the program with the catalogue's request applied
// (`include` the mechanics the catalogue adds); empty when it failed.
std::vector<uint8_t> projectFromCatalogue(const std::string& resource, const std::string& request);

struct ExportedBuild {
  std::vector<uint8_t> archive;  // the ZIP the Export sheet writes
  std::string executable;        // the desktop build's player entry
  std::string error;             // why the build failed, when `archive` is empty
};

// The project built for the web (kind 0) or the desktop (kind 1) with the
// runtimes and resources beside the program.
ExportedBuild exportProject(int kind, const std::vector<uint8_t>& project);

// The desktop build unpacked into `folder` and its player run on the X
// server to capture the frames; `log` gets the player's output.
std::vector<Frame> desktopFrames(const XServer& x, const ExportedBuild& build, const std::string& folder,
                                 const std::vector<unsigned>& frames, std::string* log);

// The web build unpacked into `folder`, served and opened with the frames
// listed (each `width` x `height`), each frame's picture cut from the page's
// screenshot; `log` gets the page's errors and the driver's output.
std::vector<Frame> webFrames(const ExportedBuild& build, const std::string& folder,
                             const std::vector<unsigned>& frames, int width, int height, std::string* log);

// How many pixels differ; the sizes must be equal too (else all differ).
int differingPixels(const Frame& a, const Frame& b);

}  // namespace klshell::test
