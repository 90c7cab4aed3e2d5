// A web build opened as a person opens it: a static server on 127.0.0.1 over
// its folder and headless Chromium on the page, with the page's console.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/shells/test_support/child_process.h"

namespace klshell::test {

// A fresh folder under the temporary folder, removed with everything in it.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

std::vector<uint8_t> readBytes(const std::filesystem::path& path);

// A screenshot's pixels as 0xRRGGBBAA words; false when it is no PNG.
bool readScreenshot(const std::filesystem::path& path, std::vector<uint32_t>* words, int* width, int* height);

// A screenshot read whole: no pixels, 0 by 0, when it is no PNG.
struct Screenshot {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
Screenshot readScreenshot(const std::filesystem::path& path);

// The runtime folder beside the program this build made (runtimes/WebFull).
std::filesystem::path webRuntimeFolder();

// The runtime's three files and game.kelto with these bytes, in `site`.
void layOutWebBuild(const std::filesystem::path& site, const std::vector<uint8_t>& package);

// Serves the folder at a port the system picks, until destroyed; port 0 when it did not start.
class StaticServer {
 public:
  explicit StaticServer(const std::filesystem::path& folder);
  ~StaticServer();
  StaticServer(const StaticServer&) = delete;
  StaticServer& operator=(const StaticServer&) = delete;
  int port() const { return port_; }
  std::string url(const std::string& page) const;

 private:
  Child child_;
  int port_ = 0;
};

// What headless Chromium saw of a page: its title once it was done, every
// console line, and the console's errors and warnings, uncaught exceptions
// and failed loads.
struct PageVisit {
  bool opened = false;
  std::string title;
  std::vector<std::string> console, errors;
  std::vector<std::string> values;  // the JSON of each "value" action, in order
  std::string log;  // the driver's own output, for a failure's message
};

// Opens the address in a window of that size and waits (90 s at most) until the
// title starts with a word of `doneWords` (comma-separated) or the page shows
// a message; with a screenshot path, takes the window's picture there. With
// actions (the JSON chromium_page.py reads), drives the page by them first.
PageVisit openInChromium(const std::filesystem::path& profile, const std::string& url, int width, int height,
                         const std::string& doneWords, const std::string& screenshot = "",
                         const std::string& actions = "");

// Steps of the actions chromium_page.py takes, and the actions of those steps
// after a script run in the page before its own.
std::string actionStep(const std::string& name, const std::string& text);
std::string actionPause(const char* seconds);
std::string actionKey(const char* code, bool down, int modifiers = 0);  // Alt 1, Ctrl 2, Meta 4, Shift 8
std::string pageActions(const std::string& prepare, const std::vector<std::string>& steps);

// An expression true once the runtime's page has drawn a 320 by 180 game at its own size.
extern const char* const kGameShown;

// A script for `prepare` that taps whatever the page connects to the
// speakers with an analyser and keeps the loudest sample heard in the
// page's `keltoLoudest`.
extern const char* const kAudioTap;

// A script for `prepare` that keeps, in the page's `keltoSpeakers`, the kind
// of each node the page connects to the speakers, and records what such a
// node plays: from its first sound on, up to `keltoWanted` stereo frames
// (8192 unless set), left and right in turn in `keltoHeard`.
extern const char* const kAudioRecorder;

}  // namespace klshell::test
