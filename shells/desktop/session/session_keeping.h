// The window's side of keeping a project: where an autosave writes (the
// place, or the unsaved-projects store for a project without one), Save and
// Save As, turning a folder into a .kelto and back, saving a copy, the
// message of a failed autosave and the prompt before closing a project that
// cannot be saved. The window fills the hooks (dialogs, message boxes, the
// library) and calls these; nothing a person typed is dropped without asking.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shells/desktop/session/session_project.h"

namespace klshell {

// The prompt before closing a project that could not be saved.
struct QuitPrompt {
  std::string title;        // "Kelto"
  std::string instruction;  // "This project couldn't be saved"
  std::string cancel;       // "Cancel", the default
  std::string discard;      // "Quit Without Saving" or "Close Without Saving"
  std::string saveAs;       // "Save As…"
  std::string reason;       // why it couldn't, when that is known; else empty
};

// The person's answer to the quit prompt.
enum QuitAnswer : int { kQuitCancel = 0, kQuitDiscard = 1, kQuitSaveAs = 2 };

enum class NoteKind { warning, information };

struct KeepingHooks {
  // The person's QuitAnswer.
  std::function<int(const QuitPrompt&)> askToDiscard;
  std::function<void(NoteKind, const std::string& text)> message;  // caption "Kelto"
  // A warning with buttons (the first the default); the index chosen, -1 when none. Empty: a message.
  std::function<int(const std::string& text, const std::vector<std::string>& buttons)> ask;
  // The Save dialog for a project file; empty when cancelled.
  std::function<std::string(const std::string& suggestedName)> pickSavePath;
  std::function<void(int mode)> openSaveSheet;  // the library's save sheet: 0 its choice, 1 a folder
  std::function<void()> refreshLibrary;
  std::function<void(const std::string& path)> addRecent;
  std::function<void()> updateTitle;
  // 1 now a .kelto file, 2 now a folder; the new file name and the old one.
  std::function<void(int kind, const std::string& newName, const std::string& oldName)> noteConversion;
  std::function<void()> beep;
  std::function<void()> redraw;
};

class ProjectKeeping {
 public:
  ProjectSession* session = nullptr;  // the open project, or null
  KeepingHooks hooks;
  bool hasLibrary = false;            // the home library and its save sheet exist
  std::string unsavedFolder;          // the unsaved-projects store; empty without one
  bool homeShowing = false;
  bool windowShown = true;
  bool quietAutosaveFailure = false;

  // True when the project may be closed: none is open, it saved now, or the
  // person chose to close without saving.
  bool confirmClose(bool forQuit);
  // The session's onSaveFailed: a message, never two at once, and once while
  // the saves go on failing (Kelto tries again in silence until one succeeds);
  // a Save the person asked for is always answered.
  void showSaveFailure(bool asked = false);
  // The session's save: the place, or the unsaved store.
  bool keepProject();
  bool save(bool saveAs);
  void convert();
  // The package written where the person chooses (or `exportPath` when given).
  void saveProjectCopy(const std::string& exportPath = {});
  // Installs keepProject and showSaveFailure as the session's callbacks.
  void attach(ProjectSession* project);
  // Why the project cannot be saved to its place, when that is known; else empty.
  std::string saveFailureReason() const;

 private:
  bool keepNow();
  // Tells of each file the last saves kept beside another program's change.
  void tellKeptBoth();
  bool saveFailureShowing_ = false;
  bool saveFailureTold_ = false;  // told since the last save that succeeded
};

// The one sentence that tells of a file kept beside another program's change,
// with the way to compare the two and to take either.
std::string keptBothText(const KeptBoth& kept);
// The first line and the names of files left out of a conversion: at most 8, then "…".
std::string leftOutText(const std::string& newName, const std::vector<std::string>& notes);
// What opening a package left out, one sentence an entry, and whether saving keeps them.
std::string unreadEntriesText(const std::string& packageName, const std::vector<UnreadEntry>& entries, bool kept);
// The last component of a path; its stem before the last '.'.
std::string lastPathComponent(const std::string& path);
std::string pathStem(const std::string& path);

}  // namespace klshell
