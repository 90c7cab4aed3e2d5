// The Publish sheet in the application window: File › Publish makes it over
// the open project with the project's game and name; it takes every input
// while it shows; its words (kind 17) are carried out after the frame that
// posted them: close, sign in (the sign-in sheet over the project, which
// gives the Publish sheet back once signed in), the exports, the clipboard,
// the browser and a cover taken from the running game.
#include <string>
#include <vector>

#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/pane_painter.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr int kPublishView = 85;
// The draw owner of the Publish sheet's frame, between the project sheet's and the New Asset sheet's.
constexpr unsigned kPublishOwner = 92;
// A cover is taken once the game has run this many frames.
constexpr uint32_t kCoverFrames = 90;

}  // namespace

void AppWindow::openPublishSheet() {
  ProjectSession* session = project_ && !homeShowing() ? project_->projectSession() : nullptr;
  // One sheet at a time.
  if (!session || publishSheet_ || accountSheet_ || exportController_ || projectSheet_ || newAssetSheet_ ||
      saveSheetShowing())
    return;
  closeEditBox(kEditCancel);
  project_->flushEditors();
  publishSheet_ = klu_view_create(kPublishView, &platform_);
  if (!publishSheet_) {
    beep();
    return;
  }
  klu_view_set_system_dark(publishSheet_, dark_ ? 1 : 0);
  klu_view_set_touch(publishSheet_, touch_.touchMode ? 1 : 0);
  klu_view_set_focused(publishSheet_, 1);
  klu_view_publish_set_game(publishSheet_, project_->game());
  klu_view_publish_set_name(publishSheet_, project_->name().c_str());
  publishWord_.clear();
  publishData_.clear();
  layoutToWindow();
  followTextInput();
  // The account steps at once: the publications list goes out now.
  if (account_) SdlWindow::postMessage(kMessageAccount, 0);
  damaged_ = true;
}

void AppWindow::closePublishSheet() {
  if (!publishSheet_) return;
  if (editBox_ && editOwner_ == publishSheet_) closeEditBox(kEditCancel);
  answered_.erase(klu_view_id(publishSheet_));
  klu_view_destroy(publishSheet_);
  publishSheet_ = nullptr;
  coverCapturePending_ = false;
  renderer_.dropLayer(kPublishOwner);
  painter_->forgetImages();
  followTextInput();
  damaged_ = true;
}

void AppWindow::addAccountSheetFrames(double time, std::vector<FrameSource>& sources) {
  if (publishSheet_) {
    if (const KLUFrame* frame = klu_view_frame(publishSheet_, time)) {
      sources.push_back({frame, 0, 0, kPublishOwner, publishSheet_});
      answerViewRequests(publishSheet_, frame, 0, 0, nullptr);
    }
  }
  if (accountSheet_) {
    if (const KLUFrame* frame = klu_view_frame(accountSheet_, time)) {
      sources.push_back({frame, 0, 0, kSignInOwner, accountSheet_});
      answerViewRequests(accountSheet_, frame, 0, 0, nullptr);
    }
  }
}

bool AppWindow::accountSheetEvent(const KLUEvent& e) {
  KLUView* sheet = accountSheet_ ? accountSheet_ : publishSheet_;
  if (!sheet) return false;
  project_->flushEditors();
  klu_view_event(sheet, &e);
  SdlWindow::postMessage(kMessageDeferredWork, 0);
  damaged_ = true;
  return true;
}

void AppWindow::runPublishWord() {
  if (publishWord_.empty() || drawing_) return;
  const std::string word = publishWord_, data = publishData_;
  publishWord_.clear();
  publishData_.clear();
  if (!publishSheet_ || !project_) return;
  if (word == "done") {
    closePublishSheet();
  } else if (word == "sign-in") {
    closePublishSheet();
    openSignInSheet(prefs_.read("account.email"));
    if (accountSheet_) {
      signInForPublish_ = true;
      klu_view_signin_set_game(accountSheet_, project_->name().c_str());
    }
  } else if (word == "export-web") {
    closePublishSheet();
    openExport(0);
  } else if (word == "export-project") {
    closePublishSheet();
    project_->saveCopy();
  } else if (word == "copy-link") {
    copyText(data);
  } else if (word == "open-page") {
    if (!(system.openLink && system.openLink(data))) beep();
  } else if (word == "cover") {
    KLUGame* game = project_->game();
    const int state = klu_game_state(game);
    if ((state == 0 || state == 3) && project_->workspace()) klu_chrome_run_command(project_->workspace(), "run.run");
    unsigned serial = 0;
    klu_game_screenshot(game, nullptr, &serial);
    lastScreenshot_ = serial;
    coverCapturePending_ = true;
    screenshotRequested_ = false;
  }
  damaged_ = true;
}

void AppWindow::captureCover() {
  if (!coverCapturePending_ || !project_ || homeShowing()) return;
  KLUGame* game = project_->game();
  if (!screenshotRequested_) {
    const int state = klu_game_state(game);
    const KLUGamePicture* picture = klu_game_picture(game);
    if (state == 2 || (state == 1 && picture && picture->frame >= kCoverFrames)) {
      klu_game_request_screenshot(game);
      screenshotRequested_ = true;
      damaged_ = true;
    }
    return;
  }
  unsigned length = 0, serial = 0;
  const uint8_t* png = klu_game_screenshot(game, &length, &serial);
  if (serial == lastScreenshot_) return;
  coverCapturePending_ = false;
  if (!png || length == 0 || !klu_game_set_cover_png(game, png, int(length))) {
    beep();
    return;
  }
  // The cover is an edit of the project: it is saved as every edit is.
  if (ProjectSession* session = project_->projectSession()) session->stampEdit();
  if (publishSheet_) klu_view_publish_set_game(publishSheet_, game);
  damaged_ = true;
}

}  // namespace klshell
