// What the window does for the UI core between frames: the inline edit box a
// view asks for, the popup menu it asks for, the requests it leaves in its
// frame, the commands it issues, and the deferred pass that runs dialogs,
// file writes and queued commands outside drawing.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/base/scale.h"
#include "shells/platform/dialogs/message_box_zenity.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/home/klu_home_view.h"
#include "ui/c_interface/game/klu_packs.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

void debugLine(const char* text) { std::fputs(text, stderr); }

constexpr const char* kPicturePatterns = "*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff;*.webp;*.heic";

// Asks twice: a call with no buffer gives the length, a second fills a string of that size. The
// last resize keeps the length the second call reports, and an empty selection skips that call.
std::string codeSelection(KLUView* view) {
  std::string text(klu_view_code_selection(view, nullptr, 0), '\0');
  if (!text.empty()) text.resize(klu_view_code_selection(view, text.data(), unsigned(text.size())));
  return text;
}

// Sizes the buffer with one call and fills it with another, as codeSelection does. An empty result
// means there is no picture to use, and the callers then leave the system clipboard and the stored
// hash as they are.
std::vector<uint8_t> pixelClipboardPng() {
  std::vector<uint8_t> png(klu_image_clipboard_png(nullptr, 0));
  if (png.empty()) return png;
  // The clipboard is encoded at each call: a second answer of another size is no copy.
  if (klu_image_clipboard_png(reinterpret_cast<char*>(png.data()), unsigned(png.size())) != png.size()) png.clear();
  return png;
}

}  // namespace

void AppWindow::beep() {
  ++beeps;
  if (system.beep) system.beep();
}

