// The window's side of the account: the main window's account shell, made
// when the window may reach the service, polled on its wake-ups and its
// timer; and the sign-in sheet over a settings window: opened from the
// account section's Sign In…, given the keyboard and the edit box, and
// closed on its signal, the signed-in address kept for the next sign-in.
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/base/scale.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

constexpr const char* kEmailKey = "account.email";
constexpr int kSignInView = 84;

}  // namespace

void AppWindow::makeAccountShell() {
  if (!options_.mainWindow || !options_.accounts || account_) return;
  AccountShell::Hooks hooks;
  hooks.wake = [] { SdlWindow::postMessage(kMessageAccount, 0); };
  hooks.saveAs = [this](const std::string& name, std::string* path) {
    if (savePathHook) return savePathHook(name, path);
    return system.pickSavePath && system.pickSavePath("Download My Data", name, "*.json", path);
  };
  account_ = std::make_unique<AccountShell>(prefs_.folder(), std::move(hooks));
  account_->start(options_.accountApiBase.empty() ? accountApiBase() : options_.accountApiBase, klu_language());
  SdlWindow::postMessage(kMessageAccount, 0);
}

void AppWindow::pollAccount() {
  if (!account_) return;
  if (account_->poll(nowSeconds())) {
    damaged_ = true;
    if (settingsWindow_) settingsWindow_->requestFrame();
  }
}

void AppWindow::openSignInSheet(const std::string& email) {
  if (accountSheet_ || !view_) return;
  closeEditBox(kEditCancel);
  accountSheet_ = klu_view_create(kSignInView, &platform_);
  if (!accountSheet_) {
    beep();
    return;
  }
  klu_view_set_system_dark(accountSheet_, dark_ ? 1 : 0);
  klu_view_set_touch(accountSheet_, touch_.touchMode ? 1 : 0);
  klu_view_set_focused(accountSheet_, 1);
  klu_view_signin_set_email(accountSheet_, email.c_str());
  signInSignal_.clear();
  layoutToWindow();
  followTextInput();
  damaged_ = true;
}

void AppWindow::closeSignInSheet() {
  if (!accountSheet_) return;
  if (editBox_ && editOwner_ == accountSheet_) closeEditBox(kEditCancel);
  KLUAccountState state;
  klu_account_get_state(nowSeconds(), &state);
  // A sign-in under way goes back to its first step.
  if (state.status >= 3 && state.status <= 6) klu_account_back_to_email();
  answered_.erase(klu_view_id(accountSheet_));
  klu_view_destroy(accountSheet_);
  accountSheet_ = nullptr;
  renderer_.dropLayer(kSignInOwner);
  signInSignal_.clear();
  followTextInput();
  damaged_ = true;
}

bool AppWindow::setEditText(const std::string& text) {
  if (!editBox_) return false;
  editBox_->key(klu::kKeyCharacter, 'a', klu::kModPrimary);
  if (text.empty())
    editBox_->key(klu::kKeyBackspace, 0, 0);
  else
    editBox_->type(text);
  if (editOwner_) {
    const std::string typed = editBox_->text();
    klu_view_paste_text(editOwner_, typed.c_str(), unsigned(typed.size()));
  }
  damaged_ = true;
  return true;
}

void AppWindow::takeSignInSignal() {
  if (signInSignal_.empty() || drawing_) return;
  const std::string word = signInSignal_;
  signInSignal_.clear();
  if (word == "signed-in") {
    KLUAccountState state;
    klu_account_get_state(nowSeconds(), &state);
    if (state.email && state.email[0]) prefs_.write(kEmailKey, state.email);
  }
  closeSignInSheet();
  // Signing in to publish brings the Publish sheet back over the project.
  if (signInForPublish_) {
    signInForPublish_ = false;
    openPublishSheet();
  }
}

}  // namespace klshell
