// The files pane's context menus and what their commands do: open, rename
// with the question about things in tilemaps, duplicate, delete, copy name,
// the Read Me in another language, and undo and redo of the asset registry.
#include <cstdio>
#include <cstring>

#include "project/art/art_settings.h"
#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/packs/pack_copies.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/files/files_view.h"
#include "ui/project_settings/open_target.h"
#include "ui/sprite/pack_pictures.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

using files::tr;

namespace {


// Fills the one placeholder called name in a template and returns the text. With “{name}” in the
// template, name "name" and value "hero.png", the quotes come out around hero.png. The result has
// to fit the 512 byte buffer.
std::string fill(const char* templateText, const char* name, const std::string& value) {
  L10nArg arg{name, false, value.c_str(), 0};
  char buffer[512];
  l10n_format(buffer, sizeof buffer, templateText, &arg, 1);
  return buffer;
}

// Gathers a menu before it opens. texts[i] is the label of rows[i], so the two vectors must grow
// together, which is why rows are only added through add. The label pointers refer to strings
// owned by the builder and last no longer than it does.
struct MenuBuilder {
  std::vector<std::string> texts;
  std::vector<MenuRow> rows;
  void add(int command, const std::string& text, bool enabled = true, int16_t depth = 0, uint16_t extra = 0) {
    texts.push_back(text);
    // The flags combine bit 0, set when the row can be chosen, with the extra bits: separator
    // passes 4 and the language heading passes 8. The label stays null here because a later
    // push_back may move the strings.
    rows.push_back({command, depth, uint16_t((enabled ? 1 : 0) | extra), nullptr});
  }
  // Carries command 0, which onMenuCommand ignores like any other command that is not positive.
  void separator() { add(0, "", false, 0, 4); }
  void open(View& view, float x, float y) {
    // Labels are set only now, when texts has stopped growing and its strings stay put.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].label = texts[i].c_str();
    view.openMenu(rows.data(), unsigned(rows.size()), x, y);
  }
};

// Gives an empty string for a name that is not a Read Me, since readMeLanguage writes its output
// only on success.
std::string languageOf(const std::string& path) {
  std::string language;
  readMeLanguage(path.c_str(), &language);
  return language;
}

}  // namespace

// A path that has a row is answered by the row's own flag. Without a row the name decides, and
// then only while the project has at least one Read Me.
bool FilesView::isReadMeTarget(const std::string& path) const {
  const FilesRow* row = findRow(path);
  if (row) return row->readMe;
  return !readMes.empty() && readMeLanguage(path.c_str(), nullptr);
}