// The counter and lastMessage are set before the early returns, so they record a message that is
// not put on screen. After that the first way that applies is used: nothing for reports by lines,
// then the system's own box, then zenity for a window that asks the person.
void AppWindow::message(const std::string& caption, const std::string& text, bool warning) {
  ++messagesShown;
  lastMessage = text;
  if (options_.reportsByLines) return;
  if (system.showMessage) {
    runAside([&] { system.showMessage(caption, text, warning); });
    return;
  }
  // A hidden window tells no one: what it would show is kept above.
  if (!asksThePerson()) return;
  // The flag goes both to the box and to runAside, so that the wait can end the box. The job holds
  // these locals by reference and `shown` is read straight after, so this relies on runAside not
  // returning before the job has ended.
  std::atomic<bool> stop{false};
  bool shown = false;
  runAside([&] { shown = showZenityMessage(caption, text, warning, &stop); }, &stop);
  // When the box could not be shown, the text goes to stderr so that it is not lost.
  if (!shown) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

// A negative result means no answer was given, which callers must tell apart from a chosen button.
// askHook takes precedence even where the window would not ask the person.
int AppWindow::ask(const std::string& text, const std::vector<std::string>& buttons) {
  ++messagesShown;
  lastMessage = text;
  if (askHook) return askHook(text, buttons);
  if (options_.reportsByLines || !asksThePerson()) return -1;
  std::atomic<bool> stop{false};
  int answer = -1;
  runAside([&] { answer = askZenityChoice("Kelto", text, buttons, &stop); }, &stop);
  if (answer < 0) std::fprintf(stderr, "Kelto: %s\n", text.c_str());
  return answer;
}

void AppWindow::openEditBox(uint32_t requestId, float x, float y, float width, float height, const char* text,
                            const char* label) {
  (void)label;  // the box's accessible name, once the accessibility bridge reads it
  // The earlier box is closed while editRequest_ still holds its id, so the view that asked for it
  // gets its cancellation. Overwriting the id first would leave that view waiting.
  if (editBox_) closeEditBox(kEditCancel);
  editBox_ = std::make_unique<InlineEditBox>(text ? text : "", x, y, width, height, touch_.touchMode);
  editRequest_ = requestId;
  editAsked_ = false;
  // Keys typed before the box existed go into it now. They are cleared so that the next box does
  // not receive them as well.
  if (!typedBeforeEdit.empty()) {
    editBox_->type(typedBeforeEdit);
    typedBeforeEdit.clear();
  }
  editBoxTextInput(true);
  // The box keeps its place in points, while the platform's text input area is given in pixels.
  window_.startTextInput(toPixels(editBox_->x(), scale_), toPixels(editBox_->y(), scale_),
                         toPixels(editBox_->width(), scale_), toPixels(editBox_->height(), scale_));
  damaged_ = true;
}

// Ends the edit and tells whoever asked for it. The text is read before the box is destroyed, and
// the owner is forgotten only after the answer, because the choice of receiver depends on it.
void AppWindow::closeEditBox(int how) {
  const uint32_t id = editRequest_;
  // Cleared before any view is called, so a second close reached from within the answer finds id 0
  // and does not answer the same request twice.
  editRequest_ = 0;
  std::string text;
  if (editBox_) {
    if (how != kEditCancel) text = editBox_->text();
    editBox_.reset();
    editBoxTextInput(false);
  }
  if (id != 0) {
    // Null stands for a cancelled edit, while a field the person emptied is answered with "". The
    // receiver can therefore tell "keep the old value" from "make it empty".
    const char* answer = how == kEditCancel ? nullptr : text.c_str();
    // With the home showing, the answer goes to the view that owns the box, or to the window's own
    // view if none is noted. Otherwise it goes to the owning pane view, and without one to the
    // workspace.
    if (homeShowing()) {
      KLUView* owner = editOwner_ ? editOwner_ : view_;
      if (owner) klu_view_text_input_done(owner, int(id), answer, how);
    } else if (editOwner_) {
      klu_view_text_input_done(editOwner_, int(id), answer, how);
    } else if (project_ && project_->workspace()) {
      // The chrome's boxes answer through its own view handle.
      klu_view_text_input_done(reinterpret_cast<KLUView*>(project_->workspace()), int(id), answer, how);
    }
    if (project_ && !homeShowing()) {
      project_->markTextChanged();
      refresh();
    }
  }
  editOwner_ = nullptr;
  editForChrome_ = false;
  // The home library acts on what its views were told.
  if (home_) SdlWindow::postMessage(kMessageDeferredWork, 0);
  damaged_ = true;
}

// True means the box used up the press. After a press outside it the result is false although the
// box has closed, so the caller passes that same press on to what lies under it.
bool AppWindow::editBoxPointer(PointerMessage message, float x, float y) {
  if (!editBox_ || message != PointerMessage::down) return false;
  if (editBox_->contains(x, y)) {
    editBox_->pressAt(x, 0, klu::TextMeasure{platform_.measureUser, platform_.measure});
    damaged_ = true;
    return true;
  }
  // A press anywhere else (another field, a button of the same sheet) keeps what
  // was typed: the field takes it before the press goes on.
  closeEditBox(kEditLeave);
  return false;
}

// Shows the menu that answerViewRequests stored. The request id is taken and zeroed first, so
// another message for the same menu finds 0 and returns.
void AppWindow::showPendingMenu() {
  const uint32_t id = menuRequest_;
  menuRequest_ = 0;
  if (id == 0) return;
  PendingMenu menu = std::move(menu_);
  menu_ = PendingMenu{};
  // The labels are pointed at the window's own copies only now, when the list is complete.
  // Pointers set while the list was still growing could dangle once it reallocated.
  for (size_t i = 0; i < menu.rows.size(); ++i) menu.rows[i].label = menu.labels[i].c_str();
  ++menusShown;
  menuRows = menu.labels;
  if (beforeMenuCallback) beforeMenuCallback(beforeMenuUserData);
  // Rows are counted from 1 in the answer, and 0 means the menu was dismissed.
  int answer = 0;
  if (menuOverride) {
    answer = menuOverrideRow;
  } else if (system.popupMenu) {
    answer = system.popupMenu(menu.rows, toPixels(menu.x, scale_), toPixels(menu.y, scale_));
  } else {
    // Drawn in the window; the answer comes with the person's choice.
    int w = 0, h = 0;
    window_.pixelSize(&w, &h);
    drawnMenu_ = std::make_unique<DrawnMenu>(menu.rows, menu.x, menu.y, toPoints(w, scale_), toPoints(h, scale_),
                                             touch_.touchMode, klu::TextMeasure{platform_.measureUser, platform_.measure});
    drawnMenuId_ = id;
    // Moved only after the drawn menu has been built from menu.rows, since the move may leave
    // `menu` empty. It is kept because the owner and the row values are needed when the choice
    // arrives.
    drawnMenuRequest_ = std::move(menu);
    damaged_ = true;
    return;
  }
  // A preset row serves one menu only; the next one is dismissed unless a row is set again.
  menuOverrideRow = 0;
  deliverMenuAnswer(id, menu, answer);
}

// Returns true for each pointer message while the menu is open, so that nothing beneath it reacts,
// even when the message changes nothing in the menu.
bool AppWindow::drawnMenuPointer(PointerMessage message, float x, float y) {
  if (!drawnMenu_) return false;
  if (message == PointerMessage::update) {
    drawnMenu_->hover(x, y);
    damaged_ = true;
  } else if (message == PointerMessage::up) {
    // A release on a row chooses it; a press outside dismisses the menu.
    const int row = drawnMenu_->hit(x, y);
    if (drawnMenu_->choosable(row)) {
      // The menu is gone before its answer is delivered, because delivery runs the view's command
      // and refreshes the window. A release on a row that cannot be chosen leaves the menu open.
      drawnMenu_.reset();
      deliverMenuAnswer(drawnMenuId_, drawnMenuRequest_, row);
    }
  } else if (message == PointerMessage::down && drawnMenu_->press(x, y)) {
    // A press the menu takes for itself only redraws it. This is tested before the press outside,
    // which would close it.
    damaged_ = true;
  } else if (message == PointerMessage::down && drawnMenu_->hit(x, y) < 0) {
    drawnMenu_.reset();
    deliverMenuAnswer(drawnMenuId_, drawnMenuRequest_, 0);
  }
  return true;
}

bool AppWindow::drawnMenuWheel(float notches) {
  if (!drawnMenu_) return false;
  // The menu keeps the wheel while it is open, wherever the pointer is.
  if (drawnMenu_->wheel(notches)) {
    // Scrolling moves the rows under a pointer that stays still, so the highlighted row is worked
    // out again from the last known pointer position.
    drawnMenu_->hover(hoverX_, hoverY_);
    damaged_ = true;
  }
  return true;
}

bool AppWindow::drawnMenuKey(int keyCode) {
  if (!drawnMenu_) return false;
  // A positive result is the chosen row, a negative one dismisses the menu, and 0 keeps it open.
  // The key is used up in all three cases.
  const int r = drawnMenu_->key(keyCode);
  if (r != 0) {
    drawnMenu_.reset();
    deliverMenuAnswer(drawnMenuId_, drawnMenuRequest_, r > 0 ? r : 0);
  }
  damaged_ = true;
  return true;
}

// Turns a row number into the value that row carries and sends it to whoever asked. With rows
// valued 10, 20 and 30, answer 2 reads rows[1] and sends 20. An answer past the last row sends 0.
void AppWindow::deliverMenuAnswer(uint32_t id, const PendingMenu& menu, int answer) {
  int value = 0;
  if (answer > 0 && size_t(answer) <= menu.rows.size()) value = menu.rows[size_t(answer) - 1].value;
  lastMenuRow = answer > 0 ? value : 0;
  // With the home showing or no project open, the window's own view receives the answer, whatever
  // owner the menu noted.
  if (homeShowing() || !project_) {
    if (view_) klu_view_menu_done(view_, int(id), answer > 0 ? value : 0);
  } else if (!menu.chrome && menu.owner) {
    klu_view_menu_done(menu.owner, int(id), answer > 0 ? value : 0);
    project_->markTextChanged();
    refresh();
    // A menu command may have copied pixels.
    copyCanvasToClipboard();
  } else if (project_->workspace()) {
    // The workspace is told -1 for a dismissed menu, where views are told 0, so here a row whose
    // value is 0 stays distinct from no choice.
    klu_chrome_menu_done(project_->workspace(), int(id), answer > 0 ? value : -1);
    project_->markTextChanged();
    refresh();
    copyCanvasToClipboard();
  }
  damaged_ = true;
}

// Only stores the command; runDeferredWork runs it later, in the order queued. This lets code that
// runs while a frame is drawn ask for commands that open dialogs.
void AppWindow::queueCommand(const std::string& id, int paneId, const std::string& argument) {
  queued_.push_back(QueuedCommand{id, paneId, argument});
  SdlWindow::postMessage(kMessageDeferredWork, 0);
}

void AppWindow::copyText(const std::string& text) {
  lastCopiedText = text;
  if (textSinkHook) {
    textSinkHook(text);
  } else if (system.setClipboardText) {
    system.setClipboardText(text);
  }
  // The number is read after the text has been written, so that pasteClipboardImage recognises
  // this content as the window's own and does not look for a picture in it.
  if (system.clipboardSequence) clipboardSequence_ = system.clipboardSequence();
}

// Remembers the picture now in the core's pixel clipboard, so that copyCanvasToClipboard takes it
// as already shared and does not write a pasted picture back to the system.
void AppWindow::notePixelClipboard() {
  const std::vector<uint8_t> png = pixelClipboardPng();
  if (!png.empty()) clipboardImageHash_ = clipboardImageHash(png.data(), png.size());
}

// Mirrors the core's pixel clipboard to the system's. It is called after actions that may or may
// not have copied pixels, and the hash comparison is what makes the call harmless when they did
// not.
void AppWindow::copyCanvasToClipboard() {
  const std::vector<uint8_t> png = pixelClipboardPng();
  if (png.empty()) return;
  const uint64_t hash = clipboardImageHash(png.data(), png.size());
  // The same picture copied again is on the clipboard already.
  if (hash == clipboardImageHash_) return;
  clipboardImageHash_ = hash;
  if (system.setClipboardPng && system.setClipboardPng(png) && system.clipboardSequence) {
    clipboardSequence_ = system.clipboardSequence();
  }
}

void AppWindow::pasteClipboardImage() {
  // 0 stands for an unknown number: it never matches below, so the clipboard is read each time on
  // a system that does not count its changes.
  const uint32_t sequence = system.clipboardSequence ? system.clipboardSequence() : 0;
  // The window put this content there itself, or has read it already.
  if (sequence != 0 && sequence == clipboardSequence_) return;
  const std::vector<uint8_t> png = system.clipboardPng ? system.clipboardPng() : std::vector<uint8_t>();
  // The core takes the length as an int, so a picture too large for one is left out before the
  // conversion below.
  if (png.empty() || png.size() > size_t(INT32_MAX)) return;
  klu_image_clipboard_set_png(png.data(), int(png.size()));
  // This is the number read before the picture was fetched. If the clipboard changed in between,
  // the stored number is out of date and the next paste reads the clipboard again.
  clipboardSequence_ = sequence;
  notePixelClipboard();
}

// Looks for the pane by id and falls back to the focused one when the id is 0 or no longer found.
// A caller that must not act on another pane has to compare the id itself. `out` is meant to be
// read only after true.
bool AppWindow::targetPane(int paneId, PaneSpot* out) {
  if (!project_ || homeShowing()) return false;
  PaneSpot pane;
  for (int i = 0; paneId != 0 && project_->paneAt(i, &pane); ++i) {
    if (pane.id == paneId && pane.view) {
      *out = pane;
      return true;
    }
  }
  return project_->focusedPane(out) && out->view;
}

void AppWindow::importPicture(int paneId) {
  std::string path;
  bool picked = false;
  if (pickPictureFileHook) {
    picked = pickPictureFileHook(&path);
  } else if (system.pickOpenFile) {
    picked = system.pickOpenFile("Pictures", "Pictures", kPicturePatterns, &path);
  }
  if (!picked || path.empty()) return;
  // The project may have changed while the dialog was open: the pane is found again.
  PaneSpot pane;
  // targetPane may have answered with the focused pane instead, so the id is compared; otherwise
  // the picture could land in a sprite the person did not ask about.
  if (!targetPane(paneId, &pane) || pane.id != paneId || pane.viewKind != kViewSprite) return;
  const std::vector<FileBytes> files = readFiles({path});
  if (!placePictureInSprite(pane.view, files[0])) message(klu_import_error_title(), files[0].name, true);
  project_->markTextChanged();
  refresh();
}

void AppWindow::openPickedProject() {
  // The picked project opens through the library, which lets an open one save or stay first.
  std::string path;
  // A cancelled choice or an empty path leaves the open project as it is.
  if (home_ && home_->pickProject && home_->pickProject(path) && !path.empty()) home_->open(path);
}

void AppWindow::revealPath(const std::string& path, bool select) {
  bool ok = revealHook ? revealHook(path, select) : (system.reveal && system.reveal(path, select));
  if (!ok) beep();
}

// Returns an empty report when there is nothing to import or no project to take it. The message
// needs a real window and is held back by quietImports, but the report is stored and returned
// either way.
ImportReport AppWindow::importFiles(const std::vector<FileBytes>& files) {
  if (!project_ || homeShowing() || files.empty()) return {};
  ImportReport report = project_->importFiles(files);
  lastImport = report;
  damaged_ = true;
  if (!report.message.empty() && hasHandle() && !quietImports) message(report.title, report.message, true);
  return report;
}

// Acts on the requests a view left in its frame. They are numbers that stay there from frame to
// frame, so each is compared with the last one answered for that view and acted on once. A null
// view means the workspace, which is kept under id 0. The origin turns the view's coordinates into
// the window's.
void AppWindow::answerViewRequests(KLUView* view, const KLUFrame* frame, float originX, float originY,
                                   const PaneSpot* pane) {
  if (frame == nullptr) return;
  AnsweredRequests& done = answered_[view ? klu_view_id(view) : 0u];
  const bool chrome = view == nullptr;
  // 1. Text input.
  if (frame->textInputRequest != done.textInput) {
    const bool mine = editBox_ && (chrome ? editForChrome_ : editOwner_ == view);
    // Noted before any box is closed, because closeEditBox calls back into the view and refreshes
    // the window.
    done.textInput = frame->textInputRequest;
    // A changed number, 0 included, means the view no longer wants its old box. A box that belongs
    // to another view stays open unless a new one is to take its place.
    if (mine) closeEditBox(kEditCancel);
    if (frame->textInputRequest != 0) {
      if (editBox_) closeEditBox(kEditCancel);
      const float* r = frame->textInputRect;
      openEditBox(frame->textInputRequest, originX + r[0], originY + r[1], r[2], r[3], frame->textInputText,
                  frame->textInputLabel);
      // Set after openEditBox, which may close an earlier box and so clear the owner. Set before
      // it, the new box's answer would lose its way back.
      editOwner_ = view;
      editForChrome_ = chrome;
      // The sign-in sheet draws the code's digits in boxes of their own.
      editBoxUnseen_ = view && view == accountSheet_ && frame->textInputOption == kSignInCodeInput;
    }
  } else if (frame->textInputRequest != 0 && editBox_ && editRequest_ == frame->textInputRequest &&
             (chrome ? editForChrome_ : editOwner_ == view)) {
    // The box follows the view's scrolling.
    const float* r = frame->textInputRect;
    if (editBox_->moveTo(originX + r[0], originY + r[1], r[2], r[3])) damaged_ = true;
  }
  // 2. Menu.
  if (takeNewRequest(done.menu, frame->menuRequest) && frame->menuRowCount > 0 && frame->menuRows) {
    // The rows are copied together with their label text because the menu opens later, from a
    // posted message, when the frame's strings may be gone.
    menu_ = PendingMenu{};
    for (uint32_t i = 0; i < frame->menuRowCount; ++i) {
      menu_.rows.push_back(frame->menuRows[i]);
      menu_.labels.push_back(frame->menuRows[i].label ? frame->menuRows[i].label : "");
    }
    menu_.x = originX + frame->menuX;
    menu_.y = originY + frame->menuY;
    menu_.owner = view;
    menu_.chrome = chrome;
    menuRequest_ = frame->menuRequest;
    SdlWindow::postMessage(kMessageShowMenu, 0);
  }
  // 3 and 4 come from panes and the window's own view.
  if (chrome) return;
  // Without a pane the request is not even marked as answered, since takeNewRequest is then not
  // reached.
  if (pane && takeNewRequest(done.source, frame->sourceRequest)) {
    // The script opens after the frame, never while it is drawn.
    pendingSource_ = SourcePlace{frame->sourceModule ? frame->sourceModule : "main", frame->sourceLine,
                                 frame->sourceColumn, true};
    SdlWindow::postMessage(kMessageDeferredWork, 0);
  }
  if (takeNewRequest(done.shell, frame->shellRequest)) {
    view != nullptr && view == newAssetView_ ? answerNewAssetRequest(frame) : answerShellRequest(frame, pane);
  }
}

// Sorts one request by its kind, its text and the pane it came from; the first test that fits
// wins. Work that opens dialogs or writes files is only noted in a member here, and
// runDeferredWork picks it up after the frame.
void AppWindow::answerShellRequest(const KLUFrame* frame, const PaneSpot* pane) {
  const int kind = frame->shellRequestKind;
  const char* text = frame->shellRequestText;
  const int paneId = pane ? pane->id : 0;
  auto deferred = [] { SdlWindow::postMessage(kMessageDeferredWork, 0); };
  // Tested ahead of the general import further down, which would send a sound bank's request to
  // the project's file import.
  if (kind == kRequestImport && pane && isSoundBankView(pane->viewKind)) {
    soundImportPane_ = paneId;
    deferred();
    return;
  }
  if (kind == kRequestProjectPath && text) {
    if (project_) {
      project_->openFile(text);
      refresh();
    }
    return;
  }
  if (kind == kRequestColour && pane && pane->viewKind == kViewCode) {
    // "#RRGGBBAA": the chooser starts at the literal's colour.
    const unsigned long rgba = text && text[0] == '#' ? std::strtoul(text + 1, nullptr, 16) : 0xFFFFFFFFul;
    // The shift drops the alpha byte: "#FF8000FF" is read as 0xFF8000FF and starts the chooser at
    // 0xFF8000. Text without a leading # starts it at white, 0xFFFFFF.
    colourQuestion_ = {paneId, int(frame->shellRequest), uint32_t(rgba >> 8) & 0xFFFFFF};
    deferred();
    return;
  }
  if (isPictureImportRequest(kind, text) && pane && pane->viewKind == kViewSprite) {
    pictureImportPane_ = paneId;
    deferred();
    return;
  }
  if (isFontImportRequest(kind, text) && pane && pane->viewKind == kViewFont) {
    fontImportPane_ = paneId;
    deferred();
    return;
  }
  const int copyOrImport = copyOrImportRequest(kind, text);
  if (copyOrImport == 1) {
    queueCommand("file.import", paneId, "");
    return;
  }
  if (copyOrImport == 2) {
    copyText(text);
    return;
  }
  if (kind == kRequestRecording) {
    answerRecording(frame, pane);
    return;
  }
  if (kind == kRequestPublishWord && text) {
    // Carried out after the frame that posted it.
    publishWord_ = text;
    // Both strings are copied, because they are used after the frame that holds them.
    publishData_ = frame->shellRequestData ? frame->shellRequestData : "";
    deferred();
    return;
  }
  if (kind == kRequestSignInSignal && text) {
    // The sheet closes once the frame that carried the word is drawn.
    signInSignal_ = text;
    return;
  }
  if (kind == kRequestOpenLink && text) {
    if (!(system.openLink && system.openLink(text))) beep();
    return;
  }
  // Kind 3 is dropped quietly, without the debug line at the end.
  if (kind == 3) return;
  if (kind == kRequestScreenshotFile) {
    screenshotToFile_ = true;
    deferred();
    return;
  }
  if (kind == kRequestScreenshotClipboard) {
    screenshotToClipboard_ = true;
    deferred();
    return;
  }
  if ((kind == kRequestSpriteSave || kind == kRequestSpriteCopy) && pane && pane->viewKind == kViewSprite) {
    spriteExportPane_ = paneId;
    spriteExportToFile_ = kind == kRequestSpriteSave;
    deferred();
    return;
  }
  if (kind == kRequestGameWindow) {
    queueCommand("run.open-game-window", paneId, "");
    return;
  }
  if (kind == kRequestPackDownload && text) {
    if (!packDownloads().start(text)) beep();
    damaged_ = true;
    return;
  }
  debugLine("Kelto shell: an open request this shell does not answer yet\n");
}

// Runs one command by its id. Edit commands act on the named pane, or on the focused one if that
// is gone; most others concern the project or the window. Branches that bring up the home or the
// settings return early and skip the refresh at the end.
void AppWindow::runCommand(const std::string& id, int paneId, const std::string& argument) {
  PaneSpot pane;
  const bool hasPane = targetPane(paneId, &pane);
  const bool code = hasPane && pane.viewKind == kViewCode;
  const bool canvas = hasPane && isCanvasView(pane.viewKind);
  if (id == "edit.cut" || id == "edit.copy") {
    if (code) {
      const std::string selected = codeSelection(pane.view);
      // Nothing selected: the clipboard keeps what it holds.
      if (selected.empty()) return;
      // Copied before the deletion below, which removes the very selection that was read.
      copyText(selected);
      if (id == "edit.cut") {
        klu_view_edit_action(pane.view, kCodeDeleteSelection);
        project_->markTextChanged();
      }
    } else if (canvas) {
      // The canvas copies into the core's own pixel clipboard; the next call passes the picture on
      // to the system's.
      klu_view_canvas_command(pane.view, unsigned(id == "edit.cut" ? kCanvasCut : kCanvasCopy));
      copyCanvasToClipboard();
    }
  } else if (id == "edit.paste") {
    if (code) {
      const std::string text = system.clipboardText ? system.clipboardText() : std::string();
      if (!text.empty()) klu_view_code_paste(pane.view, text.data(), unsigned(text.size()));
      project_->markTextChanged();
    } else if (canvas) {
      // A new picture on the system clipboard is taken into the core first, because the canvas
      // pastes from there. If nothing new is found, the canvas pastes what the core already holds.
      pasteClipboardImage();
      klu_view_canvas_command(pane.view, unsigned(kCanvasPaste));
    }
  } else if (id.rfind("ai.", 0) == 0) {
    runAiCommand(id);
  } else if (hasPane && soundPaneUndo(id, pane)) {
    // The sound panes take undo and redo as their keys.
  } else if (const EditCommand* edit = findEditCommand(id)) {
    // Without a pane an edit command does nothing and gives no beep, since it was still
    // recognised.
    if (hasPane) {
      if (code) {
        klu_view_edit_action(pane.view, edit->codeAction);
      } else if (canvas) {
        // A negative canvas action marks an edit command that has no counterpart on a canvas.
        if (edit->canvasAction >= 0) klu_view_canvas_command(pane.view, unsigned(edit->canvasAction));
      } else if ((pane.viewKind == kViewFont || pane.viewKind == kViewFiles) && edit->codeAction <= 1) {
        klu_view_edit_action(pane.view, edit->codeAction);
      }
      project_->markTextChanged();
    }
  } else if (id == "file.save" || id == "file.save-as") {
    if (project_) project_->save(id == "file.save-as");
  } else if (id == "file.open") {
    openPickedProject();
  } else if (id == "file.convert") {
    if (project_) project_->convert();
  } else if (id == "file.show-in-finder") {
    if (project_ && !project_->place().empty()) {
      revealPath(project_->place(), true);
    } else {
      // A project that has not been saved has an empty place, so there is nothing to reveal.
      beep();
    }
  } else if (id == "file.import") {
    std::vector<std::string> paths;
    bool picked = false;
    if (pickImportFilesHook) {
      picked = pickImportFilesHook(&paths);
    } else if (system.pickOpenFiles) {
      picked = system.pickOpenFiles(klu_tr("Import Images or Sounds\u2026"), importFilter(), &paths);
    }
    if (picked && !paths.empty()) importFiles(readFiles(paths));
  } else if (id == "file.new-project") {
    // The home's New Project sheet, over the home the project gives way to.
    showHome();
    if (home_ && home_->homeView) klu_home_new_project(home_->homeView);
    return;
  } else if (id == "app.home") {
    showHome();
    return;
  } else if (id == "app.settings") {
    openAppSettings("");
    return;
  } else if (id == "app.check-updates") {
    dialogsOverSettings_ = false;
    updates_ ? updates_->checkNow() : beep();
  } else if (id == "window.close" || id == "app.quit") {
    // The close is posted instead of being done inside the command. It carries 1, where the other
    // deferred-work messages posted here carry 0.
    SdlWindow::postMessage(kMessageDeferredWork, 1);
  } else if (id == "view.full-screen") {
    window_.isMaximized() ? window_.restore() : window_.maximize();
  } else if (id == "run.open-game-window") {
    openGameWindow();
  } else if (id == "file.export-web" || id == "file.export") {
    openExport(0);
  } else if (id == "file.export-windows") {
    openExport(1);
  } else if (id == "file.share") {
    openExport(2);
  } else if (id == "file.publish") {
    openPublishSheet();
  } else if (id == "file.new-asset") {
    openNewAssetSheet(argument);
  } else if (id == "file.project-settings") {
    openProjectSheet(kSettingsSheet, "");
  } else if (id == "file.asset-packs") {
    openProjectSheet(kPacksSheet, argument);
  } else if (id == "file.mechanics") {
    openProjectSheet(kMechanicsSheet, argument);
  } else if (id == "file.export-sprite") {
    // The sprite view answers it with a request of its own.
  } else if (id.rfind("help.search:", 0) == 0) {
    // The prefix "help.search:" is 12 characters long, so "help.search:loops" searches for
    // "loops".
    searchHelp(id.substr(12));
  } else {
    char line[160];
    // A long id is cut to fit: the line holds at most 159 characters and the closing zero.
    std::snprintf(line, sizeof line, "Kelto shell: %s is not in this shell yet\n", id.c_str());
    debugLine(line);
    beep();
  }
  refresh();
}

// Hands a job over to be run from the window's messages. Without a window handle the job is not
// queued and the result is false. The lock covers only the push and is released before the message
// is posted.
bool AppWindow::postFunction(std::function<void()> job) {
  if (!hasHandle()) return false;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(job));
  }
  return SdlWindow::postMessage(kMessageRunFunction, 0);
}

