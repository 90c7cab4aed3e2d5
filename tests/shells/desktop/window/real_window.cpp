/*
 * Drives a real kelto process for the window tests and reads back what it draws. A ProjectWindow
 * launches the program on a project folder, then keeps the QA socket and the X window id found by
 * start(), which the later calls depend on. Commands travel over the socket, while mouse and keys
 * go through xdotool child processes on the fixture's own X display. Screenshots from either route
 * land as PNG files in the runtime folder and come back as a Picture, in which largestPatch finds
 * a coloured area whose cell centres can serve as points for click and drag.
 */
#include "tests/shells/desktop/window/real_window.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "shells/desktop/entry/qa_channel.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/ui/c_interface/workspace/chrome_probe.h"
#include "ui/workspace/pane_kinds.h"

namespace klshell::test {

Picture readPng(const std::string& path) {
  Picture p;
  std::vector<uint8_t> bytes;
  // An unreadable file leaves the pixels null and the size 0, which Picture::empty() reports, so
  // there is no separate error result.
  if (readWholeFile(path, bytes)) klu::decodePng(bytes.data(), int(bytes.size()), p.pixels, &p.width, &p.height);
  return p;
}

Patch largestPatch(const Picture& p, uint32_t colour, int columns, int rows) {
  Patch s;
  s.columns = columns;
  s.rows = rows;
  // Without this return, max_element below would be dereferenced on an empty range. The untouched
  // Patch has right at -1 and left at 1 << 30, so found() is false.
  if (p.empty()) return s;
  std::vector<int> across(size_t(p.width), 0), down(size_t(p.height), 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) == colour) {
        ++across[size_t(x)];
        ++down[size_t(y)];
      }
  const int tallest = *std::max_element(across.begin(), across.end());
  const int widest = *std::max_element(down.begin(), down.end());
  // With a 320 x 180 patch the fullest column counts 180, so a column needs more than 90. A 32 x
  // 18 thumbnail beside it adds only 18 to each of its own columns and does not widen the span.
  for (int x = 0; x < p.width; ++x)
    if (tallest > 0 && across[size_t(x)] > tallest / 2) {
      s.left = std::min(s.left, x);
      s.right = std::max(s.right, x);
    }
  for (int y = 0; y < p.height; ++y)
    if (widest > 0 && down[size_t(y)] > widest / 2) {
      s.top = std::min(s.top, y);
      s.bottom = std::max(s.bottom, y);
    }
  return s;
}

bool writeProject(const std::string& folder, const std::string& title, const std::vector<ProjectFile>& files) {
  if (!ensureFolder(folder)) return false;
  std::vector<ProjectFile> all = files;
  all.push_back({"main.py", "SPEED = 1\n"});
  // The title goes into the JSON unescaped, so it must hold no quotes or backslashes.
  all.push_back({"settings.keltoproj", "{\n  \"title\": \"" + title +
                                           "\",\n  \"sceneSize\": {\"width\": 320, \"height\": 180},\n"
                                           "  \"kelto\": {\"needs\": \"26.7\", \"wrote\": \"26.7\"}\n}\n"});
  for (const ProjectFile& f : all) {
    const size_t slash = f.first.rfind('/');
    // For "art/cat.png" the slash is at 3, so folder/art is made before the file is written; a
    // name without a slash needs only the project folder.
    if (slash != std::string::npos && !ensureFolder(folder + "/" + f.first.substr(0, slash))) return false;
    if (!writeFileSafely(folder + "/" + f.first, f.second.data(), f.second.size(), nullptr)) return false;
  }
  return true;
}

KLUPaneFrame codePaneFrame() {
  KLUChrome* model = klu_chrome_create(nullptr);
  klu_chrome_resize(model, kWindowWidth, kWindowHeight);
  klu_chrome_frame(model, 0);
  const KLUPaneFrame code = chrome_probe::paneOfKind(model, klu::kPaneCode);
  klu_chrome_destroy(model);
  return code;
}

std::vector<std::string> keysOf(const std::string& text) {
  std::vector<std::string> out;
  // Letters and digits are their own key names, so "x.y(" becomes x, period, y, parenleft. Other
  // punctuation needs a branch of its own here before a test can type it.
  for (char c : text) {
    if (c == '.') out.push_back("period");
    else if (c == '(') out.push_back("parenleft");
    else if (c == '"') out.push_back("quotedbl");
    else if (c == ' ') out.push_back("space");
    else if (c == '#') out.push_back("numbersign");
    else out.push_back(std::string(1, c));
  }
  return out;
}

ProjectWindow::ProjectWindow(int width, int height) : width_(width), height_(height) {
  // This folder is passed to the program as XDG_RUNTIME_DIR, which must be accessible to its owner
  // alone.
  chmod(runtime_.path().c_str(), 0700);
}

ProjectWindow::~ProjectWindow() {
  // close() sets the pid to 0, so a test that has already closed the window does not signal the
  // process twice.
  if (child_.pid > 0) close();
}