// Remembers the path in menuTarget, because the chosen command reaches onMenuCommand later as a
// bare number. The order of the cases matters: the Read Me is tested before the general ones, and
// a path with a folder counts as a pack file before the mechanic and plain file cases are reached.
void FilesView::openContextMenu(const std::string& path, float x, float y) {
  menuTarget = path;
  MenuBuilder m;
  const FilesRow* row = path.empty() ? nullptr : findRow(path);
  if (path.empty()) {
    m.add(kFilesImport, tr("Import Files…"));
  } else if (row && row->readMe) {
    m.add(kFilesOpen, tr("Open"));
    bool others = false;
    // True once a Read Me other than this one exists; otherwise the language heading is shown
    // disabled with nothing under it.
    for (const std::string& r : readMes) others = others || r != path;
    m.add(0, tr("Open in Another Language"), others, 0, 8);
    for (size_t i = 0; i < readMes.size(); ++i) {
      if (readMes[i] == path) continue;
      int index = l10n_find_language(languageOf(readMes[i]).c_str());
      // The command carries the position in readMes, not the position in the menu, so skipping the
      // current file leaves the numbers intact. With three Read Mes and the second one targeted,
      // the rows carry offsets 0 and 2. A language that is not found takes the name of language 0.
      m.add(kFilesReadMeLanguage + int(i), l10n_language(unsigned(index < 0 ? 0 : index))->nativeName, true, 1);
    }
    m.add(kFilesEditAsText, tr("Edit as Text"));
    m.separator();
    m.add(kFilesDelete, tr("Delete"));
  } else if (path.find('/') != std::string::npos) {
    // Without a row the pack id is empty, which disables both Edit a Copy and Show in Pack. The
    // latter also needs the pack to be found in the registry.
    const std::string packId = row ? row->packId : std::string();
    m.add(kFilesOpen, tr("Open"));
    m.add(kFilesCopyName, tr("Copy Name"));
    m.add(kFilesEditCopy, tr("Edit a Copy…"), !packId.empty());
    m.add(kFilesShowInPack, tr("Show in Pack"), !packId.empty() && packs::findPack(packId));
    m.add(kFilesShowCredits, tr("Show Credits"));
  } else if (row && !row->mechanicId.empty()) {
    m.add(kFilesOpen, tr("Open"));
    m.separator();
    m.add(kFilesRemoveMechanic, fill(tr("Remove {mechanic}…"), "mechanic", row->mechanicId));
  } else {
    // The picture commands need an image whose name ends in lower case ".png". The minimum of 5
    // leaves at least one character before the suffix and keeps size() - 4 from wrapping.
    if (row && std::strcmp(assetKindOf(path.c_str()), "image") == 0 && path.size() >= 5 &&
        path.compare(path.size() - 4, 4, ".png") == 0) {
      // Draw is offered only while the art is unchanged, and another style once the picture is
      // made in any state. Replace With has no such condition.
      if (row->artState == art::kUnchanged) m.add(kFilesDraw, tr("Draw"));
      m.add(kFilesReplaceWith, tr("Replace With…"));
      if (row->artState != art::kNotMade) m.add(kFilesOtherStyle, tr("Use From Another Style…"));
      m.separator();
    }
    m.add(kFilesOpen, tr("Open"));
    m.add(kFilesRename, tr("Rename…"));
    m.add(kFilesDuplicate, tr("Duplicate"));
    // Credits can exist without a pack: an entry that only lists what it contains sets hasCredits
    // and leaves packId empty, so Show in Pack is tested separately.
    if (row && row->hasCredits) {
      m.separator();
      if (!row->packId.empty()) m.add(kFilesShowInPack, tr("Show in Pack"), packs::findPack(row->packId) != nullptr);
      m.add(kFilesShowCredits, tr("Show Credits"));
    }
    m.separator();
    m.add(kFilesDelete, tr("Delete"));
  }
  m.open(*this, x, y);
}

// Opens the name field over the file's row, so it does nothing when the row has no element.
// renameTarget is set here for onTextInput, which receives only the typed text.
void FilesView::beginRename(const std::string& path, const std::string& initial) {
  const Element* e = rowElement(path);
  if (!e) return;
  renameTarget = path;
  Rect r = elements.screenRect(*e, scrollY);
  beginTextInput(&r, initial.c_str(), tr("Name"), 0, true);
  redraw = 1;
}

// Asks in a second menu whose first row is the question, disabled so that it cannot be chosen.
// menuTarget is left alone, so kFilesDeleteConfirmed acts on the same file. Without a row element
// the menu opens at 12, 12.
void FilesView::confirmDelete() {
  const Element* e = rowElement(menuTarget);
  float x = e ? e->rect.left + 12 : 12, y = e ? e->rect.bottom - scrollY : 12;
  std::string name = isReadMeTarget(menuTarget) ? std::string(tr("Read Me")) : menuTarget;
  MenuBuilder m;
  m.add(0, fill(tr("Delete “{name}”?"), "name", name), false);
  m.add(kFilesDeleteConfirmed, tr("Delete"));
  m.open(*this, x, y);
}

// On touch an unconfirmed call only opens the question and returns; without touch the deletion
// happens at once. Deleting the Read Me removes it in every language listed in readMes.
void FilesView::deleteTarget(bool confirmed) {
  if (!confirmed && touch) {
    confirmDelete();
    return;
  }
  game::AssetRegistry* assets = session->assets();
  if (!assets) return;
  if (isReadMeTarget(menuTarget)) assets->deleteFiles(readMes);
  else assets->deleteFile(menuTarget);
  relayout = redraw = 1;
}

