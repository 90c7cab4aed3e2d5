// The session's small services to the rest of the shell: the settings text,
// the guide's progress, files changed outside the editors, opening files and
// source locations, handing a file to a view, and whether a frame is needed.
#include <algorithm>

#include "project/settings/project_settings.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/session/session_documents.h"
#include "shells/desktop/session/session_project.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell {
namespace {

// The stored progress is applied at the second flush the guide is shown in.
constexpr uint32_t kGuideFlushesBeforeRestore = 2;

// Only top-level scripts count: "main.py" passes and "lib/main.py" does not. The size test keeps
// size() - 3 from wrapping around on names shorter than the ending.
bool isScriptPath(const std::string& path) {
  return path.size() > 2 && path.compare(path.size() - 3, 3, ".py") == 0 && path.find('/') == std::string::npos;
}

}  // namespace

void ProjectSession::setSettingsText(const std::string& text) {
  // Text equal to what the project already holds ends here, so a repeated write-back reloads
  // nothing.
  if (readFileText(klu::kSettingsFileName) == text) return;
  setFile(klu::kSettingsFileName, text);
  reloadPacks();
  readProjectDefaults();
  loadAssets(false);
}

// Tries "settings 2.keltoproj", "settings 3.keltoproj" and so on, and stores the text under the
// first name not taken. With 2 and 3 present it becomes "settings 4.keltoproj", so no earlier copy
// is overwritten.
void ProjectSession::keepSettingsBeside(const std::string& text) {
  bool taken = true;
  for (int n = 2; taken; ++n) {
    const std::string name = "settings " + std::to_string(n) + ".keltoproj";
    readFileText(name, &taken);
    if (!taken) setFile(name, text);
  }
}

void ProjectSession::projectChangedElsewhere() {
  panes();
  syncCodeViews();
  reloadPacks();
  readProjectDefaults();
  loadAssets(false);
  rememberScripts();
  stampEdit();
}

// Works in two phases. Until the record is loaded, nothing goes to the preferences, so the
// progress a new view starts with cannot replace the stored one. After that, each flush writes
// only progress that differs from the record's text.
void ProjectSession::syncGuideProgress(const PaneInfo& pane) {
  PaneDocument* record = recordOf(pane);
  if (!record || !views) return;
  std::string progress = views->guideProgress(pane.view);
  if (record->loaded) {
    if (progress == record->text) return;
    record->text = progress;
    if (prefs) prefs->write("guide." + projectId, progress);
    return;
  }
  // A hidden pane returns before the counter moves. From 0, the first shown flush makes it 1 and
  // returns, and the second makes it 2 and goes on to restore.
  if (!pane.shown || ++record->counter < kGuideFlushesBeforeRestore) return;
  record->loaded = true;
  if (prefs) {
    const std::string stored = prefs->read("guide." + projectId);
    if (!stored.empty()) {
      views->setGuideProgress(pane.view, stored);
      // Read back from the view, so the next flush compares with what the view itself reports and
      // does not take the restore for new progress.
      progress = views->guideProgress(pane.view);
    }
  }
  record->text = progress;
}

void ProjectSession::filesChangedOutside(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  showChangedFiles(paths);
  stampEdit();
}

// Does the showing without stamping an edit; filesChangedOutside adds the stamp.
void ProjectSession::showChangedFiles(const std::vector<std::string>& paths) {
  panes();
  for (const PaneInfo& pane : paneList) {
    PaneDocument* record = recordOf(pane);
    if (!record || std::find(paths.begin(), paths.end(), record->path) == paths.end()) continue;
    if (pane.viewKind == kCodeView && views) {
      const std::string text = readFileText(record->path);
      // Text the view already shows is not inserted again.
      if (views->codeText(pane.view) != text) views->insertCodeText(pane.view, text);
      record->text = views->codeText(pane.view);
    } else {
      // Without its record the pane no longer counts as showing this path, so the next load gives
      // it the file afresh.
      documents.erase(pane.paneId);
    }
  }
  reloadSoundBanks(paths);
  loadAssets(false);
}

std::map<std::string, std::vector<uint8_t>> ProjectSession::topLevelFiles() const {
  std::map<std::string, std::vector<uint8_t>> files;
  // files[path] makes the entry before the read, so a file that cannot be read is still listed.
  for (const std::string& path : fileNames())
    if (path.find('/') == std::string::npos) readFileBytes(path, files[path]);
  return files;
}

// Newlines go between paths only: two scripts give "a.py\nb.py", and none gives an empty string.
std::string ProjectSession::scriptList() const {
  std::string list;
  for (const std::string& path : fileNames()) {
    if (!isScriptPath(path)) continue;
    if (!list.empty()) list += '\n';
    list += path;
  }
  return list;
}

bool ProjectSession::openFile(const char* path) {
  return path && *path && klu_chrome_show_file(workspace, path) != 0;
}

void ProjectSession::afterProjectChange(const std::vector<std::string>& changedPaths, const std::string& openPath) {
  if (!changedPaths.empty()) stampEdit();
  // A pane is opened only when the chrome could not show the file by itself.
  if (!openPath.empty() && !klu_chrome_show_file(workspace, openPath.c_str()))
    klu_chrome_open_file(workspace, openPath.c_str(), kCodePaneKind);
  pollEvents();
  loadAssets(true);
}

void ProjectSession::showSourceLocation(const std::string& path, int line, int column) {
  klu_chrome_open_file(workspace, path.c_str(), kCodePaneKind);
  pollEvents();
  // The target points into paneList, so it is looked up after pollEvents, and nothing that refills
  // the list may come between here and codeGoTo. A main code pane wins; otherwise the first code
  // pane is taken.
  const PaneInfo* target = nullptr;
  for (const PaneInfo& pane : paneList)
    if (pane.viewKind == kCodeView && pane.main) target = &pane;
  for (const PaneInfo& pane : paneList)
    if (!target && pane.viewKind == kCodeView) target = &pane;
  if (target && views) views->codeGoTo(target->view, line, column);
}

bool ProjectSession::needsFrame(double now) {
  if (klu_chrome_needs_frame(workspace)) return true;
  const double wake = nextWakeTime();
  return wake > 0 && wake <= now;
}

// Zero means no wake is wanted, both from a view and as the result. Shown code views answering 0,
// 12.5 and 9 give 9, and needsFrame is then true from 9 on.
double ProjectSession::nextWakeTime() {
  double earliest = 0;
  if (!views) return earliest;
  for (const PaneInfo& pane : paneList) {
    if (pane.viewKind != kCodeView || !pane.shown) continue;
    const double wake = views->codeWakeTime(pane.view);
    if (wake > 0 && (earliest == 0 || wake < earliest)) earliest = wake;
  }
  return earliest;
}

bool ProjectSession::giveFile(KLUView* view, const std::string& fileName, const std::vector<uint8_t>& bytes) {
  return views && views->takeFile(view, fileName, bytes);
}

ImportReport ProjectSession::importFiles(const std::vector<FileBytes>& files) {
  // Text still held in the editors reaches the project before the import works on it.
  flushEditors();
  ImportReport report = importIntoProject(files, game);
  pollEvents();
  if (!report.imported.empty()) stampEdit();
  return report;
}

}  // namespace klshell
