/*
 * Turns one text request into an action on the window and a reply of 1 or 0. The request is
 * checked and split first, then the commands that need just the window are tried, and after them
 * those that need an open project's chrome. Key commands go through qaKeyCode, where 0 stands for
 * no key. A command that lacks a needed word, or is unknown, ends in 0.
 */
#include "shells/desktop/entry/qa_channel.h"

#include <cstdlib>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell {
namespace {

struct NamedKey {
  const char* name;
  int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"TAB", 9},   {"RETURN", 13}, {"ENTER", 13}, {"ESCAPE", 27}, {"SPACE", 32}, {"LEFT", 37},
    {"RIGHT", 39}, {"UP", 38},    {"DOWN", 40},  {"HOME", 36},   {"END", 35},   {"PRIOR", 33},
    {"NEXT", 34}, {"DELETE", 46}, {"BACK", 8},   {"APPS", 93},
};

// Splits at spaces alone: a tab stays inside its word, and a text of nothing but spaces gives no
// words.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

int qaKeyCode(const std::string& name) {
  if (name.size() == 1) {
    char c = name[0];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
    // Small letters share the capital's code, so "a" and "A" both give 65. The longer names below
    // are matched with their case.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    return 0;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return k.code;
  }
  // An empty name is fine here: name[0] then reads as NUL, no test matches, and the result is 0.
  if (name[0] == 'F' && name[1] >= '0' && name[1] <= '9') {
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return 0;
    }
    // "F5" gives 111 + 5 = 116 and "F24" gives 135. A name longer than three characters becomes
    // 99, which the range refuses, so atoi never meets a number too big for it.
    int n = name.size() > 3 ? 99 : std::atoi(name.c_str() + 1);
    return n >= 1 && n <= 24 ? 111 + n : 0;
  }
  if (name.size() > 2 && name[0] == '0' && name[1] == 'x') {
    for (size_t i = 2; i < name.size(); ++i) {
      if (!isHex(name[i])) return 0;
    }
    // A number too large for a key code is none.
    if (name.size() > 10) return 0;
    // At most eight digits are left, which fit an unsigned long; a value above 0x7FFFFFFF would
    // not fit the int and counts as no key. "0x41" gives 65.
    unsigned long code = std::strtoul(name.c_str() + 2, nullptr, 16);
    return code > 0x7FFFFFFFul ? 0 : static_cast<int>(code);
  }
  return 0;
}

std::string qaSocketPath(int pid) {
  std::string folder = channelFolder();
  return folder.empty() ? folder : folder + "/Tolvane.Kelto.QA." + std::to_string(pid);
}

namespace {

std::string commandText(const ChannelRequest& request) {
  std::string text = request.text;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == 0)) text.pop_back();
  return text;
}

}  // namespace

std::vector<std::string> qaCommandWords(const ChannelRequest& request) {
  // The limit applies to the raw text, before the line ends are dropped.
  if (request.kind != kQaKind || request.text.size() > kQaMaxBytes) return {};
  return words(commandText(request));
}

int64_t handleQaMessage(AppWindow& window, const ChannelRequest& request) {
  std::vector<std::string> w = qaCommandWords(request);
  if (w.empty()) return 0;
  std::string text = commandText(request);
  window.requestFrame();
  const std::string& command = w[0];
  if (command == "focus") {
    window.setFocusOverride(true);
    return 1;
  }
  if (command == "capture") {
    // "capture " takes eight characters, so nine is the least that holds a path. The path is cut
    // from the text and not from the words, which keeps its spaces: "capture /tmp/a b.png" saves
    // to "/tmp/a b.png".
    if (text.size() < 9) return 0;
    std::string path = text.substr(8);
    std::vector<uint32_t> rgba;
    int width = 0, height = 0;
    if (!window.renderOffscreen(&rgba, &width, &height)) return 0;
    std::vector<uint8_t> png = klu::encodePng(rgba.data(), width, height);
    return !png.empty() && writeFileSafely(path, png.data(), png.size(), nullptr) ? 1 : 0;
  }
  if (command == "key") {
    if (w.size() < 2) return 0;
    const int code = qaKeyCode(w[1]);
    if (code == 0) return 0;
    // Shift is 1, alt 4 and ctrl 8, joined as bits: "key A ctrl shift" sends 9. An unknown word
    // refuses the command before any key is sent.
    unsigned modifiers = 0;
    for (size_t i = 2; i < w.size(); ++i) {
      if (w[i] == "shift") {
        modifiers |= 1;
      } else if (w[i] == "ctrl") {
        modifiers |= 8;
      } else if (w[i] == "alt") {
        modifiers |= 4;
      } else {
        return 0;
      }
    }
    return window.sendQaKey(unsigned(code), modifiers) ? 1 : 0;
  }
  if (command == "fieldkey") {
    if (w.size() < 2) return 0;
    const int code = qaKeyCode(w[1]);
    return code != 0 && window.sendKeyToEditBox(unsigned(code)) ? 1 : 0;
  }
  if (command == "home") {
    window.showHome();
    return 1;
  }
  if (command == "project") {
    window.showProject();
    return 1;
  }
  // The other commands need an open project.
  WindowProject* project = window.project();
  KLUChrome* chrome = project ? project->workspace() : nullptr;
  if (chrome == nullptr) return 0;
  if (command == "perform" && w.size() >= 2) {
    window.showProject();
    const int ran = klu_chrome_run_command(chrome, w[1].c_str());
    window.refresh();
    SdlWindow::postMessage(kMessageDeferredWork, 0);
    return ran ? 1 : 0;
  }
  if (command == "open" && w.size() >= 3) {
    klu_chrome_open_file(chrome, w[1].c_str(), int(std::atol(w[2].c_str())));
    window.refresh();
    return 1;
  }
  if (command == "workspace" && w.size() >= 2) {
    klu_chrome_set_workspace(chrome, unsigned(std::atol(w[1].c_str())));
    window.refresh();
    return 1;
  }
  if (command == "save") {
    window.openSaveSheet(0);
    return 1;
  }
  if (command == "export" && w.size() >= 2) {
    // Web, desktop and share are the only kinds.
    const long kind = std::atol(w[1].c_str());
    // Tested while still signed, since a negative number would turn into a large unsigned kind.
    if (kind < 0 || kind > 2) return 0;
    window.openExport(unsigned(kind));
    return 1;
  }
  // The project settings, packs and mechanics sheets have no view in the core yet.
  return 0;
}

}  // namespace klshell
