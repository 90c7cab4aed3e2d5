// The shell's open project: the core's session of its files and game, the
// project's workspace, and between them and the window the answers to the
// workspace's events, each pane view's document, the editors' changes
// written back, saving to a folder or package and the autosave. The window
// owns one and installs its callbacks; everything runs on the window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/session/deleted_files.h"
#include "shells/desktop/session/file_imports.h"
#include "shells/desktop/session/session_autosave.h"
#include "support/zip/zip_raw_entries.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class PrefsStore;
class DocumentViews;

// One pane of the workspace with its view.
struct PaneInfo {
  int index = 0;
  int paneId = 0;
  int paneKind = 0;
  int viewKind = -1;
  bool focused = false, shown = false, main = false;
  float x = 0, y = 0, width = 0, height = 0;
  KLUView* view = nullptr;
};

// What the session last gave to or took from a pane's view.
struct PaneDocument {
  KLUView* view = nullptr;  // a record of another view than the pane's present one counts as absent
  std::string path;
  std::string text;      // a code view's text; the guide's progress; a picture, map or font editor's stamp of its files
  uint32_t counter = 0;  // the editor's document generation; the guide's flush count
  bool loaded = false;   // the guide's stored progress was applied
  // The editor could not read the document's file: the stand-in it shows is
  // never written over the file.
  bool unreadable = false;
};

// A sound bank open in panes: the session's one object for its file, and
// the bank's generation when it was last read or written.
struct OpenSoundBank {
  KLUSoundBank* bank = nullptr;
  int generation = 0;
  bool unreadable = false;  // the file did not read as a bank: never written over
};

// A file of the session written beside its own name because another
// program changed the file on disk since the session last read or wrote it.
struct KeptBoth {
  std::string path;     // the project path or package the other program wrote
  std::string writtenAs;  // where the session's own bytes went
};

// An entry of the package the session was opened from that it could not read.
struct UnreadEntry {
  std::string name;    // as the package holds it; "" when the archive could not give one
  std::string reason;  // the sentence that says why
};

enum class SaveState { saved = 0, noPlace = 1, unsavedEdits = 2 };

class ProjectSession {
 public:
  ~ProjectSession();
  ProjectSession(const ProjectSession&) = delete;
  ProjectSession& operator=(const ProjectSession&) = delete;

  // A session of the package bytes (null when they are empty or no readable
  // archive); a place that is a folder has its files read as the baseline.
  static std::unique_ptr<ProjectSession> open(const std::vector<uint8_t>& package, const std::string& place,
                                              const std::string& name, PrefsStore* prefs,
                                              const KLUPlatform* platform);
  // A folder project or a .kelto file on disk, named after it.
  static std::unique_ptr<ProjectSession> openPlace(const std::string& place, PrefsStore* prefs,
                                                   const KLUPlatform* platform, std::string* error);

  // --- Callbacks the window installs -------------------------------------------------
  std::function<bool()> save;  // writes to the place or the unsaved store (the autosave's)
  std::function<void()> onSaveFailed;
  bool textChanged = false;  // a code editor's text changed since the last flush
  std::function<void(const std::string& commandId, int paneId)> onCommand;
  std::function<void(int eventKind)> onWindowButton;  // 6 minimize, 7 maximize, 8 close
  std::function<void(int paneId)> onFocusWindow;
  std::function<void()> onEditedChanged;
  std::function<void(int stage, bool action)> onHint;
  std::function<void(const std::string& url)> onOpenLink;
  std::function<void(const std::vector<DeletedFile>&)> onFilesDeleted;
  std::function<bool(const std::string& path)> recycleFile;  // takes a file out of the folder (to the trash)
  std::string commandArgument;

  // --- Members -------------------------------------------------------------------------
  KLUChrome* workspace = nullptr;
  KLUGame* game = nullptr;
  PrefsStore* prefs = nullptr;
  DocumentViews* views = nullptr;  // the editors' side; null when no pane has an editor view
  std::string place;
  std::string name;
  std::string projectId;
  std::string mainScript = "main.py";
  std::string sceneSizeText = "320 \xC3\x97 180";
  bool edited = false;
  AutosaveTracker autosave;
  unsigned sessionWrites = 0;  // the game session's own writes the autosave has counted
  bool saving = false;
  std::vector<PaneInfo> paneList;
  std::map<int, PaneDocument> documents;
  std::map<std::string, OpenSoundBank> soundBanks;  // by project path; destroyed with the session
  std::string baselineFolder;
  std::map<std::string, std::vector<uint8_t>> baseline;
  std::vector<KeptBoth> keptBoth;  // since the window last took them
  std::vector<UnreadEntry> droppedOnOpen;  // what opening the package left out
  std::vector<std::string> leftOutLinks;   // the folder's symbolic links, never followed

