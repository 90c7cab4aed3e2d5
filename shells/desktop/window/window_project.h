// What the application window asks of the open project: its game and
// workspace, its panes with their views and places in the window, and the
// few operations on the project the window's input, commands and requests
// need. The shell's project session answers it; a test answers it with a
// game and views of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shells/desktop/session/deleted_files.h"
#include "shells/desktop/session/file_imports.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ProjectSession;

// One pane as the window sees it.
struct PaneSpot {
  KLUView* view = nullptr;
  int id = 0;
  int viewKind = 0;
  float x = 0, y = 0;  // origin in points
  float width = -1, height = -1;  // -1: as large as the view's frame
  bool shown = true;
};

// What the project asks of the window; the window fills them when it adopts the project.
struct ProjectCallbacks {
  std::function<void(const std::string& command, int paneId)> onCommand;
  // 6 minimise, 7 maximise or restore, 8 close.
  std::function<void(int kind)> onWindowButton;
  std::function<void(int paneId)> onFocusWindow;
  std::function<void()> onEditedChanged;
  std::function<void(const std::vector<DeletedFile>& files)> onFilesDeleted;
  std::function<bool(const std::string& path)> recycleFile;
  std::function<void(const std::string& url)> onOpenLink;
  // A workspace hint closed: its stage, and whether the person took its action.
  std::function<void(int stage, bool action)> onHint;
};

class WindowProject {
 public:
  virtual ~WindowProject() = default;
  virtual KLUGame* game() = 0;
  virtual KLUChrome* workspace() = 0;
  // Its name, and its place (a folder or a .kelto file; empty before it is saved).
  virtual std::string name() = 0;
  virtual std::string place() = 0;
  virtual bool isFolderProject() = 0;
  virtual int paneCount() = 0;
  virtual bool paneAt(int index, PaneSpot* out) = 0;
  virtual bool focusedPane(PaneSpot* out) = 0;
  // The argument of the workspace command being issued ("" when none).
  virtual std::string commandArgument() = 0;
  // Copies the editors' text into the project's files when it changed.
  virtual void flushEditors() = 0;
  virtual void markTextChanged() = 0;
  // Takes in the workspace's events (commands, layout changes, requests).
  virtual void pollEvents() = 0;
  virtual ImportReport importFiles(const std::vector<FileBytes>& files) = 0;
  // Opens a project file in a pane of the kind its name calls for.
  virtual bool openFile(const std::string& path) = 0;
  virtual bool runWorkspaceCommand(const std::string& id) = 0;
  virtual void saveNow() = 0;
  virtual void autosaveTick(double now) = 0;
  virtual void setCallbacks(const ProjectCallbacks& callbacks) = 0;
  // True when something shown needs a frame at `now` (view time) without input: a code view's wake time.
  virtual bool needsFrame(double now) {
    (void)now;
    return false;
  }
  // The earliest view time something shown asked to be drawn again at (a code view's check, its caret); 0 for none.
  virtual double nextWakeTime() { return 0; }
  // The game session wrote these files itself (an automatic cover).
  virtual void filesChangedByGame(const std::vector<std::string>& paths) { (void)paths; }
  // True when the project may close: it saved, or the person chose to drop its changes.
  virtual bool mayClose(bool forQuit) {
    (void)forQuit;
    saveNow();
    return true;
  }
  // Save (or Save As), and turning a folder project into a package or back; false without a way to.
  virtual bool save(bool saveAs) {
    (void)saveAs;
    return false;
  }
  virtual void convert() {}
  // The package saved where the person chooses.
  virtual void saveCopy() {}
  // Opens the script of that module ("main" for none) in a code pane at the 0-based line and column.
  virtual void showSourceLocation(const std::string& module, int line, int column) {
    (void)module;
    (void)line;
    (void)column;
  }
  // Hands a picked file to a pane's view (a font to the font view); false when it refused it.
  virtual bool giveFile(KLUView* view, const std::string& name, const std::vector<uint8_t>& bytes) {
    (void)view;
    (void)name;
    (void)bytes;
    return false;
  }
  // The sound bank a sound effect maker or sound bank pane edits; null for another pane.
  virtual KLUSoundBank* soundBankForPane(int paneId) {
    (void)paneId;
    return nullptr;
  }
  // The shell's project session behind it; null for a project of another kind.
  virtual ProjectSession* projectSession() { return nullptr; }
};

}  // namespace klshell
