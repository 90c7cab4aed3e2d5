// The shell's project session as the application window's open project:
// its panes and views, events, imports and saves, with the session's
// keeping (where an autosave writes, Save, Save As, convert, the prompt
// before closing a project that could not be saved).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shells/desktop/session/session_keeping.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/window_project.h"

namespace klshell {

// Two parts share the work: calls about panes, events, imports and autosaves go to session_, while
// closing, saving on request, converting and copying go to keeping_.
class SessionProject : public WindowProject {
 public:
  SessionProject(std::unique_ptr<ProjectSession> session, const std::string& unsavedFolder, KeepingHooks hooks);
  ProjectSession& session() { return *session_; }

  KLUGame* game() override { return session_->game; }
  KLUChrome* workspace() override { return session_->workspace; }
  std::string name() override { return session_->name; }
  std::string place() override { return session_->place; }
  bool isFolderProject() override { return session_->isFolderProject(); }
  // Counts the same list paneAt indexes, so 0 to paneCount() - 1 are its valid indexes until the
  // session's panes change.
  int paneCount() override { return int(session_->panes().size()); }
  bool paneAt(int index, PaneSpot* out) override;
  bool focusedPane(PaneSpot* out) override;
  std::string commandArgument() override { return session_->commandArgument; }
  void flushEditors() override { session_->flushEditors(); }
  // Only raises the session's flag; nothing is written or compared here.
  void markTextChanged() override { session_->textChanged = true; }
  void pollEvents() override { session_->pollEvents(); }
  bool needsFrame(double now) override { return session_->needsFrame(now); }
  double nextWakeTime() override { return session_->nextWakeTime(); }
  ImportReport importFiles(const std::vector<FileBytes>& files) override { return session_->importFiles(files); }
  bool openFile(const std::string& path) override { return session_->openFile(path.c_str()); }
  bool runWorkspaceCommand(const std::string& id) override { return session_->runWorkspaceCommand(id.c_str()); }
  void saveNow() override { session_->saveNow(); }
  void autosaveTick(double now) override { session_->autosaveTick(now); }
  void setCallbacks(const ProjectCallbacks& callbacks) override;
  void filesChangedByGame(const std::vector<std::string>& paths) override { session_->afterProjectChange(paths, ""); }
  // Goes through the keeping, not the session, because closing may need the prompt; false means
  // the project must stay open.
  bool mayClose(bool forQuit) override { return keeping_.confirmClose(forQuit); }
  bool save(bool saveAs) override { return keeping_.save(saveAs); }
  void convert() override { keeping_.convert(); }
  void saveCopy() override { keeping_.saveProjectCopy(); }
  // An empty module name stands for "main", so a location without a module still resolves to a
  // file: "" looks up "main", "enemy" looks up "enemy".
  void showSourceLocation(const std::string& module, int line, int column) override {
    session_->showSourceLocation(session_->resolveFilePath(module.empty() ? "main" : module), line, column);
  }
  KLUSoundBank* soundBankForPane(int paneId) override { return session_->soundBankForPane(paneId); }
  bool giveFile(KLUView* view, const std::string& name, const std::vector<uint8_t>& bytes) override {
    return session_->giveFile(view, name, bytes);
  }
  // Lends the pointer; this object keeps ownership, so it must not be deleted or held after the
  // project is gone.
  ProjectSession* projectSession() override { return session_.get(); }

 private:
  // Declared before keeping_ on purpose of order: members are destroyed in reverse, so the session
  // outlives the keeping that was attached to it.
  std::unique_ptr<ProjectSession> session_;
  ProjectKeeping keeping_;
};

}  // namespace klshell
