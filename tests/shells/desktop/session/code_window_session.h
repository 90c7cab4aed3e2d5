// A window's project session as the session tests drive it: a folder
// project opened with real editor views, main.py in its code pane, keys
// typed at the caret as the window hands them over, and what the person
// sees (the pane's text, the header's note, the tab, the files on disk).
#pragma once

#include <memory>
#include <string>

#include "shells/desktop/session/core_document_views.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell::test {

constexpr char kTypingMain[] = "def update():\n    if time.frame % 2 == 0:\n        print(\"tick\")\n";

inline std::string codeText(KLUView* view) {
  std::string text(klu_view_code_text(view, nullptr, 0), '\0');
  klu_view_code_text(view, text.data(), unsigned(text.size()) + 1);
  return text;
}

inline bool canUndo(KLUView* view) { return (klu_view_code_state(view) & 1) != 0; }

// One window's session on a folder project, with its code pane on main.py.
struct CodeWindowSession {
  std::unique_ptr<ProjectSession> session;
  KLUView* code = nullptr;
  int codePane = 0;
  double now = 1;

  bool openFolder(const std::string& folder) {
    std::string error;
    session = ProjectSession::openPlace(folder, nullptr, nullptr, &error);
    if (!session) return false;
    session->views = &coreDocumentViews();
    session->save = [this] { return session->writeTo(session->place, nullptr); };
    klu_chrome_resize(session->workspace, 1200, 800);
    tick();
    session->loadAssets(true);
    for (const PaneInfo& pane : session->panes())
      if (pane.viewKind == kCodeView && !code) {
        code = pane.view;
        codePane = pane.paneId;
      }
    return code != nullptr;
  }
  void tick() {
    now += 0.05;
    session->tick(now);
  }
  // A key the person types at the caret, as the window hands it over: the pane's text, then the flag.
  void type(const std::string& text) {
    klu_view_code_paste(code, text.data(), unsigned(text.size()));
    session->textChanged = true;
  }
  // The window's timer a second later: the autosave's tick, which looks at the folder too.
  void secondLater() {
    now += 1.5;
    session->autosaveTick(now);
    tick();
  }
  // The note the code pane's header shows, as assistive technology reads it.
  std::string headerNote() {
    tick();
    const std::string id = "pane." + std::to_string(codePane) + ".changed-by";
    klu_chrome_access_build(session->workspace);
    for (int i = 0, n = klu_view_access_count(session->workspace); i < n; ++i) {
      KLUAccessNode node{};
      if (klu_view_access_node(session->workspace, unsigned(i), &node) && node.idText && id == node.idText)
        return node.label ? node.label : "";
    }
    return {};
  }
  // The code pane's tab.
  std::string tab() { return session->layoutTabs()[codePane]; }
};

// A folder project of main.py, other.py and notes.txt, open in one window.
struct TypingProject : CodeWindowSession {
  klu::testing::TempDir dir;

  std::string folder() const { return dir.path() + "/Game"; }
  bool open() {
    ensureFolder(folder());
    dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"typing-test\"}}");
    dir.write("Game/main.py", kTypingMain);
    dir.write("Game/other.py", "SPEED = 1\n");
    dir.write("Game/notes.txt", "a note\n");
    return openFolder(folder());
  }
  // Another program writes the file, with a time of its own.
  void writeOutside(const std::string& path, const std::string& text) {
    std::string error;
    ASSERT_TRUE(writeFileSafely(folder() + "/" + path, text.data(), text.size(), &error)) << error;
    ASSERT_TRUE(setFileTimes(folder() + "/" + path, 2000000000));
  }
  std::string onDisk(const std::string& path) const { return klshell::readFileText(folder() + "/" + path); }
};

}  // namespace klshell::test