// Does the work that frames and input only noted. Each note is copied and cleared before its
// handler runs, so a pass that starts while a dialog is open does not repeat the work, and a
// request made meanwhile is not wiped when the handler returns.
void AppWindow::runDeferredWork() {
  if (drawing_) {
    // Never inside a frame: the pass runs again once the frame is done.
    SdlWindow::postMessage(kMessageDeferredWork, 0);
    return;
  }
  if (childClosed_) {
    childClosed_ = false;
    keepDialogShown();
    // The child windows are destroyed here, after they have lost their handles, and not from
    // within their own closing.
    if (settingsWindow_ && !settingsWindow_->hasHandle()) settingsWindow_.reset();
    if (helpWindow_ && !helpWindow_->hasHandle()) helpWindow_.reset();
  }
  importDroppedFiles();
  runPublishWord();
  // The assistant pane's Accept, Reject, Revert and Stop.
  takeAssistantActions();
  if (openDialogAsked_) {
    openDialogAsked_ = false;
    openPickedProject();
  }
  // The home is also pumped while its save sheet lies over an open project, or the person's answer
  // there would go unread.
  if (home_ && (homeShowing() || home_->saveSheetOpen)) {
    const bool sheetWasOpen = home_->saveSheetOpen;
    home_->pumpEvents();
    // The sheet that closed leaves the project to be drawn whole again, and takes its box with it.
    if (sheetWasOpen != home_->saveSheetOpen) {
      if (editBox_ && editOwner_ == home_->sheetView) closeEditBox(kEditCancel);
      damaged_ = true;
    }
  }
  if (colourQuestion_.pane != 0) askColour();
  if (pictureImportPane_ != 0) {
    const int pane = pictureImportPane_;
    pictureImportPane_ = 0;
    importPicture(pane);
  }
  // Without a project the place stays pending and is tried again in a later pass.
  if (pendingSource_.pending && project_) {
    const SourcePlace place = pendingSource_;
    pendingSource_ = SourcePlace{};
    project_->showSourceLocation(place.module, place.line, place.column);
    if (hasHandle()) window_.raise();
    refresh();
  }
  if (soundImportPane_ != 0) {
    const int pane = soundImportPane_;
    soundImportPane_ = 0;
    importSound(pane);
  }
  if (fontImportPane_ != 0) {
    const int pane = fontImportPane_;
    fontImportPane_ = 0;
    importFontIntoView(pane);
  }
  if (screenshotToFile_) {
    screenshotToFile_ = false;
    saveScreenshot();
  }
  if (screenshotToClipboard_) {
    screenshotToClipboard_ = false;
    copyScreenshot();
  }
  if (spriteExportPane_ != 0) {
    const int pane = spriteExportPane_;
    spriteExportPane_ = 0;
    exportSprite(pane, spriteExportToFile_);
  }
  if (newAssetFontImport_) {
    newAssetFontImport_ = false;
    importFontForNewAsset();
  }
  // pump returns false once the sheet is done, and only then is it taken down.
  if (newAssetSheet_ && !newAssetSheet_->pump()) {
    closeNewAssetSheet();
    refresh();
  }
  if (projectSheet_ && !projectSheet_->pump()) {
    closeProjectSheet();
    refresh();
  }
  // The queue is taken whole: commands queued while it runs wait for the next pass.
  std::vector<QueuedCommand> commands;
  // Swapping also keeps the loop valid: a command that queues another adds to queued_, not to the
  // list being walked.
  commands.swap(queued_);
  for (const QueuedCommand& c : commands) runCommand(c.id, c.paneId, c.argument);
}

void AppWindow::askColour() {
  const ColourQuestion q = colourQuestion_;
  colourQuestion_ = ColourQuestion{};
  uint32_t chosen = 0;
  // A system without a chooser counts as a cancelled choice, so the code view still gets an answer
  // to its request.
  const bool picked = system.pickColour && system.pickColour(q.start, &chosen);
  // The project may have changed while the chooser was open: the pane is found again.
  PaneSpot pane;
  if (!project_ || !targetPane(q.pane, &pane) || pane.id != q.pane || pane.viewKind != kViewCode) return;
  // The chosen colour sits in the upper three bytes, unlike q.start, which holds it in the lower
  // three. The low byte is forced to full alpha: 0x33669980 is sent as 0x336699FF.
  if (picked) klu_view_code_color_chosen(pane.view, q.request, (chosen & 0xFFFFFF00u) | 0xFF, 0);
  else klu_view_code_color_cancelled(pane.view, q.request);
  refresh();
}

}  // namespace klshell