bool ProjectWindow::start() {
  if (!x_.ok()) return false;
  // From here on a false return leaves the child running, and the destructor ends it.
  child_ = startChild({keltoProgram(), project(), "--new-instance", "--qa-channel", "--no-audio", "--scale", "1",
                       "--size", std::to_string(width_) + "," + std::to_string(height_), "--at", "0,0"},
                      {x_.displayVariable(), "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + runtime(),
                       "DBUS_SESSION_BUS_ADDRESS", "KELTO_SHELL_PREFS=" + prefs(), "LANG=C.UTF-8"});
  if (child_.pid <= 0) return false;
  socket_ = waitForQaSocket(runtime(), child_.pid);
  if (socket_.empty()) return false;
  ChildResult found =
      runChild({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelto"}, {{x_.displayVariable()}});
  if (found.exitCode != 0) return false;
  // The search prints one id per line and the first is kept: "41\n42\n" gives "41".
  window_ = found.out.substr(0, found.out.find('\n'));
  return !window_.empty();
}

int64_t ProjectWindow::qa(const std::string& command) {
  int64_t reply = 0;
  // A reply of -1 from the program itself cannot be told apart from a failed request.
  return sendChannelRequest(socket_, kQaMark, kQaKind, command, 5000, &reply) ? reply : -1;
}

namespace {

// A copy of the shot in the folder KELTO_KEEP_SHOTS names, to look at.
void keep(const std::string& path, const std::string& name) {
  const char* folder = std::getenv("KELTO_KEEP_SHOTS");
  std::vector<uint8_t> bytes;
  // Without the variable nothing is copied, and a failed copy is ignored, so the test's result
  // does not depend on it.
  if (folder && readWholeFile(path, bytes)) writeFileSafely(std::string(folder) + "/" + name, bytes.data(), bytes.size(), nullptr);
}

}  // namespace

Picture ProjectWindow::capture(const std::string& name) {
  const std::string path = runtime() + "/" + name;
  // The program writes the file itself, so it is read only after the reply 1.
  if (qa("capture " + path) != 1) return Picture{};
  keep(path, name);
  return readPng(path);
}

Picture ProjectWindow::onScreen(const std::string& name) {
  const std::string path = runtime() + "/" + name;
  if (access("/usr/bin/import", X_OK) != 0) return Picture{};
  // PNG24 with depth 8 gives plain RGB without alpha, so colours can be compared exactly.
  ChildResult r = runChild({"/usr/bin/import", "-window", window_, "-depth", "8", "PNG24:" + path}, {{x_.displayVariable()}});
  if (r.exitCode != 0) return Picture{};
  keep(path, name);
  return readPng(path);
}

bool ProjectWindow::drag(const std::vector<WindowPoint>& points) {
  if (points.size() < 2) return false;
  // Coordinates are cut to whole pixels, 100.7 to 100, and count from the window's corner.
  auto n = [](float v) { return std::to_string(int(v)); };
  // The whole gesture is one xdotool command line, so its steps run in order within a single
  // process.
  std::vector<std::string> args = {"/usr/bin/xdotool", "mousemove", "--window", window_, n(points[0].x),
                                   n(points[0].y),    "sleep",     "0.2",      "mousedown", "1"};
  for (size_t i = 1; i < points.size(); ++i)
    args.insert(args.end(), {"sleep", "0.1", "mousemove", "--window", window_, n(points[i].x), n(points[i].y)});
  args.insert(args.end(), {"sleep", "0.2", "mouseup", "1", "sleep", "0.2"});
  return runChild(args, {{x_.displayVariable()}}).exitCode == 0;
}

bool ProjectWindow::click(const WindowPoint& at) {
  return runChild({"/usr/bin/xdotool", "mousemove", "--window", window_, std::to_string(int(at.x)),
                   std::to_string(int(at.y)), "sleep", "0.1", "click", "1", "sleep", "0.2"},
                  {{x_.displayVariable()}})
             .exitCode == 0;
}

bool ProjectWindow::keys(const std::vector<std::string>& names) {
  // Waiting for the focus first keeps the opening keys from being lost; an empty list only focuses
  // the window.
  std::vector<std::string> args = {"/usr/bin/xdotool", "windowfocus", "--sync", window_};
  for (const std::string& k : names) args.insert(args.end(), {"key", "--window", window_, k, "sleep", "0.1"});
  return runChild(args, {{x_.displayVariable()}}).exitCode == 0;
}

bool ProjectWindow::xdotool(std::vector<std::string> args) {
  for (std::string& a : args)
    if (a == "{window}") a = window_;
  args.insert(args.begin(), "/usr/bin/xdotool");
  return runChild(args, {{x_.displayVariable()}}).exitCode == 0;
}

int ProjectWindow::close() {
  if (child_.pid <= 0) return -1;
  child_.kill(SIGTERM);
  const int code = child_.wait(20000);
  // The forced kill does not change the result: the negative code from the first wait is still
  // returned, so the test can tell that the program did not end by itself.
  if (code < 0) {
    child_.kill(SIGKILL);
    child_.wait(5000);
  }
  child_.pid = 0;
  return code;
}

}  // namespace klshell::test
