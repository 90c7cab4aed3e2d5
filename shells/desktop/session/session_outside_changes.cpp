// Changes that did not come from a pane's own keys: a folder project's files
// changed on disk by another program (another Kelto window, another editor),
// and a script the project changed while its pane held typing not yet
// written back. A clean pane shows the new text as one edit to undo; typing
// is never replaced: it stays, under the file's name or beside it.
#include <algorithm>

#include "project/settings/project_settings.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/session/session_documents.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

// The folder is looked at again at most this often.
constexpr double kDiskLookSeconds = 1.0;

const char* diskNoteText(const char* english) { return l10n_lookup(klu::fnv1a64(english), english); }

// "main 2.py" for "main.py": the stem before the first '.' after the first character.
std::string numberedName(const std::string& path, int n) {
  const size_t slash = path.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find('.', start + 1);
  const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
  const std::string suffix = dot == std::string::npos ? std::string() : path.substr(dot);
  return stem + " " + std::to_string(n) + suffix;
}

}  // namespace

std::string ProjectSession::freeNameInProject(const std::string& path) const {
  const std::vector<std::string> names = fileNames();
  for (int n = 2; n <= 9999; ++n) {
    const std::string candidate = numberedName(path, n);
    const bool onDisk = !baselineFolder.empty() && pathExists(baselineFolder + "/" + candidate);
    if (!onDisk && std::find(names.begin(), names.end(), candidate) == names.end()) return candidate;
  }
  return {};
}

void ProjectSession::keepTypingBeside(const PaneInfo& pane, const std::string& typed) {
  PaneDocument* record = recordOf(pane);
  if (!record) return;
  const std::string path = record->path, beside = freeNameInProject(path);
  // Without a free name the typing stays in the pane and goes into the file at the next flush.
  if (beside.empty()) return;
  setFile(beside, typed);
  record->text = typed;
  keptBoth.push_back({path, beside});
  followKeptFile(path, beside);
}

bool ProjectSession::editUnflushed(const std::string& path) {
  if (!views) return false;
  for (const PaneInfo& pane : paneList) {
    const PaneDocument* record = recordOf(pane);
    if (!record || record->path != path) continue;
    if (pane.viewKind == kCodeView ? views->codeText(pane.view) != record->text
                                   : views->editing(pane.view) || views->generation(pane.view) != record->counter)
      return true;
  }
  return false;
}

void ProjectSession::noteDiskChange(const std::string& path, bool shown) {
  static const char kShown[] = "Changed on disk: its new text is shown";
  static const char kKept[] = "Changed on disk by another program";
  for (const PaneInfo& pane : paneList) {
    const PaneDocument* record = recordOf(pane);
    if (!record || record->path != path) continue;
    klu_chrome_set_pane_note(workspace, pane.paneId, diskNoteText(shown ? kShown : kKept));
    diskNotes_[pane.paneId] = shown;
  }
}

void ProjectSession::clearDiskNotes(bool shown) {
  for (auto at = diskNotes_.begin(); at != diskNotes_.end();) {
    if (at->second != shown) {
      ++at;
      continue;
    }
    klu_chrome_set_pane_note(workspace, at->first, "");
    at = diskNotes_.erase(at);
  }
}

void ProjectSession::takeOutsideChanges(double now) {
  if (baselineFolder.empty() || !samePath(baselineFolder, place)) return;
  if (lastDiskLook_ > 0 && now - lastDiskLook_ < kDiskLookSeconds && now >= lastDiskLook_) return;
  lastDiskLook_ = now;
  panes();
  std::vector<std::string> taken;
  for (auto& [path, known] : baseline) {
    // The settings are the settings sheet's to read again.
    if (path == klu::kSettingsFileName) continue;
    const std::string disk = baselineFolder + "/" + path;
    const DiskStamp stamp = stampOf(disk);
    auto noted = baselineStamps_.find(path);
    if (stamp.seconds < 0 || (noted != baselineStamps_.end() && noted->second == stamp)) continue;
    // A change already told is not read again until it changes once more.
    auto seen = outsideSeen_.find(path);
    if (seen != outsideSeen_.end() && seen->second == stamp) continue;
    std::vector<uint8_t> bytes;
    if (!readProjectFile(disk, bytes)) continue;
    if (bytes == known) {
      baselineStamps_[path] = stamp;
      continue;
    }
    int length = 0;
    const uint8_t* ours = klu_game_file(game, path.c_str(), &length);
    const bool unsaved = !ours || known.size() != size_t(length) || !std::equal(known.begin(), known.end(), ours);
    if (unsaved || editUnflushed(path)) {
      // Both versions stay: the next save keeps the other program's under the
      // name and this window's beside it, and says so.
      noteDiskChange(path, false);
      outsideSeen_[path] = stamp;
      continue;
    }
    static const uint8_t kNothing = 0;
    klu_game_set_file(game, path.c_str(), bytes.empty() ? &kNothing : bytes.data(), int(bytes.size()));
    if (knownScripts.count(path)) knownScripts[path].assign(bytes.begin(), bytes.end());
    known = bytes;
    baselineStamps_[path] = stamp;
    taken.push_back(path);
  }
  if (taken.empty()) return;
  showChangedFiles(taken);
  for (const std::string& path : taken) noteDiskChange(path, true);
}

}  // namespace klshell
