// Saving, packaging, unpacking and the quit prompt, as the window runs them.
#include "shells/desktop/session/session_keeping.h"

#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/platform/files/file_posix.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klshell {
namespace {

constexpr size_t kMostLeftOutListed = 8;

std::string localisedString(const char* english) { return l10n_text(english); }

void tell(const KeepingHooks& hooks, NoteKind kind, const std::string& text) {
  if (hooks.message) hooks.message(kind, text);
}

// The first line, then one line a note for at most 8, then "…".
std::string listedText(std::string text, const std::vector<std::string>& notes) {
  for (size_t i = 0; i < notes.size() && i < kMostLeftOutListed; ++i) text += "\n" + notes[i];
  if (notes.size() > kMostLeftOutListed) text += "\n\xE2\x80\xA6";
  return text;
}

// The translated sentence with its one placeholder filled.
std::string sentenceWith(const char* english, const char* name, const std::string& value) {
  const std::string text = localisedString(english);
  const L10nArg arg = {name, false, value.c_str(), 0};
  // The template's length plus the value's is enough because the placeholder appears once and its
  // own characters are replaced; the extra byte holds the terminator.
  std::vector<char> buffer(text.size() + value.size() + 1);
  l10n_format(buffer.data(), unsigned(buffer.size()), text.c_str(), &arg, 1);
  return buffer.data();
}

}  // namespace

