// The project sheets over the window: the project settings, the asset packs
// and the mechanics, three views that edit settings.keltoproj. The sheet
// gives its view the project's settings text, scripts and name, writes the
// view's settled edits back into the project, and closes when the view asks.
#pragma once

#include <memory>
#include <string>

#include "shells/desktop/session/session_project.h"

namespace klshell {

enum ProjectSheetKind : int { kSettingsSheet = 41, kPacksSheet = 42, kMechanicsSheet = 44 };

// A settings sheet's view as the core makes it.
class SettingsSheetView {
 public:
  virtual ~SettingsSheetView() = default;
  virtual void setGame(KLUGame* game) = 0;
  virtual void setSettingsText(const std::string& text) = 0;  // empty when the project has none
  virtual void setScriptModules(const std::string& modules) = 0;  // one a line
  virtual void setProjectName(const std::string& name) = 0;
  virtual int generation() = 0;
  virtual bool editing() = 0;  // a drag or typing in a field is under way
  virtual std::string settingsText() = 0;
  // The next request code (1 close), 0 when none is queued.
  virtual int nextRequest() = 0;
  // "remove:" and a mechanic's id, a mechanic's id, or anything else for the mechanics browser.
  virtual void mechanicCommand(const std::string&) {}
  // "remove:" and a pack's id, a pack's id to add, or anything else for the packs page.
  virtual void packCommand(const std::string&) {}
  // The core view the window draws and gives input to; null for a view without one.
  virtual KLUView* handle() const { return nullptr; }
};

class ProjectSheet {
 public:
  // A null view leaves the sheet inert: pump answers false and the window drops it.
  ProjectSheet(std::unique_ptr<SettingsSheetView> view, ProjectSession* session);
  // Writes a settled change back into the project once.
  void saveIfChanged();
  // False once the view asked to close (after a last write-back) or without a view.
  bool pump();
  bool closed() const { return closed_; }
  void mechanicCommand(const std::string& text);
  void packCommand(const std::string& text);
  KLUView* handle() const { return view_ ? view_->handle() : nullptr; }

 private:
  // Files the view changed in the project (a mechanic added or removed, a
  // tune written) reach the editors and the autosave as any edit does.
  void noteProjectChanges();
  // Settings another writer changed (another program's file kept at a save,
  // a mechanic, an AI app) are what the view edits next.
  void followSettingsFile();

  std::string seenSettings_;  // the project's settings text the view last read or wrote
  ProjectSession* session_;
  std::unique_ptr<SettingsSheetView> view_;
  int generation_ = 0;
  unsigned revision_ = 0;
  bool closed_ = false;
};

}  // namespace klshell
