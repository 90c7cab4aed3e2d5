// The window's devices beside the screen: the system's text input and its
// input methods for the focused field, the microphone's takes for the sound
// bank pane, the sound previews' clock without an output device, and undo,
// redo and imports for the sound panes.
#include <algorithm>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/desktop/session/file_imports.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/input/undo_key.h"
#include "shells/platform/devices/capture_sdl.h"
#include "shells/platform/devices/text_input_sdl.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/game/klu_soundbank_object.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

// Backspace, Tab, Enter, Escape, Space, End, Home, the arrows and Delete, as
// Windows virtual keys: the keys an input method uses while it composes.
bool isInputMethodVirtualKey(unsigned vk) {
  return vk == 0x08 || vk == 0x09 || vk == 0x0D || vk == 0x1B || vk == 0x20 || (vk >= 0x23 && vk <= 0x28) ||
         vk == 0x2E;
}

}  // namespace

void AppWindow::makeTextInput() {
  textInput_ = std::make_unique<TextInputModule>(&field_, sdlTextInputHooks(nullptr));
  followTextInput();
}

void AppWindow::focusOrigin(float* x, float* y) {
  *x = *y = 0;
  PaneSpot pane;
  if (homeShowing()) {
    *y = ownCaption_ ? titleBar_.height : 0;
  } else if (project_->focusedPane(&pane)) {
    *x = pane.x;
    *y = pane.y;
  }
}

void AppWindow::followTextInput() {
  if (!textInput_) return;
  // The single-line box takes text itself; otherwise the key target's focused field does.
  KLUView* target = editBox_ ? nullptr : keyTarget();
  // A composition belongs to the field it began in.
  if (target != field_.view() && textInput_->store().composing()) textInput_->store().endComposition();
  field_.setView(target);
  float x = 0, y = 0;
  focusOrigin(&x, &y);
  textInput_->setOrigin(x * scale_, y * scale_, scale_);
  textInput_->setWindowFocused(windowFocused_ || focusOverride_);
}

void AppWindow::editBoxTextInput(bool open) {
  if (!textInput_) return;
  textInput_->setInlineEdit(open);
  // The box switched text input on for itself; without a field it goes off with the box.
  if (!open && !textInput_->takingText()) window_.stopTextInput();
}

bool AppWindow::textComesAsText() {
  if (editBox_) return true;
  KLUView* target = keyTarget();
  const KLUTextState* state = target ? klu_view_text_state(target) : nullptr;
  return state && state->focused;
}

bool AppWindow::imeKeyTaken(unsigned virtualKey) {
  return textInput_ && !editBox_ && textInput_->swallowsKey(isInputMethodVirtualKey(virtualKey));
}

void AppWindow::onComposition(const std::string& utf8, int cursor, int selected) {
  // The edit box shows committed text only.
  if (editBox_ || !textInput_) return;
  followTextInput();
  textInput_->store().editing(utf8, cursor, selected);
  if (project_ && !homeShowing()) project_->markTextChanged();
  damaged_ = true;
}

void AppWindow::answerRecording(const KLUFrame* frame, const PaneSpot* pane) {
  // Only the sound bank pane records; the window answers each request once already.
  if (!pane || pane->viewKind != kViewSoundBank || !project_ || homeShowing()) return;
  KLUSoundBank* bank = project_->soundBankForPane(pane->id);
  int lastId = 0;
  answerRecordingRequest(frame, &lastId, bank ? &bank->bank.recorder : nullptr, mic_,
                         micSource ? micSource : makeSdlCaptureSource, micSourceContext);
}

void AppWindow::pumpMicrophone() {
  if (!mic_.capturing() && mic_.recording() == nullptr) return;
  mic_.pump();
  damaged_ = true;
}

void AppWindow::pumpSilentPreviews() {
  KLUGame* game = project_ && !homeShowing_ ? project_->game() : nullptr;
  const double now = nowSeconds();
  // The clock starts with the pump that finds a preview begun, so time idle before it is not skipped.
  if (!game || audio_.running() || !silentPreviewPlayed_) silentPreviewAt_ = now;
  if (!game || audio_.running()) {
    silentPreviewPlayed_ = false;
    return;
  }
  const double rate = double(klu_game_sample_rate());
  const unsigned frames = unsigned(std::min(now - silentPreviewAt_, 1.0) * rate);
  silentPreviewAt_ += double(frames) / rate;
  silentPreviewPlayed_ = klu_game_preview_advance(game, frames) != 0;
}

bool AppWindow::soundPaneUndo(const std::string& id, const PaneSpot& pane) {
  if (!isSoundBankView(pane.viewKind) || (id != "edit.undo" && id != "edit.redo")) return false;
  sendUndoKey(pane.view, id == "edit.redo");
  return true;
}

void AppWindow::importSound(int paneId) {
  if (!project_ || !system.pickOpenFile) return;
  std::string path;
  if (!system.pickOpenFile(klu_tr("Import Sounds\u2026"), "Sound", "*.wav;*.ogg", &path) || path.empty()) return;
  KLUSoundBank* bank = project_->soundBankForPane(paneId);
  if (!bank) return;
  std::vector<FileBytes> files = readFiles({path});
  if (files.empty() || !files[0].read) return;
  const FileBytes& file = files[0];
  if (!klu_soundbank_import(bank, file.name.c_str(), file.bytes.data(), unsigned(file.bytes.size()))) {
    message("Kelto", "That file is not a sound Kelto can import (WAV or OGG).", true);
  }
  refresh();
}

}  // namespace klshell
