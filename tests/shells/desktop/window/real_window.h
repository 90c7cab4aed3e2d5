// What the tests of the real kelto window share: a project folder written
// for it, the program started on it under an X server of its own with its
// QA channel, and a person's mouse and keys sent through the X server with
// xdotool; the window is ended with the fixture however the test ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell::test {

struct Picture {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  bool empty() const { return !pixels || width <= 0 || height <= 0; }
  uint32_t at(int x, int y) const { return (*pixels)[size_t(y) * size_t(width) + size_t(x)]; }
};

// The picture of a PNG file; empty when there is none.
Picture readPng(const std::string& path);

// A file of the project: its path inside the folder and its bytes.
using ProjectFile = std::pair<std::string, std::string>;

// A project titled `title` in `folder`: its settings, a one-line main script and the files given.
bool writeProject(const std::string& folder, const std::string& title, const std::vector<ProjectFile>& files = {});

struct WindowPoint {
  float x, y;
};

// Where the largest patch of one colour shows: the columns and rows holding
// more than half as many pixels of it as the fullest one (so a small
// thumbnail of the same colour elsewhere leaves it alone), split into
// `columns` x `rows` equal cells.
struct Patch {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int columns = 1, rows = 1;
  bool found() const { return right >= left && bottom >= top; }
  float cellWidth() const { return float(right - left + 1) / float(columns); }
  float cellHeight() const { return float(bottom - top + 1) / float(rows); }
  WindowPoint centre(int column, int row) const {
    return {float(left) + (float(column) + 0.5f) * cellWidth(), float(top) + (float(row) + 0.5f) * cellHeight()};
  }
};
Patch largestPatch(const Picture& picture, uint32_t colour, int columns = 1, int rows = 1);

// The size the real-window tests open the program's window at, in points.
inline constexpr int kWindowWidth = 1200, kWindowHeight = 800;

// Where the code pane is in a window of that size, from a chrome laid out the same way.
KLUPaneFrame codePaneFrame();

// The keys that type the text, as xdotool names them.
std::vector<std::string> keysOf(const std::string& text);

// kelto on one project folder, `width` x `height` points at scale 1 at the
// top left of the screen, with its preferences inside the runtime folder.
class ProjectWindow {
 public:
  ProjectWindow(int width, int height);
  ~ProjectWindow();
  ProjectWindow(const ProjectWindow&) = delete;
  ProjectWindow& operator=(const ProjectWindow&) = delete;

  // The project's folder; write it before `start`.
  std::string project() const { return runtime_.path() + "/Project"; }
  const std::string& runtime() const { return runtime_.path(); }
  std::string prefs() const { return runtime_.path() + "/prefs"; }
  const XServer& server() const { return x_; }
  const std::string& window() const { return window_; }

  // Starts the program; true once its QA channel and its shown window are there.
  bool start();
  // The QA command's reply; -1 when the channel did not answer.
  int64_t qa(const std::string& command);
  // What the window shows, written through the QA channel to that file name
  // in the runtime folder (and, with KELTO_KEEP_SHOTS, copied there too).
  Picture capture(const std::string& name);
  // What the X server shows of the window, taken by ImageMagick's import;
  // empty when import is missing or failed.
  Picture onScreen(const std::string& name);
  // A press at the first point, moves through the others and a release at
  // the last, with the pauses a hand leaves so the window sees each step.
  bool drag(const std::vector<WindowPoint>& points);
  // A press and a release at that point.
  bool click(const WindowPoint& at);
  // The window given the keyboard focus, then the keys ("l", "ctrl+s") pressed in turn.
  bool keys(const std::vector<std::string>& names);
  // xdotool with these arguments on the window's X server ("{window}" stands
  // for the window's id), for steps the helpers above do not cover, such as
  // holding a modifier while the mouse moves.
  bool xdotool(std::vector<std::string> args);
  // SIGTERM and the exit code (-1 when it did not end in 20 s).
  int close();

 private:
  XServer x_;
  klu::testing::TempDir runtime_;
  int width_, height_;
  Child child_;
  std::string socket_, window_;
};

}  // namespace klshell::test