void FilesView::onMenuCommand(int command) {
  // Import concerns no existing file, so it is handled before the check that needs a target.
  if (command == kFilesImport) {
    postRequest(1, "files", "");
    return;
  }
  if (command <= 0 || menuTarget.empty() || !session) return;
  const std::string target = menuTarget;
  if (isReadMeTarget(target)) {
    // Undoes the offset added in openContextMenu. The lower bound is tested first so the
    // subtraction cannot go negative before the cast, and the upper bound guards the index into
    // readMes. Other Read Me commands, such as Open and Delete, continue to the switch.
    if (command >= kFilesReadMeLanguage && size_t(command - kFilesReadMeLanguage) < readMes.size()) {
      postRequest(14, ("help.read-me:" + readMes[size_t(command - kFilesReadMeLanguage)]).c_str(), "");
      return;
    }
    if (command == kFilesEditAsText) {
      showFile(target);
      return;
    }
  }
  std::string stem, suffix;
  game::splitAssetName(target, stem, suffix);
  switch (command) {
    case kFilesOpen:
      if (const FilesRow* row = findRow(target)) activateRow(*row);
      break;
    case kFilesRename:
      renameNote.clear();
      // The field starts with the stem alone, so the suffix is not part of what is edited.
      beginRename(target, stem);
      break;
    case kFilesDuplicate:
      if (game::AssetRegistry* assets = session->assets()) {
        std::string made = assets->duplicate(target);
        // An empty name means there is no new file to select, so the selection stays.
        if (!made.empty()) {
          selected = made;
          relayout = redraw = 1;
        }
      }
      break;
    case kFilesDelete:
      deleteTarget(false);
      break;
    case kFilesDeleteConfirmed:
      deleteTarget(true);
      break;
    case kFilesCopyName:
      postRequest(7, stem.c_str(), "");
      break;
    case kFilesShowPage:
    case kFilesRemoveMechanic:
      // Both commands post request 13 and differ only in the text: the bare mechanic id for its
      // page, or the id after "remove:".
      if (const FilesRow* row = findMechanicRow(target))
        postRequest(13, (command == kFilesShowPage ? row->mechanicId : "remove:" + row->mechanicId).c_str(), "");
      break;
    case kFilesDraw:
    case kFilesReplaceWith:
    case kFilesOtherStyle:
      // The request is recorded before showFile posts the file to be opened.
      if (command == kFilesDraw) sprite::requestDraw(target);
      if (command == kFilesReplaceWith) sprite::requestReplace(target);
      if (command == kFilesOtherStyle) sprite::requestOtherStyle(target);
      showFile(target);
      relayout = redraw = 1;
      break;
    case kFilesEditCopy:
      editCopy(target);
      break;
    case kFilesShowInPack:
      if (const FilesRow* row = findRow(target); row && !row->packId.empty()) {
        projectSettings::openAt("pack:" + row->packId);
        postRequest(14, "file.asset-packs", "");
      }
      break;
    case kFilesShowCredits:
      projectSettings::openAt("credits");
      postRequest(14, "file.project-settings", "");
      break;
    case kFilesRenameThings:
      if (game::AssetRegistry* assets = session->assets()) {
        // The names are copied and cleared before use, so a repeated command finds an empty old
        // name and renames nothing. thingsMark passes on the change count noted when the question
        // was asked.
        std::string from = thingsOld, to = thingsNew;
        thingsOld.clear();
        thingsNew.clear();
        if (!from.empty()) assets->renameThings(from, to, thingsMark);
      }
      relayout = redraw = 1;
      break;
    case kFilesKeepNames:
      thingsOld.clear();
      thingsNew.clear();
      break;
    default:
      break;
  }
}

// For an image no copy is made here: the pack path is recorded as pending and the pack's own file
// is shown. Other kinds are copied at once and the copy is shown; an empty result leaves the view
// unchanged.
void FilesView::editCopy(const std::string& path) {
  if (!session || !session->assets()) return;
  std::string opened;
  if (std::strcmp(assetKindOf(path.c_str()), "image") == 0) {
    sprite::setPendingPackPicture(path);
    opened = path;
  } else {
    packs::CopyRequest request;
    request.path = path;
    opened = packs::copyFromPack(*session, request, nullptr);
    if (opened.empty()) return;
  }
  showFile(opened);
  relayout = redraw = 1;
}

void FilesView::showFile(const std::string& path) {
  selected = path;
  if (focusContext) focusContext->setFile(path.c_str());
  postRequest(4, path.c_str(), "");
}

void FilesView::onTextInput(const char* text, int how) {
  std::string target = renameTarget;
  renameTarget.clear();
  // renameTarget is emptied before this point because finishRename may call beginRename, which
  // sets it again; clearing it afterwards would lose the retry. A how of 2 abandons the rename.
  if (target.empty() || !session || how == 2 || !session->assets()) {
    renameNote.clear();
    redraw = 1;
    return;
  }
  finishRename(target, text ? text : "", how);
}