  // --- Project and files (session_project.cpp) ----------------------------------------
  void readProjectDefaults();
  void refreshPlace();
  void setName(const std::string& newName);
  // The project's files were moved to `newPlace` (a rename): it belongs there now.
  void setPath(const std::string& newPlace);
  int reloadPacks();
  std::string readFileText(const std::string& path, bool* found = nullptr) const;
  bool readFileBytes(const std::string& path, std::vector<uint8_t>& out) const;
  std::vector<std::string> fileNames() const;
  void setFile(const std::string& path, const void* bytes, size_t size);
  void setFile(const std::string& path, const std::string& text) { setFile(path, text.data(), text.size()); }
  bool isFolderProject() const;
  // The project's folder was moved or deleted while it was open: nothing is written in its place.
  bool folderGone() const { return folderGoneAt(place); }
  bool folderGoneAt(const std::string& path) const;
  const std::vector<PaneInfo>& panes();
  const PaneInfo* focusedPane() const;
  const PaneInfo* findPane(int paneId) const;
  // Advances the workspace without drawing it: its frames, its events, and its frames once more.
  void tick(double now);
  // An edit made without setFile: the tracker's stamp and `edited`.
  void stampEdit();

  // --- Events and commands (session_events.cpp) ----------------------------------------
  void pollEvents();
  bool runWorkspaceCommand(const char* commandId);
  // Code panes show their files again; `asEdit` makes each change one undoable edit.
  void syncCodeViews(bool asEdit = false);
  // Splits the focused pane and picks the Guide in the view picker, unless a
  // pane shows it already; whether a Guide pane is there now.
  bool showGuidePane();
  // The help reference, the Guide pane and find in the project, in that order.
  void openHelpGuideAndFind();

  // --- Documents in panes (session_documents.cpp) -------------------------------------
  void loadAssets(bool full);
  std::string resolveFilePath(const std::string& tabName) const;
  // Whether a picture, map or font editor shows the project's present bytes of its files (or has edits of its own).
  bool showsItsFiles(const PaneInfo& pane, const PaneDocument& record) const;
  void stampDocument(const PaneInfo& pane, PaneDocument& record) const;
  std::map<int, std::string> layoutTabs();
  void flushEditors();
  // Writes a code pane's text into the project when it changed, and into the other panes on that script.
  void flushCodePane(const PaneInfo& pane);
  // A save kept another program's `path` and put the session's own bytes in
  // `beside`: the panes that showed `path` show `beside` with their text, and
  // a pane whose document also reads `path` reads the project again, so no
  // pane writes its old bytes over the other program's later.
  void followKeptFile(const std::string& path, const std::string& beside);
  // The pane's header says when its editor could not read its file, which is then never saved.
  void notePane(int paneId, bool unreadable);

  // --- Scripts a Replace All changed unseen (session_unseen_scripts.cpp) ---------------
  // The top-level scripts as the session last knew them.
  void rememberScripts();
  // After the chrome changed the project: each script no code pane shows that
  // changed keeps its text before, so the code pane that opens it next has
  // the change as one step to undo.
  void noteScriptsChangedUnseen();
  // The text a code view opening the script is given, with the unseen change
  // as its one undo step when the script still holds what that change left.
  void showScriptInView(KLUView* view, const std::string& path, const std::string& text);
  struct UnseenChange {
    std::string before, after;
  };
  std::map<std::string, std::string> knownScripts;
  std::map<std::string, UnseenChange> unseenChanges;

  // --- Sound banks and sound files in panes (session_sound_banks.cpp) -------------------
  KLUSoundBank* soundBank(const std::string& path);
  // The bank of a sound effect maker or sound bank pane; null for any other pane.
  KLUSoundBank* soundBankForPane(int paneId);
  // Gives a sound pane (maker, bank or audio view) its file; false for another view kind.
  bool loadSoundPane(const PaneInfo& pane, const std::string& tab, const PaneDocument* current);
  void flushSoundBanks();
  // Reads again the open banks among the paths, without writing them back.
  void reloadSoundBanks(const std::vector<std::string>& paths);

  // --- Saving (session_saving.cpp) -------------------------------------------------------
  bool packageBytes(std::vector<uint8_t>& out);
  bool writeTo(const std::string& path, std::string* error);
  bool writeFolder(const std::string& folder, std::string* error);
  void readBaseline(const std::string& folder);
  bool saveAs(const std::string& path, std::string* error);
  void autosaveTick(double now);
  bool autosaveNow(double now);
  bool saveNow();
  SaveState saveState();

