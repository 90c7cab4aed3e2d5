// The window's drawn dialogs in place of the system's: the core's task
// sheet over the whole window, the window dimmed under its card. The main
// window owns the sheet and lends it to the Settings window when the person
// asked there; the window it shows over gives it every pointer and key until
// it has an answer, which the main window hands back to whoever showed it.
// Nothing here waits: the window's loop runs on while a dialog shows.
#include <algorithm>
#include <vector>

#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/workspace/klu_task_sheet.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// Above every sheet of the window, below its caption and edit box overlay.
constexpr unsigned kDialogOwner = 98;

}  // namespace

void fillTaskSheet(KLUView* sheet, const updates::Dialog& dialog) {
  std::vector<int> ids;
  std::vector<const char*> labels;
  for (const updates::DialogButton& b : dialog.buttons) {
    ids.push_back(b.id);
    labels.push_back(b.label.c_str());
  }
  KLUTaskSheetSpec spec{};
  spec.icon = int(dialog.icon);
  spec.title = dialog.title.c_str();
  spec.instruction = dialog.instruction.c_str();
  spec.content = dialog.content.c_str();
  spec.expanded = dialog.expanded.c_str();
  spec.expandLabel = dialog.expandLabel.c_str();
  spec.collapseLabel = dialog.collapseLabel.c_str();
  spec.startExpanded = dialog.startExpanded ? 1 : 0;
  spec.verification = dialog.verification.c_str();
  spec.checked = dialog.checked ? 1 : 0;
  spec.cancellable = dialog.cancellable ? 1 : 0;
  spec.bar = int(dialog.bar);
  spec.buttonCount = int(ids.size());
  spec.buttonIds = ids.data();
  spec.buttonLabels = labels.data();
  klu_task_sheet_set(sheet, &spec);
}

void AppWindow::resizePoints(int width, int height) {
  if (hasHandle()) window_.resize(toPixels(float(width), scale_), toPixels(float(height), scale_));
  layoutToWindow();
}

bool AppWindow::showDialog(const updates::Dialog& dialog, updates::DialogDone done) {
  if (!options_.mainWindow || !hasHandle()) return false;
  // One dialog at a time: a new one takes the place of one still open, which counts as closed.
  if (dialogSheet_) {
    updates::DialogDone before = std::move(dialogDone_);
    dropDialog();
    if (before) before(updates::kButtonClosed, false);
  }
  dialogSheet_ = klu_view_create(klu::kViewTaskSheet, &platform_);
  if (!dialogSheet_) return false;
  fillTaskSheet(dialogSheet_, dialog);
  dialogDone_ = std::move(done);
  // Over the Settings window when the person asked there and it is still open.
  AppWindow* over = this;
  if (dialogsOverSettings_ && settingsWindow_ && settingsWindow_->hasHandle()) over = settingsWindow_.get();
  dialogWindow_ = over;
  klu_view_set_system_dark(dialogSheet_, over->dark_ ? 1 : 0);
  klu_view_set_touch(dialogSheet_, over->touch_.touchMode ? 1 : 0);
  klu_view_set_focused(dialogSheet_, 1);
  over->closeEditBox(kEditCancel);
  over->overSheet_ = dialogSheet_;
  over->dialogOwner_ = this;
  over->damaged_ = true;
  if (over != this && options_.activate && options_.show) over->window_.raise();
  return true;
}

void AppWindow::setDialogProgress(int permille) {
  if (!dialogSheet_) return;
  klu_task_sheet_set_progress(dialogSheet_, permille);
  if (dialogWindow_) dialogWindow_->damaged_ = true;
}

void AppWindow::pressDialog(int button) {
  if (!dialogSheet_) return;
  klu_task_sheet_press(dialogSheet_, button);
  takeDialogAnswer();
}

void AppWindow::closeApplication() {
  // After the pass that asked: the project is saved, or the person asked, first.
  SdlWindow::postMessage(kMessageDeferredWork, 1);
}

void AppWindow::dropDialog() {
  if (!dialogSheet_) return;
  for (AppWindow* w : {this, settingsWindow_.get()}) {
    if (w && w->overSheet_ == dialogSheet_) {
      w->overSheet_ = nullptr;
      w->renderer_.dropLayer(kDialogOwner);
      w->damaged_ = true;
    }
  }
  klu_view_destroy(dialogSheet_);
  dialogSheet_ = nullptr;
  dialogWindow_ = nullptr;
  dialogDone_ = nullptr;
}

void AppWindow::takeDialogAnswer() {
  // The sheet may be a child window's, lent by the main window: the owner answers.
  if (!options_.mainWindow) return;
  if (!dialogSheet_) return;
  const int answer = klu_task_sheet_answer(dialogSheet_);
  if (answer == 0) return;
  const bool checked = klu_task_sheet_checked(dialogSheet_) != 0;
  updates::DialogDone done = std::move(dialogDone_);
  dropDialog();
  if (done) done(answer, checked);
}

void AppWindow::keepDialogShown() {
  if (!dialogSheet_ || dialogWindow_ == this) return;
  if (dialogWindow_ == settingsWindow_.get() && settingsWindow_ && settingsWindow_->hasHandle()) return;
  // The window it showed over closed: the main window shows it on.
  dialogWindow_ = this;
  overSheet_ = dialogSheet_;
  damaged_ = true;
}

void AppWindow::addDialogFrame(double time, std::vector<FrameSource>& sources) {
  if (!overSheet_) return;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  klu_view_resize(overSheet_, float(w) / scale_, float(h) / scale_);
  if (const KLUFrame* frame = klu_view_frame(overSheet_, time)) sources.push_back({frame, 0, 0, kDialogOwner, overSheet_});
}

bool AppWindow::dialogEvent(const KLUEvent& e) {
  if (!overSheet_) return false;
  KLUEvent local = e;
  if (local.time == 0) local.time = windowSeconds();
  klu_view_event(overSheet_, &local);
  damaged_ = true;
  // The main window owns the sheet, whichever window shows it.
  AppWindow* owner = options_.mainWindow ? this : dialogOwner_;
  if (owner) owner->takeDialogAnswer();
  return true;
}

bool AppWindow::dialogPointer(PointerMessage message, float x, float y, const PointerRecord& p) {
  if (!overSheet_) return false;
  int type = klu::kEventHover;
  if (message == PointerMessage::down) type = klu::kEventPointerDown;
  else if (message == PointerMessage::up) type = klu::kEventPointerUp;
  else if (message == PointerMessage::update && p.inContact) type = klu::kEventPointerDrag;
  else if (message != PointerMessage::update) type = klu::kEventPointerLeft;
  dialogEvent(pointerEvent(type, x, y, p.kind, p.id));
  return true;
}

bool AppWindow::dialogKey(bool down, unsigned virtualKey, int character, unsigned modifiers) {
  if (!overSheet_) return false;
  KLUEvent e{};
  e.type = down ? klu::kEventKeyDown : klu::kEventKeyUp;
  e.modifiers = modifiers;
  e.keyCode = keyCodeFor(virtualKey);
  if (e.keyCode == 0 && character >= 32) {
    e.keyCode = klu::kKeyCharacter;
    e.character = character;
  }
  if (e.keyCode != 0) dialogEvent(e);
  return true;
}

}  // namespace klshell