void FilesView::finishRename(const std::string& target, const std::string& text, int how) {
  game::AssetRegistry* assets = session->assets();
  const char* problem = assets->checkRename(target, text);
  if (problem && *problem) {
    // With how 0 a refused name reopens the field with the typed text and the reason in
    // renameNote. Any other how drops the attempt quietly.
    if (how == 0) {
      renameNote = problem;
      beginRename(target, text);
    } else {
      renameNote.clear();
    }
    redraw = 1;
    return;
  }
  renameNote.clear();
  game::AssetEntry* entry = assets->findByName(target);
  // The id is taken before renaming because the old name no longer finds the entry afterwards;
  // findById then gives the new name.
  std::string id = entry ? entry->id : std::string();
  std::string oldStem, oldSuffix;
  game::splitAssetName(target, oldStem, oldSuffix);
  const Element* e = rowElement(target);
  // The row's place is also read under the old path, to position the question that may follow.
  Rect old = e ? elements.screenRect(*e, scrollY) : Rect{};
  if (!assets->rename(target, text)) {
    relayout = redraw = 1;
    return;
  }
  game::AssetEntry* renamed = id.empty() ? nullptr : assets->findById(id);
  std::string newPath = renamed ? renamed->name : std::string();
  if (selected == target && !newPath.empty()) selected = newPath;
  // Only a .png leads to the question about things, and only when things use the old stem.
  if (oldSuffix == ".png" && !newPath.empty()) {
    std::string newStem, newSuffix;
    game::splitAssetName(newPath, newStem, newSuffix);
    int count = assets->countThingUses(oldStem);
    if (count > 0) askRenameThings(newPath, oldStem, newStem, count, old.left + 12, old.bottom);
  }
  relayout = redraw = 1;
}

void FilesView::askRenameThings(const std::string& newPath, const std::string& oldName, const std::string& newName,
                                int count, float x, float y) {
  thingsOld = oldName;
  thingsNew = newName;
  // The count is read after the rename has been made, so it marks the registry as it stands when
  // the question appears.
  thingsMark = session && session->assets() ? session->assets()->changeCount() : 0;
  // onMenuCommand ignores commands without a target, so the menu needs the file's new path here.
  menuTarget = newPath;
  const char* one = "Rename its {count} thing too?";
  L10nArg arg{"count", true, "", count};
  char heading[256];
  // The singular text is both the lookup key, through its hash, and one of the two source forms.
  // In English a count of 3 reads "Rename its 3 things too?".
  l10n_format(heading, sizeof heading, l10n_lookup_plural(fnv1a64(one), one, "Rename its {count} things too?", uint64_t(count)),
              &arg, 1);
  MenuBuilder m;
  m.add(0, heading, false);
  m.add(kFilesRenameThings, tr("Rename Things"));
  m.add(kFilesKeepNames, tr("Keep Their Names"));
  m.open(*this, x, y);
}

// Returns -1 for a command that is not undo or redo, 1 when it can run and 0 when it cannot. Only
// the last case of these fills in reason, and only if the caller passed one.
int FilesView::commandState(const char* command, const char** reason) {
  if (!command) return -1;
  bool undo = std::string(command) == "edit.undo", redo = std::string(command) == "edit.redo";
  if (!undo && !redo) return -1;
  int state = 0;
  editAction(this, 0, &state);
  bool can = undo ? (state & 1) : (state & 2);
  if (!can && reason) *reason = undo ? tr("Nothing to undo") : tr("Nothing to redo");
  return can ? 1 : 0;
}

// Works on the view it is given and refuses one that is not a FilesView. With state the call is a
// query that changes nothing: 1 means undo is possible, 2 redo, 3 both. Without state, action 0
// undoes, 1 redoes and others do nothing.
bool FilesView::editAction(View* view, int action, int* state) {
  FilesView* files = dynamic_cast<FilesView*>(view);
  if (!files) return false;
  game::AssetRegistry* assets = files->session ? files->session->assets() : nullptr;
  if (state) {
    *state = assets ? (assets->undoGroupCount() ? 1 : 0) + (assets->redoGroupCount() ? 2 : 0) : 0;
    return true;
  }
  if (!assets) return false;
  bool done = action == 0 ? assets->undo() : action == 1 ? assets->redo() : false;
  if (done) files->relayout = files->redraw = 1;
  return done;
}

}  // namespace klu