  // --- Entries of the package the session could not read (session_unread_entries.cpp) --
  // Notes what opening the package left out and takes those entries' bytes as they are.
  void noteUnreadEntries(const std::vector<uint8_t>& package);
  // The archive to write at `path`: the project's bytes with the unread entries
  // after them in `out` (empty when there were none, or when they cannot be
  // carried and `path` is another file). False, with the error, when they
  // could not be kept and `path` is the package they came from.
  bool withUnreadEntries(const std::string& path, const uint8_t* bytes, size_t size, std::vector<uint8_t>& out,
                         std::string* error);
  // Whether every save keeps the unread entries (else one over their package is refused).
  bool keepsUnreadEntries() const { return unreadKept_; }
  // Whether the last save over the project's package was refused for the unread entries it would lose.
  bool savingOverLosesUnread() const;

  // --- Services (session_services.cpp) ---------------------------------------------------
  void setSettingsText(const std::string& text);
  // The text under the first free name "settings N.keltoproj", the project's settings left as they are.
  void keepSettingsBeside(const std::string& text);
  // Files a sheet changed in the core's project by itself (a mechanic added,
  // a tune written): the code panes show them, the packs and the panes'
  // documents follow, and the edit counts for the autosave.
  void projectChangedElsewhere();
  void syncGuideProgress(const PaneInfo& pane);
  void filesChangedOutside(const std::vector<std::string>& paths);
  // The panes on these files show them again (a code pane as one edit to undo), nothing stamped.
  void showChangedFiles(const std::vector<std::string>& paths);

  // --- Changes not made by a pane's keys (session_outside_changes.cpp) -----------------
  // A folder project's files another program changed on disk, looked at once a
  // second at most: a file without unsaved changes here is taken (its panes say
  // so in their headers); one with them is told and kept beside at the next save.
  void takeOutsideChanges(double now);
  // The project changed the script of a pane that held typing not yet written
  // back: the typing goes beside it under a free name, and the pane follows.
  void keepTypingBeside(const PaneInfo& pane, const std::string& typed);
  // A free name beside the path ("main 2.py"), in the project and in its folder.
  std::string freeNameInProject(const std::string& path) const;
  // Takes away the headers' notes of changes on disk: those of files taken
  // (`shown`) once the person types, the others once the save kept both.
  void clearDiskNotes(bool shown);
  std::map<std::string, std::vector<uint8_t>> topLevelFiles() const;
  std::string scriptList() const;
  bool openFile(const char* path);
  void afterProjectChange(const std::vector<std::string>& changedPaths, const std::string& openPath);
  void showSourceLocation(const std::string& path, int line, int column);
  bool needsFrame(double now);
  // The earliest time (view time, seconds) a shown code pane asked to be drawn again at; 0 for none.
  double nextWakeTime();
  bool giveFile(KLUView* view, const std::string& fileName, const std::vector<uint8_t>& bytes);
  ImportReport importFiles(const std::vector<FileBytes>& files);

 private:
  ProjectSession() = default;
  void setEdited(bool now);
  // The record of the pane when it belongs to the pane's present view.
  PaneDocument* recordOf(const PaneInfo& pane);
  bool writePackageFile(const std::string& path, const uint8_t* bytes, size_t size, std::string* error);
  // Writes one project file of a folder; when another program changed it since
  // the session last read or wrote it, the session's bytes go beside it and
  // both stay in the project. The project path written is put into `written`.
  bool writeFolderFile(const std::string& folder, const std::string& path, const std::vector<uint8_t>& bytes,
                       std::vector<std::string>& written, std::string* error);
  void notePlaceStamp();
  // Whether a pane on the path holds typing or a stroke not yet written into the project.
  bool editUnflushed(const std::string& path);
  void noteDiskChange(const std::string& path, bool shown);
  std::map<int, bool> diskNotes_;  // panes whose header notes a change on disk: whether it was taken
  double lastDiskLook_ = 0;
  std::vector<klu::RawZipEntry> unreadEntries_;
  bool unreadKept_ = true;
  bool unreadRefused_ = false;  // the last save was refused for them
  std::string unreadFrom_;  // the package they came from
  std::string divertedTo_;  // where the last writeTo put a package instead of its path

  // A file's modification time as last read or written by the session: a
  // different one means another program may have written it since.
  struct DiskStamp {
    int64_t seconds = -1, nanoseconds = 0;
    bool operator==(const DiskStamp& o) const { return seconds == o.seconds && nanoseconds == o.nanoseconds; }
    bool operator!=(const DiskStamp& o) const { return !(*this == o); }
  };
  static DiskStamp stampOf(const std::string& diskPath);
  std::map<std::string, DiskStamp> baselineStamps_;
  std::map<std::string, DiskStamp> outsideSeen_;  // changes on disk told, not taken
  DiskStamp placeStamp_;
  std::string placeStampPath_;
};

// The path without a trailing ".py" (when longer than 2 bytes).
std::string moduleName(const std::string& path);
// Before the last '.' when that dot lies after the last '/'.
std::string stripExtension(const std::string& path);
// stripExtension of the last component.
std::string fileStem(const std::string& path);
// Seconds of the shell's clock: every edit stamp and autosave time.
double steadySeconds();

}  // namespace klshell
