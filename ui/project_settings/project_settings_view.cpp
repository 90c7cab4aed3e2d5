// The project settings view's frame: made on its home page, what the host
// hands it and reads back, its pages with their titles and back targets,
// and its input: the demo first, the sliders' drags, its keys, and the
// actions, menu rows and text answers dispatched to the pages that own them.
#include "ui/project_settings/project_settings_view.h"

#include <algorithm>
#include <cstring>

#include "project/assets/asset_registry.h"
#include "project/credits/credit_edits.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/project_settings/open_target.h"
#include "ui/project_settings/settings_texts.h"

namespace klu {

// Holds the state shared by the view's pages and sends each event to the code that owns it. Input
// passes the demo first, then slider drags or keys, and reaches the base View only if none of them
// takes it; presses come back through onAction, which picks a handler by the range of the action
// code. Page changes save the scroll of the page left and clear hover, focus and press, since
// those ids name elements of the old layout. The host polls nextRequest for what the view asks of
// it, and relayout and redraw mark what the next frame must renew.
const char* viewText(const char* english) { return l10n_text(english); }

ProjectSettingsView::ProjectSettingsView(Page home) : page(home), homePage(home) {
  // The defaults, read from no text, as a view given nothing shows them.
  settings.read(nullptr, 0);
  // Runs last because it compares the target with the page set above. It may move the view to
  // PackDetail while homePage stays Packs, so going back leads to the list.
  takeOpenTarget();
}

ProjectSettingsView::~ProjectSettingsView() { stopDemo(); }

// A target applies only on the matching start page and is otherwise dropped. On the Packs page
// "pack:forest" opens PackDetail with packId "forest"; the id is not looked up here, and
// layoutPackPage copes with an unknown one.
void ProjectSettingsView::takeOpenTarget() {
  const std::string target = projectSettings::takeOpenTarget();
  if (target == "credits" && page == General) {
    revealCredits = true;
  } else if (target.size() >= 5 && target.compare(0, 5, "pack:") == 0 && page == Packs) {
    page = PackDetail;
    packId = target.substr(5);
  }
}

void ProjectSettingsView::setProject(game::Session* s) {
  // Kept without ownership: the host must set another session or null before this one is
  // destroyed.
  session = s;
  // Starts at the session's present count, so edits made before it was handed over count as seen.
  seenChanges = s ? s->assets()->changeCount() : 0;
  relayout = redraw = 1;
}

// The demo's session is given only on the mechanic's page and only while its number equals
// shownGameSession_; otherwise callers get the project's session, which may be null.
game::Session* ProjectSettingsView::gameSession() {
  if (page == MechanicDetail && demoSession && shownGameSession_ == demoSession->sessionNumber())
    return demoSession.get();
  return session;
}

bool ProjectSettingsView::setSettingsText(const char* text, uint32_t length) {
  const bool read = settings.read(text ? text : "", text ? length : 0);
  customSize = false;
  // Ends a drag begun on the previous text, so that endDrag finds no effect to commit into the new
  // one.
  dragEffect = -1;
  // A field being typed in edits the text given before this one.
  if (editingField >= 0 && editingField <= 3) {
    dropTextInput();
    editingField = -1;
  }
  relayout = redraw = 1;
  return read;
}

// Splits at line breaks and skips empty lines: "a\n\nb\n" gives "a" and "b". The start may equal
// the size for one last empty pass after a final line break, and the step past end then stops the
// loop.
void ProjectSettingsView::setScripts(const std::string& lines) {
  settings.scripts.clear();
  size_t start = 0;
  while (start <= lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    if (end > start) settings.scripts.push_back(lines.substr(start, end - start));
    start = end + 1;
  }
  relayout = redraw = 1;
}

void ProjectSettingsView::setProjectName(const std::string& name) {
  projectName = name;
  relayout = redraw = 1;
}

bool ProjectSettingsView::undoFromHost(bool redo) {
  if (redo ? !canRedo() : !canUndo()) return false;
  undoRedo(redo);
  return true;
}

// Hands out requests oldest first. Zero means none is waiting, so it cannot serve as a request
// code.
int32_t ProjectSettingsView::nextRequest() {
  if (requests.empty()) return 0;
  const int32_t code = requests.front();
  requests.erase(requests.begin());
  return code;
}

// --- Pages ------------------------------------------------------------------------

const char* ProjectSettingsView::pageTitle(Page p) {
  switch (p) {
    case General:
      return viewText("Project Settings");
    case OriginChanges:
      return viewText("Origin");
    case Mechanics:
    case MechanicDetail:
      return viewText("Mechanics");
    case CreditsFile:
      return "CREDITS.txt";
    case ChangeArtStyle:
      return viewText("Change the Art Style");
    default:
      return viewText("Asset Packs");
  }
}

const char* ProjectSettingsView::title() {
  switch (page) {
    case Mechanics:
    case MechanicDetail:
      return viewText("Mechanics");
    case OriginChanges:
      return viewText("Origin");
    case Packs:
    case PackDetail:
      return viewText("Asset Packs");
    default:
      // The credits preview and the art style belong to the project's settings.
      return viewText("Project Settings");
  }
}

// Uses the pack's or mechanic's own name where there is one, and the section's title when the pack
// is unknown or the name is empty.
std::string ProjectSettingsView::headerTitle() const {
  if (page == PackDetail) {
    const packs::Pack* pack = packs::findPack(packId);
    return pack && !pack->title.empty() ? pack->title : std::string(viewText("Asset Packs"));
  }
  if (page == MechanicDetail) {
    const std::string name = mechanicDisplayName(mechanicId);
    return name.empty() ? std::string(viewText("Mechanics")) : name;
  }
  return pageTitle(page);
}

// Packs and Mechanics lead back only in a view opened on General; opened on their own, they are
// the home and have no way back. When the result is false, out is left unwritten, so callers must
// test the result before reading it.
bool ProjectSettingsView::backTarget(Page* out) const {
  switch (page) {
    case Packs:
    case Mechanics:
      if (homePage != General) return false;
      *out = General;
      return true;
    case PackDetail:
      *out = Packs;
      return true;
    case MechanicDetail:
      *out = Mechanics;
      return true;
    case OriginChanges:
    case CreditsFile:
    case ChangeArtStyle:
      *out = General;
      return true;
    default:
      return false;
  }
}

std::string ProjectSettingsView::backLabel() const {
  Page target;
  return backTarget(&target) ? backLinkText(pageTitle(target)) : std::string();
}

// Only General, Mechanics and Packs without an argument return to their saved scroll; other pages
// start at the top. Leaving Packs at 340 and showing it again gives 340. The argument is stored
// only for PackDetail.
void ProjectSettingsView::showPage(Page next, const std::string& argument) {
  // Must precede the change of page, or the old scroll would be saved under the new page.
  if (page < kPageCount) pageScroll[page] = scrollY;
  page = next;
  float y = 0;
  if (next == PackDetail) {
    packId = argument;
  } else if (next == General || next == Mechanics || (next == Packs && argument.empty())) {
    y = pageScroll[next];
  }
  scrollY = y;
  hoverId = focusId = pressedId = 0;
  pressedInside = 0;
  relayout = redraw = 1;
}

void ProjectSettingsView::goBack() {
  Page target;
  if (!backTarget(&target)) return;
  if (page < kPageCount) pageScroll[page] = scrollY;
  page = target;
  // A page not visited yet has a saved scroll of 0, as when the view opened straight on a pack.
  scrollY = pageScroll[target];
  hoverId = focusId = pressedId = 0;
  pressedInside = 0;
  relayout = redraw = 1;
}

// --- Frames -------------------------------------------------------------------------

bool ProjectSettingsView::wantsFrame() {
  // Frames are wanted while something can change without input: a sound preview, a download of any
  // pack whatever page is shown, a running demo, or project edits the view has not taken in.
  if (previewPlayId != 0) return true;
  for (const packs::Pack& pack : packs::registry().packs)
    if (pack.downloadState == packs::kStateDownloading) return true;
  if (page == MechanicDetail && demoRunning()) return true;
  return hasUnseenChanges();
}

// --- Input --------------------------------------------------------------------------

const Element* ProjectSettingsView::focusedElement() const {
  // The focused id can outlast its element, so an id missing from the current elements gives null.
  // The pointer is good only until the elements are rebuilt.
  const int i = focusId ? elements.indexOf(focusId) : -1;
  return i >= 0 ? &elements[uint32_t(i)] : nullptr;
}

// Takes the press only for an enabled slider with a valid tag; false leaves it to View as an
// ordinary press. Touch widens the hit area by 6.
bool ProjectSettingsView::startDrag(const KLUEvent* e) {
  const int hit = elements.hitTest(e->x, e->y, scrollY, touchNow() ? 6 : 0);
  if (hit < 0) return false;
  const Element el = elements[uint32_t(hit)];
  if (el.flags & kElementDisabled) return false;
  if (el.command == kActIntensity) {
    if (el.tag < 0 || el.tag >= kRenderEffectCount) return false;
    dragEffect = el.tag;
    // Remembered before dragIntensity below first changes the value.
    dragStartIntensity = settings.effects[el.tag].intensity;
  } else if (el.kind == kRoleSlider && el.command == kActDemoSetting) {
    settingDragId = el.id;
  } else if (el.command == kActTuneSlider && el.tag >= 0 && size_t(el.tag) < tuneRows.size()) {
    const auto [g, t] = tuneRows[size_t(el.tag)];
    tuneControl.bind(tuneGroups[g], tuneGroups[g].tunes[t]);
    tuneRow = uint32_t(el.tag);
  } else {
    return false;
  }
  // Set before the first step because moveDrag finds the slider again through pressedId. The press
  // itself is that first step, so a click on the track moves the value without any pointer motion.
  pressedId = focusId = el.id;
  pressedInside = 1;
  hoverId = 0;
  if (el.command == kActIntensity) dragIntensity(el, e->x);
  if (el.command == kActDemoSetting) dragMechanicSetting(el, e->x);
  if (el.command == kActTuneSlider) dragTune(el, e->x, e->time);
  redraw = 1;
  return true;
}

// Each kind of drag has its own marker: a bound tune name, settingDragId or dragEffect. While one
// is set the event counts as handled even if the slider is missing from the layout, which keeps it
// from View.
bool ProjectSettingsView::moveDrag(const KLUEvent* e) {
  const int i = pressedId ? elements.indexOf(pressedId) : -1;
  if (!tuneControl.tuneName.empty()) {
    if (i >= 0) dragTune(elements[uint32_t(i)], e->x, e->time);
    return true;
  }
  if (settingDragId != 0) {
    const int s = elements.indexOf(settingDragId);
    if (s >= 0) dragMechanicSetting(elements[uint32_t(s)], e->x);
    return true;
  }
  if (dragEffect >= 0) {
    if (i >= 0) dragIntensity(elements[uint32_t(i)], e->x);
    return true;
  }
  return false;
}

// Only a pointer up commits; a cancel passes false to the tune's and the intensity's ending. A
// demo setting has nothing to commit, so its marker is just cleared.
bool ProjectSettingsView::endDrag(const KLUEvent* e) {
  const bool up = e->type == kEventPointerUp;
  bool dragged = false;
  if (!tuneControl.tuneName.empty()) {
    dragged = true;
    if (tuneControl.commit(session, up)) noteProjectEdit();
    relayout = 1;
  }
  if (settingDragId != 0) {
    dragged = true;
    settingDragId = 0;
  }
  if (dragEffect >= 0) {
    dragged = true;
    endIntensityDrag(up);
  }
  // Returns before pressedId is cleared, because View still needs it to finish an ordinary press.
  if (!dragged) return false;
  pressedId = 0;
  pressedInside = 0;
  redraw = 1;
  return true;
}

bool ProjectSettingsView::keyDown(const KLUEvent* e) {
  const bool primary = (e->modifiers & kModPrimary) != 0;
  // Tested before the focus, so undo works on any control. Both cases of the letter are accepted,
  // as Shift, which turns undo into redo, can make it a capital.
  if (primary && e->keyCode == kKeyCharacter && (e->character == 'z' || e->character == 'Z')) {
    undoRedo((e->modifiers & kModShift) != 0);
    return true;
  }
  const Element* focused = focusedElement();
  if (focused && (e->keyCode == kKeyLeft || e->keyCode == kKeyRight) &&
      (focused->command == kActIntensity || focused->command == kActDemoSetting ||
       focused->command == kActTuneSlider)) {
    // A copy, since the action may rebuild the elements that focused points into.
    const Element el = *focused;
    onAction(el, e->keyCode == kKeyLeft ? kHowDecrease : kHowIncrease);
    return true;
  }
  // Without a focus Escape undoes one level at a time: first an open refusal or confirmation, then
  // the page, and on the home page it asks the host to close. With a focused element the key goes
  // to View.
  if (e->keyCode == kKeyEscape && !focused) {
    if (!refusalText.empty() || confirmRemove) {
      refusalText.clear();
      confirmRemove = 0;
      relayout = redraw = 1;
    } else if (page == homePage) {
      requests.push_back(kRequestClose);
    } else {
      goBack();
    }
    return true;
  }
  return View::onInput(e);
}

bool ProjectSettingsView::onInput(const KLUEvent* e) {
  // The demo gets each event first; what it takes reaches neither the sliders nor the keys below.
  if (demoEvent(e)) return true;
  switch (e->type) {
    case kEventPointerDown:
      return startDrag(e) || View::onInput(e);
    case kEventPointerDrag:
      return moveDrag(e) || View::onInput(e);
    case kEventPointerUp:
    case kEventPointerCancel:
      return endDrag(e) || View::onInput(e);
    case kEventKeyDown:
      return keyDown(e);
    default:
      return View::onInput(e);
  }
}

bool ProjectSettingsView::onAction(const Element& element, int how) {
  const int code = element.command;
  if (code == kActDone) {
    requests.push_back(kRequestClose);
    return true;
  }
  if (code == kActBack) {
    goBack();
    return true;
  }
  // The handlers are chosen by number: 2 to 10 belong to General and 23 to 43 to the mechanics,
  // while 12 to 22 and 44 upwards go to the other pages. A new action code must therefore lie in
  // its owner's range.
  if (code >= kActTextField && code <= kActAddPacks) return generalAction(element, how);
  if (code >= kActMechanicRemove && code <= kActOpenFile) return mechanicAction(element, how);
  return otherPageAction(element, how);
}

void ProjectSettingsView::onMenuCommand(int row) {
  const int menu = menuKind;
  // Cleared before the row is looked at, so a menu closed without a choice leaves no kind behind
  // for the next answer.
  menuKind = 0;
  if (row <= 0) return;
  if (menu >= 1 && menu <= 3) generalMenu(menu, row);
}

void ProjectSettingsView::onTextInput(const char* text, int how) {
  const int field = editingField;
  // Cleared before the text is used, as the handlers may lay out again or open another field.
  editingField = -1;
  redraw = 1;
  // The field keeps the focus only for the Tab that left it (how 1), so that
  // Escape after Return or a click away closes the sheet as before.
  if (how != 1 && field >= 0 && field <= 3) focusId = 0;
  // An answer of 2 or a null text ends the editing without storing anything.
  if (how == 2 || !text) return;
  // Fields 0 to 3 belong to the settings, 4 is the mechanics search and 5 the thanks text, which
  // needs a session because it is written to the project.
  if (field >= 0 && field <= 3) {
    generalText(field, text);
  } else if (field == 4) {
    mechanicSearch = text;
    relayout = 1;
  } else if (field == 5 && session) {
    // One step of the project's history, which the view's Undo takes back.
    if (game::setCreditsThanks(*session, text))
      noteProjectEdit();
    else
      syncFromProject();
    relayout = 1;
  }
}

void ProjectSettingsView::pasteText(const char* text, unsigned length) {
  // Accepts text only while the mechanics search is being edited.
  if (page != Mechanics || editingField != 4 || !text) return;
  // Replaces the whole search text, and reads exactly length characters, so the text needs no
  // terminating zero.
  mechanicSearch.assign(text, length);
  relayout = redraw = 1;
}

}  // namespace klu