std::string lastPathComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot only, so "/a/game.v2.kelto" gives "game.v2", and a name whose only dot
// comes first gives an empty stem.
std::string pathStem(const std::string& path) {
  const std::string file = lastPathComponent(path);
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string leftOutText(const std::string& newName, const std::vector<std::string>& notes) {
  return listedText("Left out of \xE2\x80\x9C" + newName + "\xE2\x80\x9D (not part of a project's files):", notes);
}

// `kept` only picks the explanation: either saving carries the entries along, or the person is
// sent to Save As because saving over the package would drop them.
std::string unreadEntriesText(const std::string& packageName, const std::vector<UnreadEntry>& entries, bool kept) {
  std::vector<std::string> reasons;
  for (const UnreadEntry& e : entries) reasons.push_back(e.reason);
  const std::string why = kept ? localisedString("Kelto couldn't read these; saving keeps them in it as they are")
                               : localisedString("Kelto couldn't read these; saving over it would lose them, so use "
                                                 "File \xE2\x80\xBA Save As\xE2\x80\xA6");
  return listedText("Left out of \xE2\x80\x9C" + packageName + "\xE2\x80\x9D (" + why + "):", reasons);
}

std::string keptBothText(const KeptBoth& kept) {
  const bool package = !kept.path.empty() && kept.path[0] == '/';  // a package's place, not a project path
  const std::string path = package ? lastPathComponent(kept.path) : kept.path;
  const std::string beside = package ? lastPathComponent(kept.writtenAs) : kept.writtenAs;
  const char* english =
      package ? "Another program changed \xE2\x80\x9C{name}\xE2\x80\x9D, so this project is saved beside it as "
                "\xE2\x80\x9C{beside}\xE2\x80\x9D: open both to compare them, and keep the one you want."
              : "Another program changed \xE2\x80\x9C{name}\xE2\x80\x9D, so your version is kept beside it as "
                "\xE2\x80\x9C{beside}\xE2\x80\x9D, which its tab now shows, while the game goes on using "
                "\xE2\x80\x9C{name}\xE2\x80\x9D: open both to compare them, and delete the one you don't want "
                "in the Files pane (renaming yours to \xE2\x80\x9C{name}\xE2\x80\x9D to run it).";
  const L10nArg args[] = {{"name", false, path.c_str(), 0}, {"beside", false, beside.c_str(), 0}};
  const std::string local = localisedString(english);
  // The first call only measures. The sentence can repeat a placeholder, as {name} is repeated in
  // the project file case, so adding up the lengths as sentenceWith does could come out short.
  std::string text(l10n_format(nullptr, 0, local.c_str(), args, 2) + 1, '\0');
  text.resize(l10n_format(text.data(), unsigned(text.size()), local.c_str(), args, 2));
  return text;
}

// The callbacks set here capture this object, so it has to live for as long as the session may
// call them. Null just lets go of the session. Entries dropped while opening are told here, once
// the session is in place.
void ProjectKeeping::attach(ProjectSession* project) {
  session = project;
  if (!project) return;
  project->save = [this] { return keepProject(); };
  project->onSaveFailed = [this] { showSaveFailure(); };
  if (!project->droppedOnOpen.empty())
    tell(hooks, NoteKind::information,
         unreadEntriesText(project->place.empty() ? project->name : lastPathComponent(project->place),
                           project->droppedOnOpen, project->keepsUnreadEntries()));
}

// Looks for a cause in order: entries that would be lost, a missing folder, then a folder that
// takes no new files. Empty means no place yet or none of these causes found, and callers then
// show the failure without a reason.
std::string ProjectKeeping::saveFailureReason() const {
  if (!session || session->place.empty()) return {};
  if (session->savingOverLosesUnread())
    return sentenceWith("\xE2\x80\x9C{file}\xE2\x80\x9D holds entries Kelto couldn't read, which saving over it would lose.",
                        "file", lastPathComponent(session->place));
  const bool gone = session->folderGone();
  // A project folder is tested itself; for a package file it is the folder around it that must
  // take the new file. With /a/game.kelto as a file, that is /a.
  const std::string folder = gone || isDirectory(session->place) ? session->place : parentFolder(session->place);
  if (!gone && folderTakesNewFiles(folder)) return {};
  return sentenceWith(gone ? "The folder \xE2\x80\x9C{folder}\xE2\x80\x9D is gone: it was moved or deleted."
                           : "The folder \xE2\x80\x9C{folder}\xE2\x80\x9D can't be written.",
                      "folder", folder);
}

// True means the project may close: there is none, it was saved, or the person chose to discard
// it. `forQuit` changes only the wording of the discard button.
bool ProjectKeeping::confirmClose(bool forQuit) {
  if (!session || session->saveNow()) return true;
  QuitPrompt prompt{"Kelto",
                    localisedString("This project couldn't be saved"),
                    localisedString("Cancel"),
                    localisedString(forQuit ? "Quit Without Saving" : "Close Without Saving"),
                    localisedString("Save As\xE2\x80\xA6"),
                    saveFailureReason()};
  // Without a way to ask, the project stays open: closing would drop the person's work.
  const int answer = hooks.askToDiscard ? hooks.askToDiscard(prompt) : kQuitCancel;
  // Closing goes on only if Save As really saved; a cancelled file picker returns false and keeps
  // the project open.
  if (answer == kQuitSaveAs) return save(true);
  return answer == kQuitDiscard;
}

// Repeated failures are told once until a save succeeds. `asked` lifts only that limit; a hidden
// window, quiet mode or a message already showing still silences it.
void ProjectKeeping::showSaveFailure(bool asked) {
  if (saveFailureShowing_ || !windowShown || quietAutosaveFailure || (saveFailureTold_ && !asked)) return;
  // Set before asking, because Save As or a new attempt from this very message can fail and lead
  // back here.
  saveFailureShowing_ = saveFailureTold_ = true;
  const std::string reason = saveFailureReason();
  const std::string text = localisedString("This project couldn't be saved") + "\n\n" +
                           (reason.empty() ? std::string() : reason + " ") +
                           localisedString("Its changes are still open here. Kelto tries again in a moment.");
  if (hooks.ask) {
    std::vector<std::string> buttons = {localisedString("OK"), localisedString("Save As\xE2\x80\xA6")};
    const bool gone = session && session->folderGone();
    if (gone) buttons.push_back(localisedString("Make the Folder Again"));
    const int answer = hooks.ask(text, buttons);
    if (answer == 1) save(true);
    // Answers are button positions: 0 is OK, 1 Save As, and 2 exists only when the folder was
    // gone. The folder must be there again before the save is tried.
    if (answer == 2 && gone && ensureFolder(session->place)) session->saveNow();
  } else {
    tell(hooks, NoteKind::warning, text);
  }
  saveFailureShowing_ = false;
}

bool ProjectKeeping::keepProject() {
  if (!session) return true;
  const bool kept = keepNow();
  // A save that went through ends the failures told: the next one is told again.
  if (kept) saveFailureTold_ = false;
  // Runs after a failed save as well, so conflicts already recorded are not held back.
  tellKeptBoth();
  return kept;
}

void ProjectKeeping::tellKeptBoth() {
  if (session->keptBoth.empty()) return;
  // The list is taken out and emptied before any message is shown, so an entry added meanwhile
  // waits for the next call instead of disturbing this loop.
  const std::vector<KeptBoth> kept = std::move(session->keptBoth);
  session->keptBoth.clear();
  session->clearDiskNotes(false);
  for (const KeptBoth& k : kept) tell(hooks, NoteKind::information, keptBothText(k));
}

// A project with a place is written there. One without is packed into the unsaved folder under its
// project id, and fails if no such folder is set.
bool ProjectKeeping::keepNow() {
  if (!session->place.empty()) return session->writeTo(session->place, nullptr);
  if (unsavedFolder.empty()) return false;
  std::vector<uint8_t> bytes;
  if (!session->packageBytes(bytes)) return false;
  // Has to be looked up before storing, since afterwards the project would be found either way.
  // The library is refreshed only for a newly stored project while home is showing.
  const bool wasStored = findUnsavedProject(unsavedFolder, session->projectId, nullptr);
  const bool stored = saveUnsavedProject(unsavedFolder, bytes, session->projectId, session->name, nullptr);
  if (stored && !wasStored && homeShowing && hooks.refreshLibrary) hooks.refreshLibrary();
  return stored;
}

// Three ways: a sheet for a project without a place when there is a library, a plain save to the
// existing place, or the file picker. Opening the sheet returns false, because nothing has been
// saved yet.
bool ProjectKeeping::save(bool saveAs) {
  if (!session) return false;
  if (!saveAs) {
    if (session->place.empty() && hasLibrary) {
      if (hooks.openSaveSheet) hooks.openSaveSheet(0);
      return false;
    }
    if (!session->place.empty()) {
      // Read before saving, as a failure told during the save sets the same flag. If it was
      // already set, that failure stayed silent, and someone who asked for a save needs an answer.
      const bool toldBefore = saveFailureTold_;
      if (session->saveNow()) return true;
      // The failure was told just now, unless an earlier one of the same run silenced it.
      if (toldBefore) showSaveFailure(true);
      return false;
    }
  }
  const std::string suggested = (session->place.empty() ? session->name : pathStem(session->place)) + ".kelto";
  const std::string path = hooks.pickSavePath ? hooks.pickSavePath(suggested) : std::string();
  if (path.empty()) return false;
  // Remembered before saveAs gives the project its new place. The unsaved copy is discarded only
  // after the save succeeded, so a failure leaves it alone.
  const bool hadPlace = !session->place.empty();
  std::string error;
  if (!session->saveAs(path, &error)) {
    tell(hooks, NoteKind::warning, localisedString("The project could not be saved: ") + error);
    return false;
  }
  if (!hadPlace) discardUnsavedProject(unsavedFolder, session->projectId);
  // Only Save As renames the project after the file; a first save through the picker keeps the
  // project's name.
  if (saveAs) session->setName(pathStem(session->place));
  if (hooks.addRecent) hooks.addRecent(session->place);
  if (hooks.updateTitle) hooks.updateTitle();
  return true;
}

// Switches a project between folder and package, writing the new form beside the old one and
// moving the session to it. A project without a place gets the save sheet instead.
void ProjectKeeping::convert() {
  if (!session) return;
  if (session->place.empty()) {
    if (hooks.openSaveSheet) hooks.openSaveSheet(1);
    return;
  }
  const bool folder = isDirectory(session->place);
  // Editors hand over their changes first, so that `edited` counts them. The conversion works from
  // the place on disk, so an edited project must be saved before it.
  session->flushEditors();
  if (session->edited && !save(false)) return;
  PackageResult result;
  const std::string old = lastPathComponent(session->place);
  if (!(folder ? packageBeside(session->place, result) : unpackBeside(session->place, result))) {
    tell(hooks, NoteKind::warning,
         localisedString(folder ? "The project could not be packaged: " : "The project could not be unpacked: ") +
             result.error);
    return;
  }
  // From here on saves go to the new form, so the baseline must follow: a package clears the
  // folder baseline, while an unpacked folder has its own read.
  session->place = result.path;
  if (folder)
    session->baselineFolder.clear();
  else
    session->readBaseline(result.path);
  session->setName(pathStem(result.path));
  if (hooks.addRecent) hooks.addRecent(result.path);
  if (hooks.refreshLibrary) hooks.refreshLibrary();
  if (hooks.updateTitle) hooks.updateTitle();
  const std::string now = lastPathComponent(result.path);
  if (hooks.noteConversion) hooks.noteConversion(folder ? 1 : 2, now, old);
  if (!result.leftOut.empty()) tell(hooks, NoteKind::information, leftOutText(now, result.leftOut));
  if (hooks.redraw) hooks.redraw();
}

// Writes a copy without changing the session's place or name. A given export path skips the
// picker.
void ProjectKeeping::saveProjectCopy(const std::string& exportPath) {
  if (!session) return;
  session->flushEditors();
  std::vector<uint8_t> bytes;
  // An unedited package is copied byte for byte from disk. A folder, an edited project, or a file
  // that reads as empty or not at all is packed afresh.
  const bool asOnDisk = !session->edited && !session->place.empty() && !isDirectory(session->place) &&
                        readWholeFile(session->place, bytes) && !bytes.empty();
  if (!asOnDisk) {
    bytes.clear();
    if (!session->packageBytes(bytes)) {
      if (hooks.beep) hooks.beep();
      return;
    }
  }
  const std::string suggested = (session->place.empty() ? session->name : pathStem(session->place)) + ".kelto";
  const std::string path = !exportPath.empty() ? exportPath : hooks.pickSavePath ? hooks.pickSavePath(suggested) : "";
  if (path.empty()) return;
  std::string error;
  if (!writeFileSafely(path, bytes.data(), bytes.size(), &error))
    tell(hooks, NoteKind::warning, localisedString("The project could not be saved: ") + error);
}

}  // namespace klshell
